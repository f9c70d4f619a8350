// The loading scene: the level table, the bar and its percentage, the screen's
// life across the switch, the loading music and the rotating help tips.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/functions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/platform_services.h"
#include "menu/loading_component.h"
#include "support/world.h"
#include "widgets/gui_label.h"

namespace {

constexpr float kFrame = 1.0f / 60;

/// "Loading" over the fixture, and the level scenes as empty scenes.
struct LoadingWorld {
    testing_support::World world;
    std::vector<std::string> scenes;  // every scene put in place, in order

    explicit LoadingWorld(const std::function<void(engine::Settings&)>& before = {}) {
        for (const char* name : {"MenuNew", "FightCastleNew", "Custom"}) {
            world->register_scene(name, engine::Engine::SceneBuilder{});
        }
        // Two files: the map takes three frames, so the bar is seen part filled.
        world->register_scene("GlobalMap_2", {"scenes/empty.json", "scenes/empty.json"});
        world->register_scene("Loading", {"scenes/loading.json"});
        world->on_scene_loaded([this](const std::string& name) { scenes.push_back(name); });
        world->service<engine::Platform>().set_screen_size(1000, 500);
        if (before) {
            before(world->settings());
        }
    }
    LoadingComponent* Screen() {
        engine::GameObject* o = world->find_any("LoadingScreen").get();
        return o ? o->get_component<LoadingComponent>() : nullptr;
    }
    /// This frame's draw of `text`, or of a picture at `texture`.
    const engine::DrawCommand* Drawn(const std::string& text, const std::string& texture = {}) {
        for (const engine::DrawCommand& d : world->service<engine::Gui>().draws()) {
            if ((!text.empty() && d.text == text) || (!texture.empty() && d.texture.path == texture)) {
                return &d;
            }
        }
        return nullptr;
    }
};

TEST(LoadingScreen, TheLevelNumberChoosesTheScene) {
    struct Case {
        std::optional<int> level;  // none: the key is missing
        const char* scene;
        const char* level_name;  // the scene data's name
    };
    const Case cases[] = {
        {5, "FightCastleNew", "Custom"},
        {2, "FightCastleNew", "Custom"},
        {-1, "MenuNew", "Custom"},
        {std::nullopt, "GlobalMap_2", "Custom"},
        {42, "Custom", "Custom"},
        {-2, "Custom", "Custom"},
        {42, "MenuNew", ""},  // outside the table, and scene data names no scene
        {42, "MenuNew", "NoSuchScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level.value_or(-100)) + " " + c.level_name);
        LoadingWorld w([&](engine::Settings& s) {
            if (c.level) {
                s.set_int("LoadLevel", *c.level);
            }
        });
        w.world->load_scene("Loading");
        w.Screen()->levelName = c.level_name;
        w.world.step(4, kFrame);
        ASSERT_EQ(w.scenes.size(), 2u);
        EXPECT_EQ(w.scenes.back(), c.scene);
    }
}

TEST(LoadingScreen, ThePercentageRoundsHalvesToEven) {
    struct Case {
        float progress;
        const char* text;
    };
    for (const Case& c : {Case{0.424f, "42%"}, Case{1.0f, "100%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"},
                          Case{0.0f, "0%"}}) {
        EXPECT_EQ(LoadingComponent::Percentage(c.progress), c.text) << c.progress;
    }
}

TEST(LoadingScreen, TheScreenSurvivesTheSwitchFillsTheBarAndGoesOneSecondLater) {
    LoadingWorld w([](engine::Settings& s) { s.set_int("music_volume", 50); });
    w.world->set_time_scale(0);
    Functions::LoadLevel(*w.world, 0);
    EXPECT_FLOAT_EQ(w.world->time().time_scale, 1.0f);
    EXPECT_EQ(w.world->settings().get_int("LoadLevel"), 0);
    ASSERT_EQ(w.scenes, std::vector<std::string>{"Loading"});
    LoadingComponent* screen = w.Screen();
    ASSERT_NE(screen, nullptr);
    // The load starts 0.01 s after the start and reads one of the map's files a frame.
    for (int i = 0; i < 5 && !(screen->asy && screen->asy->progress() > 0); ++i) {
        w.world.step(1, kFrame);
    }
    ASSERT_TRUE(screen->asy);
    ASSERT_FALSE(screen->asy->done());
    const float q = screen->asy->progress();  // what the next GUI pass draws
    EXPECT_NEAR(q, 1.0f / 3, 1e-6);
    w.world.step(1, kFrame);
    // Normalized, (0.1, 0.7) is 100 px in, 350 px down, 800 px wide.
    const engine::DrawCommand* frame = w.Drawn({}, "frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->rect.x, 100);
    EXPECT_FLOAT_EQ(frame->rect.y, 350);
    EXPECT_FLOAT_EQ(frame->rect.width, 800);
    const engine::DrawCommand* filled = w.Drawn({}, "bar");
    ASSERT_NE(filled, nullptr);
    EXPECT_NEAR(filled->rect.width, 800 * q, 0.5f);
    EXPECT_NE(w.Drawn("33%"), nullptr);
    EXPECT_EQ(w.Drawn("Loading Now..."), nullptr) << "no caption in normalized mode";

    w.world.step(2, kFrame);
    ASSERT_EQ(w.scenes.back(), "GlobalMap_2");
    ASSERT_EQ(w.Screen(), screen) << "kept across the switch";
    ASSERT_TRUE(screen->asy->done());
    EXPECT_EQ(screen->transform().local_scale(), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(w.world->find_any("Help")) << "only the screen outlives the loading scene";
    EXPECT_NE(w.Drawn("100%"), nullptr);
    auto* music = screen->get_component<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    w.world.step(50, kFrame);  // 0.83 s after the load
    EXPECT_TRUE(w.world->find_any("LoadingScreen"));
    w.world.step(12, kFrame);
    EXPECT_FALSE(w.world->find_any("LoadingScreen"));
}

TEST(LoadingScreen, ANormalizedPositionIsKeptOnTheScreenFromTheFirstFrame) {
    LoadingWorld w;
    w.world->load_scene("Loading");
    w.Screen()->loadingBarPosition = {0.6f, 1.4f};
    w.world.step(1, kFrame);
    EXPECT_EQ(w.Screen()->loadingBarPosition, engine::Vec2(0.6f, 1.0f));
    w.Screen()->loadingBarPosition = {-0.5f, 0.3f};
    w.world.step(1, kFrame);
    EXPECT_EQ(w.Screen()->loadingBarPosition, engine::Vec2(0.0f, 0.3f));
}

TEST(LoadingScreen, PixelModeDrawsTheCaptionAndTheBarInPixels) {
    LoadingWorld w([](engine::Settings& s) { s.set_int("LoadLevel", 0); });
    w.world->load_scene("Loading");
    LoadingComponent* screen = w.Screen();
    screen->normalized = false;
    screen->loadingBarPosition = {50, 300};
    w.world.step(3, kFrame);
    EXPECT_NE(w.Drawn("Loading Now..."), nullptr);
    const engine::DrawCommand* frame = w.Drawn({}, "frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->rect.x, 50);
    EXPECT_FLOAT_EQ(frame->rect.y, 300);
    EXPECT_FLOAT_EQ(frame->rect.width, 900);
}

TEST(LoadingScreen, MusicVolumeZeroIsSilent) {
    LoadingWorld w([](engine::Settings& s) { s.set_int("music_volume", 0); });
    w.world->load_scene("Loading");
    w.world.step(4, kFrame);
    ASSERT_NE(w.Screen(), nullptr);
    EXPECT_FLOAT_EQ(w.Screen()->get_component<engine::AudioSource>()->volume, 0.0f);
}

TEST(LoadingScreen, HelpTipsRotateWithinTheCurrentLanguagesOwnCount) {
    struct Case {
        int language;
        std::optional<int> help;  // none: missing
        const char* shown;
        std::optional<int> next;  // none: the key stays as it was
    };
    const Case cases[] = {
        {0, std::nullopt, "e0", 1},
        {0, 3, "e3", 0},   // the last tip, then the start again
        {1, 1, "r1", 0},   // Russian has two tips: its own count wraps, not the first list's four
        {1, 2, "r0", 1},   // past this language's count: from the start
        {0, -5, "e0", 1},  // a negative number restarts too
        {2, 1, "", 1},     // a language without tips shows none and keeps the number
        {7, 0, "", 0},     // a language with no list at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.help.value_or(-100)));
        LoadingWorld w([&](engine::Settings& s) {
            s.set_int("language", c.language);
            if (c.help) {
                s.set_int("help", *c.help);
            }
        });
        w.world->load_scene("Loading");
        w.world.step(1, kFrame);
        EXPECT_EQ(w.world->find_any("Help")->get_component<gui_label>()->text, c.shown);
        if (c.next) {
            EXPECT_EQ(w.world->settings().get_int("help"), *c.next);
        }
    }
}

}  // namespace
