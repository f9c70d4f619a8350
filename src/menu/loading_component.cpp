// The loading screen, its random picture and the help tips.
#include "menu/loading_component.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/settings_keys.h"
#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "widgets/gui_image.h"
#include "widgets/gui_label.h"

// Runs the loading screen from choosing a scene to removing itself once that scene is loaded, and
// picks the picture and the tip shown with it. on_start settles the scene name and the styles,
// then a short timed call leads through AfterStart to LoadNextLevel, which starts the load. on_gui
// draws nothing until that load exists, then follows its progress and schedules the object's
// removal. The two small components work on their own: one sets a random texture, the other shows
// a tip and moves a stored counter on.
ENGINE_COMPONENT(LoadingComponent);
ENGINE_COMPONENT(sc_loading_image);
ENGINE_COMPONENT(sc_help);

namespace k = settings_keys;

namespace {
constexpr float kAfterStartDelay = 0.01f;
constexpr engine::Vec3 kOutOfSight{0, 0, 100};
}  // namespace

// The table is shifted by one: level -1 is entry 0 and level 0 is entry 1. A level outside it
// gives an empty string, which on_start takes as the sign to try levelName.
std::string LoadingComponent::LevelScene(int level) {
    const int i = level + 1;
    if (i < 0 || i >= static_cast<int>(kLevelScenes.size())) {
        return {};
    }
    return kLevelScenes[static_cast<std::size_t>(i)];
}

// In the default rounding mode 0.125 becomes 12.5 and so "12%", while 0.375 becomes 37.5 and so
// "38%".
std::string LoadingComponent::Percentage(float progress) {
    // lrint rounds in the current mode: to nearest, halves to the even neighbour.
    const long p = std::lrint(static_cast<double>(progress) * 100.0);
    return std::to_string(p) + "%";
}

void LoadingComponent::on_start() {
    const int level = engine().settings().get_int(k::kLoadLevel);
    std::string scene = LevelScene(level);
    if (scene.empty()) {
        scene = levelName;  // a number outside the table: the scene that scene data names
    }
    // Also catches a scene that the table or the scene data names but the engine does not have, so
    // the load is not started with an unknown name.
    if (scene.empty() || !engine().has_scene(scene)) {
        engine::log("LoadingComponent: \"LoadLevel\" = " + std::to_string(level) + " leads to no scene (\"" +
                    scene + "\"); \"" + kFallbackScene + "\" loaded");
        scene = kFallbackScene;
    }
    // LoadNextLevel reads the scene from levelName, so the settled name has to be stored before
    // the timed call runs.
    levelName = std::move(scene);
    invoke("AfterStart", kAfterStartDelay);

    if (!loadingAudio.empty()) {
        auto* source = get_component<engine::AudioSource>();
        if (!source) {
            source = &object().add_component<engine::AudioSource>();
        }
        source->loop = true;
        // The source is only prepared here; LoadNextLevel starts it.
        source->play_on_awake = false;
        source->clip = loadingAudio;
        // The stored volume is clamped first, then scaled: 50 becomes 0.5.
        const int music = std::clamp(engine().settings().get_int(k::kMusicVolume), 0, k::kVolumeMax);
        source->volume = static_cast<float>(music) * 0.01f;
    }

    style = {};
    style.normal.background = loadingBarImage;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.normal.text_color = loadingTextColor;
    style.font_style = loadingTextFont;
    style.font_size = loadingTextSize;
    textStyle = {};
    textStyle.alignment = engine::TextAnchor::MiddleCenter;
    textStyle.font_style = loadingTextFont;
    textStyle.normal.text_color = loadingTextColor;
    textStyle.font_size = loadingTextSize;
    textStyle.font = fontType;
    emptyStyle = {};
    emptyStyle.normal.background = emptyBarImage;
}

void LoadingComponent::AfterStart() {
    // Reached by its name, as AfterStart is, so renaming either method means changing the string
    // too.
    object().send_message("LoadNextLevel");
}

void LoadingComponent::LoadNextLevel() {
    // Moves and shrinks the object itself only; the bar is placed by loadingBarPosition in on_gui
    // and stays visible.
    transform().set_position(kOutOfSight);
    transform().set_local_scale({0, 0, 0});
    if (auto* source = get_component<engine::AudioSource>(); source && !loadingAudio.empty()) {
        source->play();
    }
    // Must come before the load: the object has to outlive the scene change to go on drawing and
    // then remove itself.
    engine().dont_destroy_on_load(&object());
    asy = engine().load_scene_async(levelName);
    if (!asy) {
        engine::log("LoadingComponent: the scene \"" + levelName + "\" could not be loaded");
    }
}

void LoadingComponent::on_update() {
    // Only a normalized position is a fraction of the screen. Otherwise the values are pixels, and
    // clamping them to 1 would push the bar into the corner.
    if (normalized) {
        loadingBarPosition.x = std::clamp(loadingBarPosition.x, 0.0f, 1.0f);
        loadingBarPosition.y = std::clamp(loadingBarPosition.y, 0.0f, 1.0f);
    }
}

void LoadingComponent::on_gui() {
    if (!asy) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Vec2 screen = engine().service<engine::Platform>().screen_size();
    const float w = screen.x;
    const float h = screen.y;
    // Keeps the filled part within the bar, whatever the load reports.
    const float q = std::clamp(asy->progress(), 0.0f, 1.0f);
    const bool done = asy->done();
    const float x = normalized ? loadingBarPosition.x * w : loadingBarPosition.x;
    const float y = normalized ? loadingBarPosition.y * h : loadingBarPosition.y;
    // The left margin is repeated on the right: on a screen 1000 wide, x = 100 gives a bar of 800,
    // and progress 0.25 fills 200 of it.
    const engine::Rect bar{x, y, w - 2 * x, loadingBarHeight};
    const engine::Rect filled{bar.x, bar.y, bar.width * q, bar.height};
    const std::string percent = Percentage(q);

    if (!normalized) {
        const float top = done ? y - 50 : y - 20;
        gui.label({static_cast<float>(static_cast<int>(w) / 2), top, 50, 50}, loadingText, &textStyle);
    } else if (!showProgressPercentage) {
        gui.set_color(engine::Color::black());
        gui.box(bar, {}, &style);
        gui.set_color(engine::Color::white());
    }
    gui.label(filled, {}, &style);
    gui.box(bar, {}, &emptyStyle);
    if (showProgressPercentage) {
        gui.label(bar, percent, &textStyle);
    }

    // on_gui runs again while the delay passes, so the flag keeps the removal from being scheduled
    // more than once.
    if (done && !destroy_scheduled_) {
        // The new scene runs underneath until the screen goes.
        destroy_scheduled_ = true;
        engine().destroy(&object(), startDelay);
    }
}

void sc_loading_image::on_create() {
    auto* image = get_component<gui_image>();
    // With no textures to choose from, the image keeps the one it has.
    if (!image || texture.empty()) {
        return;
    }
    const int k = engine().random().range(0, static_cast<int>(texture.size()));
    image->texture = texture[static_cast<std::size_t>(k)];
}

// Shows the tip whose number is stored in the settings and stores the next one, so each start
// shows another. With 5 tips, number 4 is shown and 0 is stored.
void sc_help::on_start() {
    engine::Settings& s = engine().settings();
    const int language = s.get_int(k::kLanguage);
    auto* label = get_component<gui_label>();
    // A language number outside the list counts as having no tips, so it takes the same early
    // return.
    const bool has_list = language >= 0 && language < static_cast<int>(text.size());
    const int count = has_list ? static_cast<int>(text[static_cast<std::size_t>(language)].text.size()) : 0;
    if (count == 0) {
        // A language without tips shows none and leaves the rotation where it is.
        if (label) {
            label->text.clear();
        }
        return;
    }
    int help = s.get_int(k::kHelp);
    if (help < 0 || help >= count) {
        engine::log("sc_help: setting \"help\" = " + std::to_string(help) + " is outside the " +
                    std::to_string(count) + " tips; tip 0 shown");
        help = 0;
    }
    // The counter below moves on even when there is no label to show the tip.
    if (label) {
        label->text = text[static_cast<std::size_t>(language)].text[static_cast<std::size_t>(help)];
    }
    // The wrap counts the tips of the language shown, which may differ from the others'.
    s.set_int(k::kHelp, help + 1 >= count ? 0 : help + 1);
}
