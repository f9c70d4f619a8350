// The loading scene "Loading": the loading component turns the level number of the
// setting "LoadLevel" into a scene, loads it in the background under a progress bar,
// survives the switch and goes a moment after the new scene is ready. Beside it a
// random loading picture and the next of the rotating help tips.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"

class LoadingComponent : public engine::Component {
public:
    /// Scenes by level number + 1 (-1 the menu ... 9 the arena).
    static constexpr std::array<const char*, 11> kLevelScenes = {
        "MenuNew",         "GlobalMap_2",       "Fight_forest",   "FightCastleNew",
        "FightVillageNew", "FightBigTownTower", "FightCastleNew", "Fight_sea",
        "TownInteriorNew", "Fight_port",        "NewArena"};
    static constexpr const char* kFallbackScene = "MenuNew";

    /// The scene of level `level`; empty for a number outside the table.
    static std::string LevelScene(int level);
    /// `progress` (0..1) as a whole percentage, halves to the even neighbour, and "%".
    static std::string Percentage(float progress);

    std::shared_ptr<engine::SceneLoad> asy;  // the running load; empty until it starts
    std::string fontType;
    std::string levelName;     // scene to load when the level number is outside the table
    std::string loadingAudio;  // music while loading; optional
    float loadingBarHeight = 25;
    engine::Texture loadingBarImage;
    engine::Vec2 loadingBarPosition{0, 0};  // pixels, or fractions of the screen when normalized
    std::string loadingText = "Loading Now...";
    engine::Color loadingTextColor = engine::Color::white();
    engine::FontStyle loadingTextFont = engine::FontStyle::Normal;
    int loadingTextSize = 5;
    bool normalized = false;
    bool showProgressPercentage = true;
    float startDelay = 1;  // seconds the screen stays once the load is done
    engine::GuiStyle style;
    engine::GuiStyle textStyle;
    engine::GuiStyle emptyStyle;
    engine::Texture emptyBarImage;

    void on_start() override;
    void on_update() override;
    void on_gui() override;

    /// Runs LoadNextLevel by name on its own object.
    void AfterStart();
    /// Hides the object's 3D part, starts the music, keeps the object across the
    /// switch and starts the background load of levelName.
    void LoadNextLevel();

    template <class V>
    void fields(V& v) {
        v("fontType", fontType)("levelName", levelName)("loadingAudio", loadingAudio);
        v("loadingBarHeight", loadingBarHeight)("loadingBarImage", loadingBarImage);
        v("loadingBarPosition", loadingBarPosition)("loadingText", loadingText);
        v("loadingTextColor", loadingTextColor)("loadingTextFont", loadingTextFont);
        v("loadingTextSize", loadingTextSize)("normalized", normalized);
        v("showProgressPercentage", showProgressPercentage)("startDelay", startDelay);
        v("emptyBarImage", emptyBarImage);
    }

    static void methods(engine::Methods<LoadingComponent>& m) {
        m.add("AfterStart", &LoadingComponent::AfterStart);
        m.add("LoadNextLevel", &LoadingComponent::LoadNextLevel);
    }

private:
    bool destroy_scheduled_ = false;
};

/// Shows one of its pictures, chosen at random, on the picture widget beside it.
class sc_loading_image : public engine::Component {
public:
    std::vector<engine::Texture> texture;

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture);
    }
};

/// Shows the next help tip, in the current language, on the label beside it.
class sc_help : public engine::Component {
public:
    std::vector<ClassString> text;  // the tips by language number

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("text", text);
    }
};
