// Developer capture components: numbered screenshots of a chosen camera
// (sc_screen_shot) and of the whole screen at a multiple of its size with a fly
// control (TakeScreenshot). Each answers the Q key on its own.
#pragma once

#include <filesystem>
#include <string>

#include "engine/camera.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "engine/time.h"

/// Folder of the app data folder that receives the shots.
inline constexpr const char* kScreensFolder = "Screens";
/// Settings key of TakeScreenshot's next shot number.
inline constexpr const char* kScreenshotIndexKey = "ScreenshotIndex";

/// Highest N of the files `prefix`N".png" in `folder` (0 when none).
int HighestShotNumber(const std::filesystem::path& folder, const std::string& prefix);

class sc_screen_shot : public engine::Component {
public:
    engine::Handle<engine::Camera> mainCam;
    bool showText = true;
    std::string path;
    std::string directoryName = kScreensFolder;
    std::string mainPath;
    std::string cName;
    int i = 0;
    int written = 0;  // shots whose file is on disk, this run
    int failed = 0;   // shots whose file could not be written, this run

    void on_start() override;
    void on_update() override;
    void on_gui() override;
    engine::Routine SaveScreenshot(std::string name);

    template <class V>
    void fields(V& v) {
        v("mainCam", mainCam)("showText", showText)("directoryName", directoryName);
    }
};

class TakeScreenshot : public engine::Component {
public:
    bool controlable = false;
    float moveSpeed = 1;
    int resolution = 3;
    std::string imageName = "Screenshot_";
    std::string customPath;  // empty: "Screens" of the app data folder
    bool resetIndex = false;
    int index = 0;
    int saved = 0;  // files reported written, this run

    void on_create() override;
    void on_update() override;
    void on_late_update() override;
    /// Asks the engine's screen capture for the next numbered file.
    void Shot();
    /// Folder the shots go to, with a trailing "/".
    std::string Folder() const;

    template <class V>
    void fields(V& v) {
        v("controlable", controlable)("moveSpeed", moveSpeed)("resolution", resolution)("imageName", imageName);
        v("customPath", customPath)("resetIndex", resetIndex)("index", index);
    }
};
