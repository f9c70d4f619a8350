// The player's own control in the real forest quick battle: his soldier, spawned
// through the unit window's play button, walks with the keys, walks up to a
// riderless horse of the battle's top-up, gets on it with F, rides it with the keys
// and gets off with the HUD's use button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/windows/win_units.h"
#include "battle_world.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/widget_layout.h"

namespace {

using engine::Key;
using engine::Vec3;

constexpr float kDt = 1.0f / 60;

float Speed(const sc_horse& h) {
    const engine::Rigidbody* rb = h.rigid_body.get();
    return rb ? rb->speed() : 0.0f;
}

float Level(Vec3 v) { return engine::magnitude(Vec3(v.x, 0, v.z)); }

// A bot-free quick battle with two horses a side, entered the player's way.
struct QuickForest {
    battle_testing::ForestField field;
    engine::Engine& e;
    sc_game* game = nullptr;
    sc_player* control = nullptr;
    sc_man* man = nullptr;

    // `mouse`: the player came to the battle moving a mouse, as on a desktop.
    explicit QuickForest(bool mouse = false)
        : field(mouse ? "player-forest-mouse" : "player-forest",
                [mouse](engine::Engine& engine) {
                    engine.settings().set_int("game_mod", static_cast<int>(EnumGameMod::BattleOfNations));
                    engine.settings().set_int("max_bots", 0);
                    engine.settings().set_int("max_horses", 2);
                    if (mouse) {
                        engine.service<engine::Input>().feed_mouse_move({640, 360});
                    }
                }),
          e(*field.e), game(field.game) {
        if (!game) {
            return;
        }
        control = game->script_player.get();
        for (int i = 0; i < 600 && game->player_units.empty(); ++i) {
            e.step_frames(1, kDt);
        }
        engine::GameObject* wo = e.find("Windows").get();
        windows* w = wo ? wo->get_component<windows>() : nullptr;
        sc_player_info* me = game->player_info.get();
        if (!w || !me || w->window.size() < kBattleWindowCount) {
            return;
        }
        w->ActivateWindow(EnumWindow::units);
        e.step_frames(1, kDt);
        engine::GameObject* uo = w->window[static_cast<std::size_t>(EnumWindow::units)].window.get();
        win_units* units = uo ? uo->get_component<win_units>() : nullptr;
        if (!units || !units->button_play) {
            return;
        }
        me->money = 0;  // nothing to buy: play goes straight into the field
        units->button_play->down_pressed = true;
        e.step_frames(3, kDt);
        man = me->script_man.get();
    }

    engine::Input& in() { return e.service<engine::Input>(); }

    // A horse of the top-up that nobody rides, once it has come to rest.
    sc_horse* StandingHorse() {
        for (int i = 0; i < 600; ++i) {
            for (const engine::Handle<sc_horse>& h : game->horse) {
                if (h && !h->script_man && !h->death) {
                    int still = 0;
                    for (int k = 0; k < 1800 && still < 60; ++k) {
                        e.step_frames(1, kDt);
                        still = Speed(*h) < 0.5f ? still + 1 : 0;
                    }
                    return still == 60 ? h.get() : nullptr;
                }
            }
            e.step_frames(1, kDt);
        }
        return nullptr;
    }

    // The view turned toward a point, as the mouse would turn it.
    void Face(Vec3 at) {
        const Vec3 to = at - man->transform().position();
        control->_camera->transform().set_euler_angles({0, std::atan2(to.x, to.z) * 57.29578f, 0});
    }

    void Release(Key k) {
        in().feed_key_down(k);
        e.step_frames(1, kDt);
        in().feed_key_up(k);
        e.step_frames(1, kDt);
    }

    bool Riding() const { return man->use == sc_man::EnumUse::horse && man->doing == sc_man::EnumDoing::none; }
};

TEST(PlayerForest, TheKeysWalkThePlayerUpToARiderlessHorseFMountsItAndTheUseButtonGetsHimOff) {
    QuickForest f;
    ASSERT_NE(f.game, nullptr);
    ASSERT_NE(f.control, nullptr);
    ASSERT_NE(f.man, nullptr) << "the play button spawns the player's soldier";
    sc_horse* h = f.StandingHorse();
    ASSERT_NE(h, nullptr) << "the quick battle tops its horses up and they come to rest";

    // From 4 m beside the horse, W walks him there at his pace; he keeps walking into it.
    const Vec3 side = h->transform().rotation() * Vec3(1, 0, 0);
    const Vec3 from = h->transform().position() + side * 4.0f;
    f.man->transform().set_position({from.x, f.man->transform().position().y, from.z});
    f.e.step_frames(2, kDt);
    f.in().feed_key_down(Key::W);
    for (int i = 0; i < 300 && f.control->script_near_horse.get() != h; ++i) {
        f.Face(h->transform().position());
        f.e.step_frames(1, kDt);
        if (i == 90) {
            // A soldier who pushes on is never put to sleep by his ground ray.
            EXPECT_GT(Level(f.man->transform().position() - from), 1.0f) << "a second and a half at a run";
        }
    }
    ASSERT_EQ(f.control->script_near_horse.get(), h) << "the search offers the horse within reach";
    f.e.step_frames(1, kDt);
    EXPECT_TRUE(f.control->script_input->ui_but_dismount->object().active_self()) << "the use button shows";

    f.Release(Key::F);
    f.in().feed_key_up(Key::W);
    for (int i = 0; i < 600 && !f.Riding(); ++i) {
        f.e.step_frames(1, kDt);
    }
    ASSERT_TRUE(f.Riding());
    EXPECT_EQ(f.man->script_horse.get(), h);
    EXPECT_EQ(h->script_man.get(), f.man);
    EXPECT_EQ(h->team, f.man->team);

    // The keys drive the horse. The catalogue's horses rate speed 9 to 17 and agility
    // 0.4 to 0.9, a crawl: ride the template's horse.
    h->speed = 50;
    h->quckly = 10;
    const Vec3 start = h->transform().position();
    f.in().feed_key_down(Key::W);
    f.e.step_frames(120, kDt);
    f.in().feed_key_up(Key::W);
    EXPECT_GT(Level(h->transform().position() - start), 0.5f) << "the horse carries him";
    for (int i = 0; i < 600 && Speed(*h) >= 0.5f; ++i) {
        f.e.step_frames(1, kDt);
    }
    f.e.step_frames(1, kDt);
    gui_convas_button& use = *f.control->script_input->ui_but_dismount;
    ASSERT_TRUE(use.object().active_self()) << "a standing horse offers the use button";
    use.down_pressed = true;
    for (int i = 0; i < 600 && f.man->use == sc_man::EnumUse::horse; ++i) {
        f.e.step_frames(1, kDt);
    }
    EXPECT_EQ(f.man->use, sc_man::EnumUse::none);
    EXPECT_FALSE(h->script_man);
    EXPECT_LT(engine::distance(f.man->transform().position(), h->transform().position()), 2.0f);
}

// The battle's controls follow the player's hands: one who came with a mouse strikes
// by holding its left button; one without a mouse (a phone, the headless game) holds
// the on-screen attack stick. Either way the swings repeat while held and stop after.
TEST(PlayerForest, AHeldLeftButtonOnADesktopAndAHeldAttackStickOnTouchBothSwing) {
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "touch");
        QuickForest f(desktop);
        ASSERT_NE(f.man, nullptr);
        f.e.step_frames(30, kDt);
        EXPECT_EQ(f.control->script_camera->mobile, !desktop);
        gui_button_fire* stick = f.control->script_input->but_fire.get();
        ASSERT_NE(stick, nullptr);
        // The stick lays itself out from its local position, in fractions of the screen.
        const float w = static_cast<float>(WidgetLayout::ScreenWidth());
        const float h = static_cast<float>(WidgetLayout::ScreenHeight());
        const engine::Vec3 place = stick->transform().local_position();
        const engine::Vec2 at{place.x * w, h - place.y * h};
        constexpr int kFinger = 5;
        auto hold = [&](bool down) {
            if (desktop) {
                f.in().feed_mouse_button(engine::kMouseLeft, down);
            } else if (down) {
                f.in().feed_touch_down(kFinger, at);
            } else {
                f.in().feed_touch_up(kFinger, at);
            }
        };
        auto swings = [&](int frames) {
            int n = 0;
            bool was = f.man->kick_index != 0;
            for (int i = 0; i < frames; ++i) {
                f.e.step_frames(1, kDt);
                const bool now = f.man->kick_index != 0;
                n += now && !was;
                was = now;
            }
            return n;
        };
        hold(true);
        EXPECT_GE(swings(240), 2) << "a swing, and another while held";
        hold(false);
        swings(120);  // the last swing ends
        EXPECT_EQ(swings(120), 0) << "released: no more swings";
    }
}

}  // namespace
