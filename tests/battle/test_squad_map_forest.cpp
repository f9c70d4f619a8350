// The tactical squad map in the forest's campaign battle, from the game's own content and
// practice armies: the HUD's squad button opens it over the field, a slot, a formation and
// the go-to-point command are chosen by touch, a dragged point sends the squad walking
// there, and the back button gives the battle view back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/squad/gui_list_squad_type.h"
#include "battle/squad/sc_squad.h"
#include "battle/squad/sc_squad_controll.h"
#include "battle/squad/sc_squad_list.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "battle/squad/sc_squard_menu.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/widget_layout.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The practice armies the game gives a battle opened by name, and three knights of the
// player's clan with them; horses on, as the menu's defaults have them.
void PracticeArmies(engine::Engine& e) {
    e.settings().set_int("game_mod", 0);
    e.settings().set_int("fog", 1);
    e.settings().set_int("horses", 1);
    engine::GameObject& holder = e.create_object("FightInfo");
    e.dont_destroy_on_load(&holder);
    sc_fight_info& record = holder.add_component<sc_fight_info>();
    engine::FieldReport report;
    ASSERT_TRUE(engine::load_record_file(e.content_dir() / "battle" / "practice_fight.json", record, report));
    ASSERT_FALSE(record.FU_0.empty());
    ClassGlobalTypeUnit knights;
    knights.clan = 1;
    knights.type = 21;  // knight recruit: a horse in his seventh slot
    knights.count = knights.count_alive = 3;
    record.FU_0[0].unit.push_back(knights);
}

struct Finger {
    engine::Engine& e;
    float kW = static_cast<float>(WidgetLayout::ScreenWidth());
    float kH = static_cast<float>(WidgetLayout::ScreenHeight());
    void Tap(Vec2 gui) {  // GUI pixels, from the top
        const Vec2 at{gui.x, kH - gui.y};
        engine::Input& in = e.service<engine::Input>();
        in.feed_touch_down(1, at);
        e.step_frames(2, 1.0f / 60);
        in.feed_touch_up(1, at);
        e.step_frames(3, 1.0f / 60);
    }
    Vec2 Centre(engine::Rect r) const { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

TEST(SquadMapForest, TheSquadButtonOpensTheMapAndADraggedPointSendsTheRidersThere) {
    battle_testing::ForestField field("squad-map-forest", PracticeArmies);
    ASSERT_NE(field.game, nullptr);
    sc_game& game = *field.game;
    engine::Engine& e = *field.e;
    const sc_fight* fight = game.scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    for (int i = 0; i < 60 * 30 && !fight->fight_sit[0].create; ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_TRUE(fight->fight_sit[0].create) << "the player's side never stood on the field";
    e.step_frames(130, 1.0f / 60);  // the map ignores taps for a while after load

    engine::GameObject* map = e.find_any("SquadMap").get();
    ASSERT_NE(map, nullptr);
    sc_squad_controll* controll = map->get_component<sc_squad_controll>();
    ASSERT_NE(controll, nullptr);
    sc_input* hud = game.script_input.get();
    ASSERT_NE(hud, nullptr);
    gui_convas_button* squad_button = hud->ui_but_squad.get();
    ASSERT_NE(squad_button, nullptr);
    ASSERT_TRUE(squad_button->object().active_in_hierarchy())
        << "the button waits for the whole side, then shows";
    engine::GameObject* camera = e.find("Camera").get();
    engine::GameObject* weather = e.find("Weather").get();
    engine::GameObject* fog = e.find("Fog").get();
    ASSERT_TRUE(camera && weather && fog);

    // The player control opens the map when the button goes down.
    squad_button->down_pressed = true;
    e.step_frames(3, 1.0f / 60);
    ASSERT_TRUE(map->active_self());
    EXPECT_FALSE(camera->active_self());
    EXPECT_FALSE(weather->active_self());
    EXPECT_FALSE(fog->active_self()) << "\"fog\" is 1";
    EXPECT_FALSE(hud->object().active_self());
    const engine::Camera* top = controll->main_camera.get();
    ASSERT_NE(top, nullptr);
    const Vec3 middle = controll->MiddlePos();
    EXPECT_NEAR(top->transform().position().x, middle.x, 0.01f);
    EXPECT_NEAR(top->transform().position().z, middle.z, 0.01f);

    // The riders' slot, a box, and the go-to-point command, each by a tap.
    sc_squad_list* strip = controll->list_squad.get();
    ASSERT_NE(strip, nullptr);
    int riders = -1;
    for (std::size_t i = 0; i < strip->objects.size(); ++i) {
        riders = strip->objects[i].index == 7 ? static_cast<int>(i) : riders;
    }
    ASSERT_GE(riders, 0) << "the strip has a riders' slot";
    Finger finger{e};
    const float kW = finger.kW, kH = finger.kH;
    finger.Tap(finger.Centre(strip->SlotRect(riders, kW, kH)));
    sc_squad_soldiers* squad = strip->objects[static_cast<std::size_t>(riders)].squad.get();
    ASSERT_NE(squad, nullptr) << "the practice armies bring riders";
    ASSERT_FALSE(squad->man.empty());
    for (const auto& h : squad->man) {
        EXPECT_TRUE(h && h->script_horse);
    }
    EXPECT_EQ(strip->objects[static_cast<std::size_t>(riders)].image_active, controll->texture[0]);
    gui_list_squad_type* formations = controll->list_squad_type.get();
    gui_list_squad_type* commands = controll->list_squad_command.get();
    ASSERT_TRUE(formations && commands);
    ASSERT_TRUE(formations->enabled() && commands->enabled());
    EXPECT_FALSE(controll->list_catapult_command->enabled()) << "riders are no engines";
    finger.Tap(finger.Centre(formations->IconRect(static_cast<int>(EnumSquadType::box))));
    EXPECT_EQ(squad->squad_type, EnumSquadType::box);
    finger.Tap(finger.Centre(commands->IconRect(4)));
    EXPECT_EQ(squad->squad_command, 4);
    ASSERT_TRUE(controll->target_pos) << "going to a point asks for the point";

    // Drag on the map: from 30 px right of the centre to 30 px further right. The
    // squad's target lands on the ground under the first touch, facing east.
    engine::Input& in = e.service<engine::Input>();
    const Vec2 from{kW / 2 + 30, kH / 2}, to{kW / 2 + 90, kH / 2};
    const engine::Ray ray = top->screen_point_to_ray(from);
    const Vec3 ground = ray.point(-ray.origin.y / ray.direction.y);
    in.feed_touch_down(2, from);
    e.step_frames(3, 1.0f / 60);
    in.feed_touch_move(2, to);
    e.step_frames(3, 1.0f / 60);
    in.feed_touch_up(2, to);
    e.step_frames(3, 1.0f / 60);
    const engine::GameObject* marker = squad->target_point.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_LT(
        std::hypot(marker->transform().position().x - ground.x, marker->transform().position().z - ground.z),
        0.5f);
    EXPECT_NEAR(marker->transform().euler_angles().y, 90, 1);

    // The riders form up and ride there.
    for (int s = 0; s < 40 && std::hypot(squad->transform().position().x - ground.x,
                                         squad->transform().position().z - ground.z) > 1.5f;
         ++s) {
        e.step_frames(60, 1.0f / 60);
    }
    EXPECT_LT(
        std::hypot(squad->transform().position().x - ground.x, squad->transform().position().z - ground.z),
        1.5f)
        << "the squad walked to the dragged point";
    int near = 0;
    for (const auto& h : squad->man) {
        const sc_man* m = h.get();
        near += m && std::hypot(m->transform().position().x - ground.x,
                                m->transform().position().z - ground.z) < 8;
    }
    EXPECT_GE(near, 1) << "its riders came along";

    // Back: the battle view, HUD, fog and weather return.
    controll->but_back->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    EXPECT_FALSE(map->active_self());
    EXPECT_TRUE(camera->active_self());
    EXPECT_TRUE(weather->active_self());
    EXPECT_TRUE(fog->active_self());
    EXPECT_TRUE(hud->object().active_self());
}

// The older leaders and their menu come in a template of their own; placed in the forest
// and held by the player control as its squad menu, the HUD's button shows the menu.
TEST(SquadMapForest, TheOldLeadersTemplateTakesOrdersFromItsMenu) {
    battle_testing::ForestField field("old-squad-forest", PracticeArmies);
    ASSERT_NE(field.game, nullptr);
    sc_game& game = *field.game;
    engine::Engine& e = *field.e;
    const sc_fight* fight = game.scrip_fight.get();
    for (int i = 0; i < 60 * 30 && !fight->fight_sit[0].create; ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_TRUE(fight->fight_sit[0].create);
    engine::GameObject* old = e.instantiate("templates/battle/squad_old");
    ASSERT_NE(old, nullptr);
    engine::GameObject* menu_object = old->find_child("Menu");
    ASSERT_NE(menu_object, nullptr);
    sc_squard_menu* menu = menu_object->get_component<sc_squard_menu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->squad_ob.size(), 3u);
    sc_player* player = game.script_player.get();
    ASSERT_NE(player, nullptr);
    player->squad_menu = menu_object->handle();
    e.step_frames(2, 1.0f / 60);

    sc_input* hud = game.script_input.get();
    hud->ui_but_squad->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    ASSERT_TRUE(menu_object->active_self());
    EXPECT_FALSE(hud->object().active_self());
    // All soldiers, formation 0: leader 0 walks and hands out its slots.
    const auto press = [&](std::vector<engine::Handle<gui_button_active>>& row, int i) {
        row[static_cast<std::size_t>(i)]->down_pressed = true;
        e.step_frames(1, 1.0f / 60);
    };
    press(menu->but_solder, 0);
    press(menu->but_squad, 0);
    sc_squad* leader = menu->squad_ob[0].get();
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->activate);
    int slotted = 0;
    for (const auto& h : game.team[0].man) {
        const sc_bot* b = h ? h->script_bot.get() : nullptr;
        slotted += b && b->squad_target && b->squad_target->parent() == &leader->object();
    }
    EXPECT_GE(slotted, 5) << "the side's soldiers took leader 0's slots";
    menu->but_close->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    EXPECT_FALSE(menu_object->active_self());
    EXPECT_TRUE(hud->object().active_self());
}

}  // namespace
