// Developer capture components: numbered screenshots of a chosen camera
// (sc_screen_shot), of the whole screen at a multiple of its size with a fly
// control (TakeScreenshot), and portraits of a camera kept as a picture and shown
// in the corner (sc_avatar_creator). Each answers the Q key on its own.
#pragma once

#include <filesystem>
#include <string>

#include "engine/camera.h"
#include "engine/fields.h"
#include "engine/gui.h"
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

/// Renders a camera into a small square picture for portraits; the latest one is
/// drawn stretched into the top-left corner. It writes no file.
class sc_avatar_creator : public engine::Component {
public:
    /// Portrait sides outside this range are taken for bad scene data.
    static constexpr int kMinSize = 1, kMaxSize = 4096;
    /// Side of the corner the portrait is shown in, in pixels.
    static constexpr float kShownSize = 200;

    engine::Handle<engine::Camera> main_camera;
    engine::Texture texture;  // the latest portrait; none before the first
    int size_x = 128;
    int size_y = 128;
    bool shot = false;  // read a portrait of this object's camera back after its next render
    int made = 0;       // portraits made, this run

    void on_create() override;
    void on_update() override;
    void on_late_update() override;
    void on_gui() override;
    void on_destroy() override;
    /// Renders `main_camera` into a new portrait, replacing the last one.
    void CreateAvatar();
    /// The portrait's size: `size_x` by `size_y`, each clamped to 1..4096.
    engine::Vec2 PortraitSize();

    template <class V>
    void fields(V& v) {
        v("main_camera", main_camera)("texture", texture)("size_x", size_x)("size_y", size_y)("shot", shot);
    }

private:
    std::string key_;  // names its portraits among the pictures made while the game runs
    bool size_logged_ = false;
    bool render_logged_ = false;
    bool Portrait(engine::Camera* camera);
};
