// The battle controller's units and books: soldiers, horses and engines it makes
// (offline and over two loopback clients), the local player's unit choice, kill
// credit by game mode, skill rises, fame and money, blasts and destructible scenery,
// and a forest battle that makes its soldiers, a horse and an engine.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_world.h"
#include "battle/scene/sc_explosion.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/sc_object.h"
#include "battle/scene/scene_shells.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "data/progress_rules.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/render.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "menu/sc_player_info.h"
#include "server/room_fixture.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_label.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Positions in the catalogue that Field fills. Position 0 is left as it is because a weapon slot
// holding 0 is an empty slot, and the last name is the number of entries and so also the first
// index out of range.
enum : int { kSword = 1, kHorse = 2, kEngine = 3, kNoModel = 4, kBow = 5, kCatalogueSize = 6 };
// Lies beyond the catalogue on purpose. The unit choice only writes the number into a slot; where
// a weapon is really handed over, the test uses the sword instead.
constexpr int kLadderWeapon = 77;

// Counts the lines that contain the text, so a line with it twice still counts once. Lines from
// earlier steps count too unless the test clears the log first.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// The skill lists are given their size here because the tests index them directly, skill[1] above
// all. The level matters as well: a victim's level enters the experience its killer gains.
ClassGlobalUnit UnitType(const std::string& name, int level) {
    ClassGlobalUnit u;
    u.name = name;
    u.level = level;
    u.skills.skill.resize(20);
    u.skills.base_skill.resize(4);
    return u;
}

// Registers the soldier, horse and engine templates the controller makes copies of.
void RegisterTemplates(engine::Engine& e) {
    e.register_template("Soldier", [](GameObject& o) {
        o.add_component<engine::NetView>();
        // Field makes no ground, so gravity would pull the soldiers away from the spots where the
        // tests put them.
        o.add_component<engine::Rigidbody>().set_use_gravity(false);
        o.add_component<engine::CapsuleCollider>().set_height(1.8f);
        sc_man& m = o.add_component<sc_man>();
        GameObject& marker = o.engine().create_object("marker", &o);
        m.script_squad_gui = engine::handle_of(&marker.add_component<sc_scuad_soldier>());
    });
    e.register_template("Horse", [](GameObject& o) {
        o.add_component<engine::NetView>();
        o.add_component<sc_horse>();
    });
    e.register_template("Ram", [](GameObject& o) {
        o.add_component<engine::NetView>();
        o.add_component<sc_siege>();
    });
    // An object with no components at all. It lets a template exist and still be refused as an
    // engine, because it has no sc_siege to return.
    e.register_template("Rock", [](GameObject&) {});
}

// A controller with a catalogue of two clans' unit types, a sword, a horse, an engine,
// an item without a model and a bow; one team per side, the local player's seat.
struct Field {
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    sc_language* language = nullptr;
    sc_player_info* seat = nullptr;

    explicit Field(EnumGameMod mode = EnumGameMod::Battle, std::uint64_t seed = 3) : w(seed) {
        engine::Engine& e = *w;
        RegisterTemplates(e);
        GameObject& ih = e.create_object("Info");
        info = &ih.add_component<sc_info>();
        info->player_name = "Aldric";
        info->objects.resize(kCatalogueSize);
        // The type says what an entry may be made into: 6 is a horse and 8 an engine. The sword's
        // name index decides which statistic its kills go to, here kills_sword.
        info->objects[kSword].type = 4;
        info->objects[kSword].name_index = 4;
        info->objects[kHorse].type = 6;
        // Health, speed and quckly, in that order. The health has a fraction on purpose, so that a
        // test can see it cut to 250.
        info->objects[kHorse].info = {250.7f, 11.5f, 3.25f};
        info->objects[kHorse].res_objects.path = {"Rock"};
        info->objects[kEngine].type = 8;
        info->objects[kEngine].res_objects.path = {"Ram"};
        // Has an engine's type but no template path, so making it must fail for the lack of a
        // model and not for the wrong type.
        info->objects[kNoModel].type = 8;
        info->objects[kBow].type = 5;
        info->clan.resize(2);
        for (ClassClan& c : info->clan) {
            c.units = {UnitType("recruit", 3), UnitType("archer", 1)};
        }
        // Marks the campaign character. player_unit() leads to this entry, and every soldier made
        // from clan 0, type 0 wears a copy of it.
        info->clan[0].units[0].player = true;

        language = &e.create_object("Language").add_component<sc_language>();
        language->gwn_info.language.assign(1, ClassString{});
        std::vector<std::string>& t = language->gwn_info.language[0].text;
        // The notices look their text up by position, the highest being 30, so the list needs 31
        // entries. Those not filled in stay empty.
        t.resize(31);
        t[0] = "Fame";
        t[15] = "Reinforcements arrived";
        t[16] = "Enemy reinforcements arrived";
        t[17] = "Last thing";
        t[18] = "The gate is destroyed";
        t[30] = "Increased skill";
        language->skills.language.assign(1, ClassString{});
        language->skills.language[0].text.assign(20, "a skill");
        language->skills.language[0].text[1] = "One-handed";
        language->language = 0;

        GameObject& gh = e.create_object("Game");
        // The object is never switched on in this fixture, unlike in a running battle. The tests
        // call the controller's methods directly on the state prepared here.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = mode;
        game->man_object = "Soldier";
        game->horse_object = "Horse";
        game->team.resize(2);
        game->team_info.resize(2);
        // One entry for each of the eleven modes, indexed by the mode's number. Only the chosen
        // mode gets a spawn timer, and a fallen soldier's seat must take over that 4.
        game->game_mod_info.resize(11);
        game->game_mod_info[static_cast<int>(mode)].spawn_timer = 4;
        game->script_info = engine::handle_of(info);
        game->language = engine::handle_of(language);
        game->script_windows =
            engine::handle_of(&battle_testing::RunningTable(e.create_object("Windows").add_component<windows>()));
        seat = &e.create_object("Seat").add_component<sc_player_info>();
        // Seat and controller are linked both ways: the controller reads the local player's choice
        // and purse from the seat, and the seat reaches the mode's rules through the controller.
        seat->script_game = engine::handle_of(game);
        game->player_info = engine::handle_of(seat);
    }

    // Makes a soldier from the clan's own unit type, with no campaign slot. Sides stand 3 apart
    // along x, but two soldiers of one side share a spot. Returns null when the controller
    // refuses, which callers that dereference at once rely on not happening.
    sc_man* Make(bool player, int team, int type_bot = 0, bool team_point = true, int clan = 0, int type = 0) {
        return game->CreateUnit(nullptr, clan, type, {static_cast<float>(team) * 3, 0, 0}, {0, 90, 0}, player, team,
                                nullptr, type_bot, team_point, true);
    }

    // Gives an empty string when nothing was logged, so a test can expect "no line" by comparing
    // with "".
    std::string LastLog() const { return game->all_log.empty() ? std::string() : game->all_log.back().text; }
};

// ---- making soldiers ------------------------------------------------------------------------

TEST(BattleUnits, ASoldierTakesItsControllerCampaignLinkAndOwnCopyOfTheUnit) {
    struct Case {
        const char* name;
        bool player;
        int type_bot;
        bool battle_ai, townsperson, fight_link, steps;
    };
    // The kind decides who steers a soldier that is not the player's: 0 gets the battle AI, 1 the
    // town AI, and any other number neither of them.
    const Case cases[] = {
        {"the local player's soldier", true, 0, false, false, true, true},
        {"a computer soldier", false, 0, true, false, true, false},
        {"a townsperson", false, 1, false, true, false, true},
        {"another controller kind", false, 7, false, false, false, false},
    };
    for (const Case& c : cases) {
        Field f;
        sc_fight& fight = f.w->create_object("Fight").add_component<sc_fight>();
        f.game->scrip_fight = engine::handle_of(&fight);
        // A campaign slot with a value that can be recognised. The soldier must carry the same
        // army number afterwards, which shows that the slot's data reached it.
        ClassFU slot;
        slot.army = 2;
        sc_man* m = f.game->CreateUnit(nullptr, 0, 0, {1, 0, 2}, {0, 90, 0}, c.player, 1, &slot, c.type_bot, true,
                                       false);
        ASSERT_NE(m, nullptr) << c.name;
        f.w.step(2);  // past the soldier's first frame
        EXPECT_EQ(m->player, c.player) << c.name;
        EXPECT_EQ(m->is_player, c.player) << c.name;
        EXPECT_EQ(f.game->script_man.get() == m, c.player) << c.name;
        EXPECT_EQ(static_cast<bool>(m->script_bot), c.battle_ai) << c.name;
        EXPECT_EQ(static_cast<bool>(m->script_bot_town), c.townsperson) << c.name;
        if (c.battle_ai) {
            EXPECT_EQ(m->script_bot->script_man.get(), m);
            EXPECT_EQ(m->script_bot->script_game.get(), f.game);
        }
        // The second half of the condition covers kind 7, which is linked to the campaign fight as
        // well. Of the four rows only the townsperson is left without the link.
        EXPECT_EQ(m->script_fight.get() == &fight, c.fight_link || c.type_bot > 1) << c.name;
        EXPECT_EQ(m->update_foot_steps, c.steps) << c.name;
        EXPECT_EQ(m->fight_unit.army, 2) << c.name;
        EXPECT_EQ(m->team, 1) << c.name;
        EXPECT_FALSE(m->lod_controller) << c.name;
        EXPECT_LT(engine::distance(m->transform().position(), Vec3(1, 0, 2)), 0.01f) << c.name;
        EXPECT_NEAR(m->transform().euler_angles().y, 90, 0.01) << c.name;
        // Naming the soldier's unit leaves the clan's unit type as it was.
        EXPECT_EQ(m->unit.name_text, "Aldric") << c.name;
        EXPECT_EQ(f.info->clan[0].units[0].name_text, "") << c.name;
        EXPECT_NE(std::find_if(f.game->man.begin(), f.game->man.end(),
                               [m](const engine::Handle<sc_man>& h) { return h.get() == m; }),
                  f.game->man.end())
            << c.name;
    }
}

// With the battle's ground-ray switch off, a soldier made later stands on its capsule
// like those already standing; with it on, the template's ground ray stands.
TEST(BattleUnits, SoldiersMadeAfterTheGroundRaySwitchFollowIt) {
    Field f;
    f.w->register_template("Grounded soldier", [](GameObject& o) {
        o.add_component<engine::NetView>();
        o.add_component<engine::Rigidbody>().set_use_gravity(false);
        o.add_component<engine::CapsuleCollider>().set_height(1.8f);
        // The template asks for the ground ray itself, so a false on the finished soldier can only
        // come from the controller's switch.
        o.add_component<sc_man>().optimize_grounded = true;
    });
    f.game->man_object = "Grounded soldier";
    for (const bool on : {false, true}) {
        // OptimizeGrounded flips and cannot set, so it is called only when the state differs. The
        // switch starts on: the first pass turns it off and the second turns it on again.
        if (f.game->OptimizeGroundedOn() != on) {
            f.game->OptimizeGrounded();
        }
        // A fresh soldier on each pass, since the point is what happens when one is made and not
        // what the switch does to those already there.
        sc_man* m = f.Make(false, 0);
        ASSERT_NE(m, nullptr);
        f.w.step(2);
        EXPECT_EQ(m->optimize_grounded, on);
        ASSERT_NE(m->rigid_body.get(), nullptr);
        EXPECT_EQ(m->rigid_body->ground_ray(), on);
        ASSERT_NE(m->capsule_collider.get(), nullptr);
        // With the ray on, the capsule is 0.3 shorter than the template's 1.8. With it off, the
        // full height must stay, because the soldier then stands on the capsule itself.
        EXPECT_FLOAT_EQ(m->capsule_collider->height(), on ? 1.5f : 1.8f) << "the ray holds the capsule's bottom";
    }
}

TEST(BattleUnits, OutOfCatalogueClansAndTypesMakeNothingAndSayWhy) {
    Field f;
    engine::clear_log();
    // There are two clans with two types each, so clan 2 and type 2 are the first values past the
    // end, and -1 is the one below the start. Each refusal writes one line.
    EXPECT_EQ(f.Make(false, 0, 0, true, 2, 0), nullptr);
    EXPECT_EQ(f.Make(false, 0, 0, true, 0, 2), nullptr);
    EXPECT_EQ(f.Make(false, 0, 0, true, -1, 0), nullptr);
    EXPECT_EQ(LogCount("sc_game.CreateUnit"), 3);
    // The refusal comes before anything is made: no half-built soldier is left in the world.
    EXPECT_TRUE(f.w->find_objects_of_type<sc_man>().empty());
    f.game->man_object = "no such template";
    // Clan and type are valid this time, so the null comes from the missing template.
    EXPECT_EQ(f.Make(false, 0), nullptr);
}

TEST(BattleUnits, InModeBattleTheNameLabelIsLetGoAndOtherModesKeepIt) {
    for (EnumGameMod mode : {EnumGameMod::Battle, EnumGameMod::Standard}) {
        Field f(mode);
        f.w->register_template("Labelled", [](GameObject& o) {
            // The label is a child made together with the soldier, so both modes start with the
            // same link and only the controller's step can clear it.
            o.add_component<sc_man>().text_name =
                engine::handle_of(&o.engine().create_object("label", &o).add_component<engine::TextMesh>());
        });
        f.game->man_object = "Labelled";
        sc_man* m = f.game->CreateUnit(nullptr, 0, 0, {}, {}, false, 0, nullptr, 0, true, true);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(static_cast<bool>(m->text_name), mode != EnumGameMod::Battle);
    }
}

// ---- horses and engines ---------------------------------------------------------------------

TEST(BattleUnits, HorsesAndEnginesComeFromTheCatalogueOrNotAtAll) {
    Field f;
    sc_horse* h = f.game->CreateHorse(kHorse, {4, 0, 0}, {0, 45, 0});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->script_game.get(), f.game);
    EXPECT_EQ(h->horse, kHorse);
    // 250.7 in the catalogue becomes 250: health is a whole number and the fraction is cut, not
    // rounded.
    EXPECT_EQ(h->health, 250);
    EXPECT_EQ(h->health_max, 250);
    EXPECT_FLOAT_EQ(h->speed, 11.5f);
    EXPECT_FLOAT_EQ(h->quckly, 3.25f);
    // Compared exactly, which works because no frame has run yet and the horse has had no chance
    // to move.
    EXPECT_EQ(h->transform().position(), Vec3(4, 0, 0));

    sc_siege* s = f.game->CreateSiege(kEngine, {0, 0, 9}, {0, 180, 0});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->script_game.get(), f.game);
    // The second form takes a template name instead of a catalogue index and must set the same
    // link to the controller.
    EXPECT_EQ(f.game->CreateSiege(std::string("Ram"), {}, {})->script_game.get(), f.game);

    engine::clear_log();
    // Five different refusals: an engine without a model, an index equal to the catalogue's size,
    // an engine asked for as a horse, a negative index, and a template that has no sc_siege.
    EXPECT_EQ(f.game->CreateSiege(kNoModel, {}, {}), nullptr);
    EXPECT_EQ(f.game->CreateSiege(kCatalogueSize, {}, {}), nullptr);
    EXPECT_EQ(f.game->CreateHorse(kNoModel, {}, {}), nullptr);
    EXPECT_EQ(f.game->CreateHorse(-1, {}, {}), nullptr);
    EXPECT_EQ(f.game->CreateSiege(std::string("Rock"), {}, {}), nullptr);
    // The text is the shared start of both method names, so one count covers the refused engines
    // and the refused horses.
    EXPECT_EQ(LogCount("sc_game.Create"), 5);
    // Two engines and one horse, just those that succeeded. The Rock copy in particular must not
    // count as an engine.
    EXPECT_EQ(f.w->find_objects_of_type<sc_siege>().size(), 2u);
    EXPECT_EQ(f.w->find_objects_of_type<sc_horse>().size(), 1u);

    // Catalogue values are data: a short list reads 0, an absurd health is held in range.
    f.info->objects[kHorse].info = {1e12f};
    sc_horse* odd = f.game->CreateHorse(kHorse, {}, {});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->health, 1000000);
    EXPECT_EQ(odd->speed, 0);
}

// ---- the local player's choice --------------------------------------------------------------

TEST(BattleUnits, TheUnitChoiceDrawsEachSlotAndWeaponRacePutsTheLadderWeaponInTheRightHand) {
    struct Case {
        const char* name;
        EnumGameMod mode;
        int ranged_option;
        int melee, ranged;
    };
    const Case cases[] = {
        {"no ranged weapon: the ladder weapon is the melee one", EnumGameMod::WeaponRace, 0, kLadderWeapon, 0},
        {"a ranged weapon: it is replaced and the melee slot emptied", EnumGameMod::WeaponRace, kBow, 0,
         kLadderWeapon},
        {"other modes keep the drawn weapons", EnumGameMod::Standard, kBow, kSword, kBow},
    };
    for (const Case& c : cases) {
        Field f(c.mode);
        ClassGlobalUnit& archer = f.info->clan[1].units[1];
        // A slot of the unit type lists options, and the choice draws one of them. Three
        // neighbouring values let the test accept any draw while still catching a value from
        // outside the list.
        archer.armor[0].value = {10, 11, 12};
        archer.armor[4].value = {kSword};
        archer.armor[5].value = {c.ranged_option};
        archer.armor[6].value.clear();  // a scene-data fault: the slot stays empty
        ClassClanGameMods& mods = f.info->clan[1].game_mods;
        // The ladder is found by mode, then by the seat's unit, type and weapon step. Here that is
        // mod[3], man[1], man[0] and step 1, which holds the ladder weapon; the 5 at step 0 would
        // betray a wrong step.
        mods.mod.resize(4);
        mods.mod[3].man.resize(2);
        mods.mod[3].man[1].man.resize(1);
        mods.mod[3].man[1].man[0].weapon_race = {5, kLadderWeapon};
        f.game->team[0].clan = 1;
        f.seat->team = 0;
        f.seat->current_unit = 1;
        f.seat->current_type = 0;
        f.seat->current_weapon = 1;

        // Clan 1, type 1 is the archer prepared above. The draw also has to apply the ladder,
        // using the step stored in the seat.
        f.game->SetPIUnit(1, 1, 0);
        EXPECT_TRUE(f.seat->chosen) << c.name;
        EXPECT_EQ(f.seat->unit_clan, 1) << c.name;
        EXPECT_EQ(f.seat->unit_type, 1) << c.name;
        const std::vector<ClassInt>& a = f.seat->unit.armor;
        ASSERT_EQ(a.size(), 7u) << c.name;
        ASSERT_EQ(a[0].value.size(), 1u) << c.name;
        EXPECT_TRUE(a[0].value[0] >= 10 && a[0].value[0] <= 12) << c.name;
        // Slot 4 is the melee weapon and slot 5 the ranged one. The sword is drawn in all three
        // rows, yet it survives only outside WeaponRace.
        EXPECT_EQ(a[4].value, std::vector<int>{c.melee}) << c.name;
        EXPECT_EQ(a[5].value, std::vector<int>{c.ranged}) << c.name;
        EXPECT_EQ(a[6].value, std::vector<int>{0}) << c.name;
        // The draw works on a copy. Cutting the type's own list down to the drawn value would
        // leave later soldiers without a choice.
        EXPECT_EQ(archer.armor[0].value.size(), 3u) << "the unit type keeps its options";
    }
    Field f;
    f.game->player_info = {};
    // Has to return quietly, as there is nothing to check afterwards: the call itself is the test.
    f.game->SetPIUnit(0, 0, 0);  // no seat: nothing to choose for
    f.game->player_info = engine::handle_of(f.seat);
    f.game->SetPIUnit(0, 9, 0);
    EXPECT_FALSE(f.seat->chosen) << "an unknown unit type is no choice";
}

TEST(BattleUnits, TheSpawnRequestSpawnsOutsideBattleAndOpensTheShopWhileThereIsMoney) {
    struct Case {
        EnumGameMod mode;
        int team, money;
        bool check_shop;
        bool chosen, spawned, shop;
    };
    // In Battle and Empty the unit is chosen but nobody is made. In Standard a seat with money is
    // sent to the shop first if the caller asks for it, and then neither the choice nor the
    // soldier exists yet.
    const Case cases[] = {
        {EnumGameMod::Battle, 0, 0, false, true, false, false},
        {EnumGameMod::Empty, 0, 0, false, true, false, false},
        {EnumGameMod::Standard, 0, 0, true, true, true, false},
        {EnumGameMod::Standard, 0, 1, true, false, false, true},
        {EnumGameMod::Standard, 0, 1, false, true, true, false},
        {EnumGameMod::Standard, -1, 0, false, false, false, false},  // a spectator
    };
    for (const Case& c : cases) {
        Field f(c.mode);
        f.seat->team = c.team;
        f.seat->money = c.money;
        engine::clear_log();
        f.game->SpawnAndPlay(c.check_shop);
        // Both flags are taken together: a seat counts as ready only when it is chosen and paid
        // for.
        EXPECT_EQ(f.seat->chosen && f.seat->buyed, c.chosen) << static_cast<int>(c.mode) << " " << c.money;
        EXPECT_EQ(static_cast<bool>(f.seat->script_man), c.spawned) << static_cast<int>(c.mode) << " " << c.money;
        EXPECT_EQ(f.game->script_windows->current_window == EnumWindow::shop, c.shop) << c.money;
    }
}

TEST(BattleUnits, TownSoldiersLeaveTheListsAndNobodyIsHired) {
    Field f;
    sc_man* m = f.Make(false, 0, 1);
    f.w.step(1);
    ASSERT_EQ(f.game->man.size(), 1u);
    f.game->DeleteUnit(m);
    // A null soldier must be accepted without effect, even right after a real one was deleted.
    f.game->DeleteUnit(nullptr);
    // The deletion is judged after a frame, when both the controller's list and the world must
    // have let go of the soldier.
    f.w.step(1);
    EXPECT_TRUE(f.game->man.empty());
    EXPECT_TRUE(f.w->find_objects_of_type<sc_man>().empty());
    EXPECT_FALSE(f.game->AddSolder(0, 0));
}

// ---- kill credit ------------------------------------------------------------------------------

// A soldier of `team` with a seat, armed with the sword.
sc_man& Armed(Field& f, bool player, int team) {
    // Dereferences the result at once, so the field must have valid clans and the soldier template
    // registered.
    sc_man& m = *f.Make(player, team);
    m.current_weapon.index = kSword;
    // The weapon carries its own copy of the catalogue entry. A test that changes the entry
    // afterwards must assign it again, as the crossbow test does.
    m.current_weapon.info = f.info->objects[kSword];
    m.current_weapon.kick_type.skill = EnumSkill::Одноручное;
    m.player_name = player ? "Aldric" : "Bot";
    return m;
}

TEST(BattleUnits, AKillIsCreditedBookedAndTicketedByMode) {
    struct Case {
        EnumGameMod mode;
        bool ticket;
    };
    // The flag says whether the fallen soldier's side loses a point of score. With four kinds of
    // killer for each of the eleven modes, the loops below play 44 separate battles.
    const Case modes[] = {
        {EnumGameMod::Battle, false},        {EnumGameMod::Standard, false},   {EnumGameMod::BattleOfNations, true},
        {EnumGameMod::WeaponRace, true},     {EnumGameMod::Mercenaries, true}, {EnumGameMod::CaptureFlag, false},
        {EnumGameMod::Bomb, false},          {EnumGameMod::Dynamic, true},     {EnumGameMod::OneKick, true},
        {EnumGameMod::Arena, true},          {EnumGameMod::Empty, false},
    };
    enum class Killer { player, none, player_on_engine, computer };
    for (const Case& c : modes) {
        for (Killer k : {Killer::player, Killer::none, Killer::player_on_engine, Killer::computer}) {
            Field f(c.mode);
            const std::string what = std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(static_cast<int>(k));
            sc_man& victim = Armed(f, false, 1);
            sc_man* killer = k == Killer::none ? nullptr : &Armed(f, k != Killer::computer, 0);
            sc_player_info& victim_seat = f.w->create_object("VictimSeat").add_component<sc_player_info>();
            victim.player_info = engine::handle_of(&victim_seat);
            // The killer gets the local seat even when it is a computer soldier. This separates
            // the seat's kill count from the player's own statistics.
            if (killer) {
                killer->player_info = engine::handle_of(f.seat);
            }
            if (k == Killer::player_on_engine) {
                sc_siege* ram = f.game->CreateSiege(kEngine, {}, {});
                // The number is a position in the kill pictures, so the list set further down
                // needs an entry 3 with a picture.
                ram->kill_icon = 3;
                killer->script_siege = engine::handle_of(ram);
            }
            victim.is_player = true;  // a human's soldier: the kill feed reports it
            sc_input& hud = f.w->create_object("Hud").add_component<sc_input>();
            gui_kills_list& kills = f.w->create_object("Kills").add_component<gui_kills_list>();
            hud.list_kills = engine::handle_of(&kills);
            f.game->script_input = engine::handle_of(&hud);
            f.game->res_texture_kill.path = {"", "", "", "catalogue/assets/helmet"};  // the ram's kill icon 3
            f.w.step(1);
            // Set after the first frame, so nothing done at the soldier's start can overwrite it.
            // With 100 health and no armour the blow below is certain to kill.
            victim.health = victim.health_max = 100;
            victim.armor = 0;
            engine::clear_log();
            victim.Damage(100000, {0, 1, 0}, -1, killer, sc_man::EnumDamageType::none);
            ASSERT_TRUE(victim.death) << what;

            // A kill made while on an engine is still the player's. It also counts as a sword
            // kill, because the statistic follows the weapon in hand, which is still the sword.
            const bool by_player = k == Killer::player || k == Killer::player_on_engine;
            EXPECT_EQ(f.info->save_info.kills, by_player ? 1 : 0) << what;
            EXPECT_EQ(f.info->save_info.kills_sword, by_player ? 1 : 0) << what;
            EXPECT_EQ(f.info->save_info.deaths, 0) << what;
            // Follows the seat and not the player: a computer killer with a seat scores here,
            // although the player's statistics above stay at 0.
            EXPECT_EQ(f.seat->kills, killer ? 1 : 0) << what;
            EXPECT_EQ(victim_seat.deaths, 1) << what;
            EXPECT_FLOAT_EQ(victim_seat.spawn_timer, 4) << what;
            // The point is lost even when nobody is credited with the kill, since the loss belongs
            // to the victim's side.
            EXPECT_EQ(f.game->team[1].score, c.ticket ? -1 : 0) << what;
            // Practice of the weapon's skill only where campaign skills count.
            const bool practice = by_player && (c.mode == EnumGameMod::Battle || c.mode == EnumGameMod::Empty);
            EXPECT_EQ(killer && killer->unit.skills.skill[1].experience > 0, practice) << what;
            // The campaign's battles and the empty scene report nothing, and neither does a death
            // without a killer.
            const bool feed = killer && c.mode != EnumGameMod::Battle && c.mode != EnumGameMod::Empty;
            ASSERT_EQ(kills.element.size(), feed ? 1u : 0u) << what;
            if (feed) {
                EXPECT_EQ(kills.element[0].text1, k == Killer::computer ? "Bot" : "Aldric") << what;
                EXPECT_EQ(kills.element[0].text2, "Bot") << what;
                // Only the engine's kill icon has a picture here: the sword's item has none.
                EXPECT_EQ(!kills.element[0].texture.empty(), k == Killer::player_on_engine) << what;
            }
        }
    }
}

TEST(BattleUnits, ThePlayersDeathIsBookedAgainstTheKillersWeaponAndOnlyOnce) {
    Field f;
    sc_man& me = Armed(f, true, 0);
    sc_man& foe = Armed(f, false, 1);
    f.info->objects[kSword].name_index = 51;  // a crossbow's statistics
    // The foe was armed before the entry changed, so its weapon still holds the old name index and
    // must be given the new one.
    foe.current_weapon.info = f.info->objects[kSword];
    f.w.step(1);
    me.health = 100;
    me.armor = 0;
    me.Damage(100000, {0, 1, 0}, -1, &foe, sc_man::EnumDamageType::none);
    // The same blow again on a soldier already dead. The counts below must stay at 1, or every
    // further hit on a body would book another death.
    me.Damage(100000, {0, 1, 0}, -1, &foe, sc_man::EnumDamageType::none);
    EXPECT_EQ(f.info->save_info.deaths, 1);
    EXPECT_EQ(f.info->save_info.deaths_crossbow, 1);
    EXPECT_EQ(f.info->save_info.kills, 0);
}

TEST(BattleUnits, InACampaignBattleThePlayersKillsRaiseTheCampaignCharacter) {
    struct Case {
        EnumGameMod mode;
        int level, experience;  // of the campaign character afterwards
        bool level_window;
    };
    // The blow's own 10 (100 health / 10), then 7 x the victim's level 3: 31 passes the 25 of level 1.
    for (const Case& c : {Case{EnumGameMod::Battle, 2, 6, true}, Case{EnumGameMod::Standard, 1, 0, false}}) {
        Field f(c.mode);
        f.info->skill_info.max_level = 10;
        // The first entry is what level 1 needs. The gain of 31 passes 25, so the character
        // becomes level 2 with 6 left, far below the next 1000.
        f.info->skill_info.experience_max = {25, 1000, 1000};
        f.game->script_player = engine::handle_of(&f.w->create_object("Player").add_component<sc_player>());
        sc_man& me = Armed(f, true, 0);
        sc_man& foe = Armed(f, false, 1);
        f.game->script_player->script_man = engine::handle_of(&me);  // as the human control takes it
        // Lowered only after both soldiers were made. The foe wears a copy of the same type and
        // keeps its level 3, which the reward depends on; lowering the level earlier would make
        // the foe level 1 too.
        f.info->player_unit().level = 1;
        f.w.step(1);
        foe.health = foe.health_max = 100;
        foe.armor = 0;
        foe.Damage(100000, {0, 1, 0}, -1, &me, sc_man::EnumDamageType::none);
        const ClassGlobalUnit& hero = f.info->player_unit();
        EXPECT_EQ(hero.level, c.level) << static_cast<int>(c.mode);
        EXPECT_EQ(hero.skills.experience, c.experience) << static_cast<int>(c.mode);
        // The level window opens together with the rise, so it must stay closed in the mode that
        // gives no campaign experience.
        EXPECT_EQ(f.game->script_windows->current_window == EnumWindow::level, c.level_window);
    }
}

TEST(BattleUnits, InACampaignBattleAComputerHeroLearnsFromItsKills) {
    Field f;
    f.info->skill_info.max_level = 10;
    // High thresholds keep the gain below a level, so it can be read directly as experience.
    f.info->skill_info.experience_max = {1000, 1000, 1000};
    sc_fight& fight = f.w->create_object("Fight").add_component<sc_fight>();
    f.game->scrip_fight = engine::handle_of(&fight);
    sc_man& hero = Armed(f, false, 0);
    // The flag is set on the soldier's own copy of the unit, and the experience checked below
    // lands in that same copy.
    hero.unit.hero = true;
    hero.unit.level = 1;
    sc_man& foe = Armed(f, false, 1);  // a level-3 recruit
    f.w.step(1);
    foe.health = 100;
    foe.armor = 0;
    foe.Damage(100000, {0, 1, 0}, -1, &hero, sc_man::EnumDamageType::none);
    EXPECT_EQ(hero.unit.skills.experience, 60);
    EXPECT_EQ(f.info->save_info.kills, 0) << "the player's statistics are the player's";
}

TEST(BattleUnits, AGivenUnitIsWornAsACopy) {
    Field f;
    ClassGlobalUnit named = UnitType("Sir Hugh", 5);
    // Clan and type are passed along with the unit and are still recorded on the soldier, although
    // its name and level come from the given unit and not from the clan's archer.
    sc_man* m = f.game->CreateUnit(&named, 1, 1, {}, {}, false, 0, nullptr, 0, true, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->unit.name, "Sir Hugh");
    EXPECT_EQ(m->unit.level, 5);
    EXPECT_EQ(m->clan, 1);
    EXPECT_EQ(m->type, 1);
    // Changing the soldier must not reach back to the caller's unit, which may be worn by others
    // or kept for later.
    m->unit.level = 6;
    EXPECT_EQ(named.level, 5);
    EXPECT_EQ(f.info->clan[1].units[1].name, "archer");
}

TEST(BattleUnits, TheArenaCountsThePlayersKillsAndTeachesNoSkill) {
    // In this mode a sword kill normally gives practice, so the 0 at the end can only come from
    // the arena being linked to the controller.
    Field f(EnumGameMod::Battle);
    sc_arena& arena = f.w->create_object("Arena").add_component<sc_arena>();
    f.game->script_arena = engine::handle_of(&arena);
    sc_man& me = Armed(f, true, 0);
    sc_man& foe = Armed(f, false, 1);
    f.w.step(1);
    foe.health = 100;
    foe.armor = 0;
    foe.Damage(100000, {0, 1, 0}, -1, &me, sc_man::EnumDamageType::none);
    EXPECT_EQ(arena.kills, 1);
    EXPECT_EQ(me.unit.skills.skill[1].experience, 0) << "no practice in the arena";
}

TEST(BattleUnits, ASeatTurnsItsSoldiersHitsAndKillsIntoTheModesReward) {
    // Kill money: the local seat with a line, any other seat directly; a hit pays nothing.
    for (EnumGameMod mode : {EnumGameMod::Standard, EnumGameMod::Dynamic}) {
        Field f(mode);
        ClassGameModInfo& rules = f.game->game_mod_info[static_cast<std::size_t>(mode)];
        // The first argument below is multiplied by this: 21 x 30 = 630, well under the ceiling,
        // so the ceiling plays no part here.
        rules.money_for_kill = 30;
        rules.max_money = 16000;
        // This seat is not the controller's local one. It must be paid the same but without a line
        // in the log.
        sc_player_info& other = f.w->create_object("Other").add_component<sc_player_info>();
        other.script_game = engine::handle_of(f.game);
        f.seat->AddExperience(21, false);
        EXPECT_EQ(f.seat->money, 0);
        f.seat->AddExperience(21, true);
        other.AddExperience(21, true);
        EXPECT_EQ(f.seat->money, 630);
        EXPECT_EQ(other.money, 630);
        EXPECT_EQ(f.game->all_log.size(), 1u) << "only the local seat's pay is announced";
    }
    // Ladders: the bar fills, the seat climbs a rung keeping the surplus, and stays on the last.
    {
        Field f(EnumGameMod::BattleOfNations);
        // Two rungs: the first needs 100 and the second 200. Gaining 120 climbs to the second, but
        // since it is the last, the bar is set to 200 and does not show the surplus of 20.
        f.game->game_mod_info[2].experience_max = {100, 200};
        f.game->team[0].clan = 1;
        f.info->clan[1].game_mods.mod.resize(3);
        f.info->clan[1].game_mods.mod[2].man.resize(2);
        f.seat->experience_max = 100;
        f.seat->AddExperience(120, false);
        EXPECT_EQ(f.seat->current_unit, 1);
        EXPECT_EQ(f.seat->experience_max, 200);
        EXPECT_EQ(f.seat->experience, 200) << "the top rung's bar is full";
        // 500 would be enough to climb again if there were a third rung; the unit must not step
        // past the end of the list.
        f.seat->AddExperience(500, true);
        EXPECT_EQ(f.seat->current_unit, 1) << "the last rung";
    }
    // A bot's stored experience doubles before every gain, a player's does not; the top
    // rung keeps a full bar and gains nothing.
    {
        const struct {
            bool player;
            int unit, experience;  // at the start
            int first, unit_after, second;
        } cases[] = {{false, 0, 30, 80, 1, 80}, {true, 0, 30, 50, 0, 70}, {true, 2, 10, 100, 2, 100}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.player) + " " + std::to_string(c.unit));
            Field f(EnumGameMod::BattleOfNations);
            f.game->game_mod_info[2].experience_max = {100, 100, 100};
            f.game->team[0].clan = 1;
            f.info->clan[1].game_mods.mod.resize(3);
            f.info->clan[1].game_mods.mod[2].man.resize(3);
            f.seat->player = c.player;
            f.seat->current_unit = c.unit;
            f.seat->experience = c.experience;
            f.seat->experience_max = 100;
            f.seat->AddExperience(20, false);
            EXPECT_EQ(f.seat->experience, c.first);
            f.seat->AddExperience(20, false);
            EXPECT_EQ(f.seat->current_unit, c.unit_after);
            EXPECT_EQ(f.seat->experience, c.second);
        }
    }
    {
        Field f(EnumGameMod::WeaponRace);
        f.game->game_mod_info[3].experience_max = {20, 20};
        f.game->team[0].clan = 1;
        ClassClanGameMods& mods = f.info->clan[1].game_mods;
        mods.mod.resize(4);
        mods.mod[3].man.resize(1);
        mods.mod[3].man[0].man.resize(1);
        // A real catalogue entry is needed on the second step, because this weapon is handed to a
        // living soldier and not only noted in a slot.
        mods.mod[3].man[0].man[0].weapon_race = {5, kSword};
        f.seat->experience_max = 20;
        sc_man& m = *f.Make(false, 0);
        // The seat reaches its soldier through this link; the weapon won by the climb goes there
        // at once.
        f.seat->script_man = engine::handle_of(&m);
        f.seat->AddExperience(25, false);
        EXPECT_EQ(f.seat->current_weapon, 1);
        EXPECT_EQ(f.seat->experience, 20) << "the top rung's bar is full";
        ASSERT_FALSE(m.weapon.empty());
        EXPECT_EQ(m.weapon.back().index, kSword) << "the new weapon is handed over";
    }
    {
        Field f(EnumGameMod::OneKick);
        sc_man& m = *f.Make(false, 0);
        m.health_max = 80;
        // Almost dead, so the refill to the full 80 is plain to see. The gain is a mere hit, not a
        // kill, and that already heals in this mode.
        m.health = 3;
        f.seat->script_man = engine::handle_of(&m);
        f.seat->AddExperience(1, false);
        EXPECT_EQ(m.health, 80);
    }
}

// ---- skills, fame, money and notices ---------------------------------------------------------

TEST(BattleUnits, SkillsRiseByTheSharedRuleAndAnnounceTheRise) {
    struct Case {
        int score, experience, add;
        int to_score, to_experience, rises;
    };
    // At score s a rise needs more than 100 + 10s points and takes 100 + 10(s + 1). At 5 that is
    // over 150 and takes 160; at 99 it is over 1090 and takes 1100, so 1101 leaves 1. From 0, the
    // seven rises take 980 of the 1000 and leave 20.
    const Case cases[] = {
        {5, 150, 10, 6, 0, 1},       // 160 > 150: the rise costs 160
        {99, 1090, 11, 100, 1, 1},   // 1101 > 1090: 100 and no further
        {99, 0, 1000, 99, 1000, 0},  // 1000 is not above 1090
        {100, 0, 500, 100, 0, 0},    // a full skill gains nothing
        {0, 0, 5000, 7, 20, 7},      // clamped to 1000: rises cost 110, 120, ... 170
        {3, 20, 0, 3, 20, 0},
    };
    for (const Case& c : cases) {
        ClassSkill rule;
        rule.score = c.score;
        rule.experience = c.experience;
        // Returns the number of rises and changes the skill in place. The result then serves as
        // the expected value for the battle's own path.
        EXPECT_EQ(progress_rules::AddSkillExperience(rule, c.add), c.rises) << c.score << "+" << c.add;
        EXPECT_EQ(rule.score, c.to_score) << c.score << "+" << c.add;
        EXPECT_EQ(rule.experience, c.to_experience) << c.score << "+" << c.add;

        Field f;
        ClassGlobalUnit unit = UnitType("u", 1);
        unit.skills.skill[1] = ClassSkill{};
        unit.skills.skill[1].score = c.score;
        unit.skills.skill[1].experience = c.experience;
        // Works on a loose unit that no soldier wears. The field is in its default campaign mode,
        // since in Standard the call would change nothing.
        f.game->AddSkillExperience(unit, EnumSkill::Одноручное, c.add);
        EXPECT_EQ(unit.skills.skill[1].score, rule.score) << "the battle follows the same rule";
        EXPECT_EQ(unit.skills.skill[1].experience, rule.experience);
        if (c.rises > 0) {
            // One line announces all rises together: the general text, the skill's name in angle
            // brackets and how many points were gained.
            EXPECT_NE(f.LastLog().find("Increased skill"), std::string::npos);
            EXPECT_NE(f.LastLog().find(" <One-handed>"), std::string::npos) << f.LastLog();
            EXPECT_NE(f.LastLog().find(" +" + std::to_string(c.rises)), std::string::npos) << f.LastLog();
        } else {
            EXPECT_TRUE(f.game->all_log.empty());
        }
    }
}

TEST(BattleUnits, PracticeOfThePlayersSoldierReachesTheCampaignCharacter) {
    Field f;
    sc_man& me = Armed(f, true, 0);  // wears a copy of clan 0's type 0, the player's character
    f.game->AddSkillWeaponExperience(&me, 30);
    EXPECT_EQ(me.unit.skills.skill[1].experience, 30);
    // The gain is booked twice, in the soldier's copy and in the campaign character. Without the
    // second the practice would be lost with the soldier.
    EXPECT_EQ(f.info->player_unit().skills.skill[1].experience, 30);
    me.current_weapon.kick_type.skill = EnumSkill::Нет;
    // With no skill on the weapon the call must change nothing: the sword's 30 stay as they were.
    f.game->AddSkillWeaponExperience(&me, 30);
    EXPECT_EQ(me.unit.skills.skill[1].experience, 30) << "bare hands practise nothing";
    Field standard(EnumGameMod::Standard);
    ClassGlobalUnit u = UnitType("u", 1);
    standard.game->AddSkillExperience(u, EnumSkill::Одноручное, 30);
    EXPECT_EQ(u.skills.skill[1].experience, 0) << "outside the campaign's battles skills stay";
}

TEST(BattleUnits, FameAtTheCapCanFallButNotRise) {
    struct Case {
        int from, change, to;
        const char* line;  // empty: none
    };
    // Fame stays between 0 and 1000. The line names the change that was asked for and not the one
    // applied: from 990 the rise is only 10 but the line says +30. At the cap a gain changes
    // nothing and is not announced.
    const Case cases[] = {
        {1000, -50, 950, "Fame<color=red> -50</color>"},
        {1000, 10, 1000, ""},
        {990, 30, 1000, "Fame<color=green> +30</color>"},
        {20, -50, 0, "Fame<color=red> -50</color>"},
    };
    for (const Case& c : cases) {
        Field f;
        f.info->fame = c.from;
        f.game->AddFame(c.change);
        EXPECT_EQ(f.info->fame, c.to) << c.from << " " << c.change;
        EXPECT_EQ(f.LastLog(), c.line) << c.from << " " << c.change;
    }
}

TEST(BattleUnits, MoneyNoticesAndTheSeatsPurse) {
    Field f(EnumGameMod::Standard);
    // Entry 1 is the Standard mode this field runs in. The ceiling belongs to the seat's purse
    // only.
    f.game->game_mod_info[1].max_money = 100;
    gui_label& label = f.w->create_object("MoneyLabel").add_component<gui_label>();
    // Hidden first, to show that the notice itself switches the label on.
    label.object().set_active(false);
    f.game->lab_money_add = engine::handle_of(&label);
    f.info->money = 10;
    // A change of 0 is still shown, in red and without a plus sign.
    f.game->AddMoney(0);
    EXPECT_EQ(label.text, "0");
    EXPECT_EQ(label.color, engine::Color::red());
    EXPECT_TRUE(label.object().active_self());
    f.game->AddMoney(25);
    EXPECT_EQ(label.text, "+25");
    // AddMoney pays into the campaign's purse in sc_info. The calls that follow use the seat's
    // purse for this battle, a separate amount that starts at 0.
    EXPECT_EQ(f.info->money, 35);

    f.game->AddMoneyInfo(70, true);
    EXPECT_EQ(f.seat->money, 70);
    EXPECT_EQ(f.LastLog(), "+70");
    // 70 + 70 would be 140 and is cut to 100. The second argument decides whether the gain is
    // announced, so the log keeps its single line.
    f.game->AddMoneyInfo(70, false);
    EXPECT_EQ(f.seat->money, 100) << "the mode's ceiling";
    EXPECT_EQ(f.game->all_log.size(), 1u);
    // Having exactly the price is enough.
    EXPECT_TRUE(f.game->CheckMoneyInfo(100));
    EXPECT_FALSE(f.game->CheckMoneyInfo(101));
    // Without a local seat, adding must do nothing and write nothing, and the check says no even
    // to a price of 0.
    f.game->player_info = {};
    f.game->AddMoneyInfo(5, true);
    EXPECT_FALSE(f.game->CheckMoneyInfo(0));
    EXPECT_EQ(f.game->all_log.size(), 1u);
}

TEST(BattleUnits, BattleLogNoticesTakeTheirTextAndSideColour) {
    Field f;
    // The gate is kind 0. A kind without a text must write no line at all, not an empty one.
    f.game->AddSiegeDestroy(3, 1);
    EXPECT_TRUE(f.game->all_log.empty());
    f.game->AddSiegeDestroy(0, 0);
    f.game->AddSiegeDestroy(0, 1);
    f.game->AddSupport(true, 12);
    f.game->AddSupport(false, 3);
    f.game->AddEntSupport(true);
    // For the gate the colour follows the side: red for 0, green for 1. For reinforcements it
    // follows the flag: true means the enemy's, in red with the enemy's text, and false one's own,
    // in green.
    const std::vector<std::pair<std::string, engine::Color>> expected = {
        {"The gate is destroyed", engine::Color::red()},
        {"The gate is destroyed", engine::Color::green()},
        {"Enemy reinforcements arrived +12", engine::Color::red()},
        {"Reinforcements arrived +3", engine::Color::green()},
        {"Last thing", engine::Color::red()},
    };
    ASSERT_EQ(f.game->all_log.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(f.game->all_log[i].text, expected[i].first);
        EXPECT_EQ(f.game->all_log[i].color, expected[i].second) << i;
    }
}

// ---- blasts ---------------------------------------------------------------------------------

TEST(BattleUnits, ABlastHurtsSoldiersInsideItsRadiusByTheFalloffAndGoes) {
    Field f;
    const Vec3 centre{5, 0, 5};
    // The soldiers are on different sides, and the blast has no side set: all within reach are
    // hurt alike.
    sc_man& at_centre = *f.Make(false, 0);
    sc_man& at_rim = *f.Make(false, 1);
    sc_man& halfway = *f.Make(false, 1);
    const engine::Handle<sc_horse> horse = engine::handle_of(f.game->CreateHorse(kHorse, centre, {}));
    ASSERT_TRUE(horse);
    f.w.step(1);
    // Moved after the first frame, because they were made near the origin. The three distances are
    // 0, 10 and 5 for a radius of 10.
    at_centre.transform().set_position(centre);
    at_rim.transform().set_position(centre + Vec3(10, 0, 0));
    halfway.transform().set_position(centre + Vec3(0, 0, 5));
    for (sc_man* m : {&at_centre, &at_rim, &halfway}) {
        // Enough health that nobody dies, so the loss can be read as a number.
        m->health = m->health_max = 1000;
        m->armor = 0;
    }
    GameObject& o = f.w->create_object("Blast");
    // Switched off while its fields are set, since the blast does its work and goes within the
    // first frames after it is switched on.
    o.set_active(false);
    o.transform().set_position(centre);
    sc_explosion& blast = o.add_component<sc_explosion>();
    blast.script_game = engine::handle_of(f.game);
    blast.radius = 10;
    blast.damage = 200;
    // The curve runs over distance divided by radius: 0.5 at the centre and 0 at the rim. With a
    // damage of 200 the power is 100 at the centre and falls from there.
    blast.curve_damage.keys = {{0, 0.5f}, {1, 0}};
    o.set_active(true);
    f.w.step(2);

    // Power curve(0) x damage = 100, hit at the feet: 100..150 over (1.8 + 1), whole points.
    EXPECT_GE(1000 - at_centre.health, 35);
    EXPECT_LE(1000 - at_centre.health, 54);
    EXPECT_EQ(at_rim.health, 1000) << "exactly at the radius is outside";
    EXPECT_GT(1000 - halfway.health, 0);
    // Only the order is checked, not a number, since both losses contain a random part.
    EXPECT_LT(1000 - halfway.health, 1000 - at_centre.health);
    if (const sc_horse* h = horse.get()) {  // a riderless horse may wander off: only a blow would count
        EXPECT_EQ(h->health, 250);
    }
    EXPECT_FALSE(f.w->find("Blast"));

    // Same name as the first blast, which the check above has shown to be gone, so the last lookup
    // can only find this one.
    GameObject& empty = f.w->create_object("Blast");
    empty.transform().set_position({300, 0, 300});
    empty.add_component<sc_explosion>().script_game = engine::handle_of(f.game);
    f.w.step(2);
    EXPECT_FALSE(f.w->find("Blast")) << "no one in reach: it goes at once";
}

TEST(BattleUnits, TheBlastEffectPlaysOneOfItsSoundsAndLeavesAfterItsTimer) {
    World w;
    GameObject& o = w->create_object("Effect");
    o.set_active(false);
    engine::AudioSource& source = o.add_component<engine::AudioSource>();
    sc_explosion_effect& fx = o.add_component<sc_explosion_effect>();
    // In seconds. After the first frame the effect must still be there; 70 more frames make about
    // 1.17 seconds and take it past the limit.
    fx.destroy_timer = 1;
    ClassAudio bang;
    auto& assets = w->service<engine::Assets>();
    bang.audio = assets.add("s/bang", std::make_unique<engine::SoundAsset>());
    bang.volume = 0.7f;
    // With a single sound in the list the random pick is certain, so clip and volume can be
    // checked exactly.
    fx.sound_explosion = {bang};
    o.set_active(true);
    w.step(1);
    EXPECT_EQ(source.clip, "s/bang");
    EXPECT_FLOAT_EQ(source.volume, 0.7f);
    EXPECT_TRUE(w->find("Effect"));
    w.step(70);
    EXPECT_FALSE(w->find("Effect"));
}

// ---- destructible scenery ------------------------------------------------------------------

TEST(BattleUnits, SceneryBreaksAtZeroHealthCountsAndFalls) {
    World w(5);
    // Nothing here links the counter to the crate: the breaking object has to find it in the world
    // by itself.
    sc_object_score& counter = w->create_object("ObjectScore").add_component<sc_object_score>();
    GameObject& crate = w->create_object("Crate");
    sc_object& obj = crate.add_component<sc_object>();
    // Only the maximum is set. The current health is filled from it during the first frame, so the
    // step has to come before the blow.
    obj.health_max = 1;
    obj.death_rigidbody = true;
    obj.rigidbody_mass = 7;
    w.step(1);
    EXPECT_EQ(obj.health, 1);
    EXPECT_FALSE(obj.enabled()) << "no bar before the first hit";
    obj.Damage(1, {0, 0, 1});
    EXPECT_TRUE(obj.death);
    EXPECT_EQ(counter.score, 1);
    // The crate had no body before. It is added at the moment of breaking, with the mass set
    // above, and makes the remains fall.
    engine::Rigidbody* body = crate.get_component<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 7);
    // The component is removed during this frame, so obj must not be used below; only the crate
    // itself may be.
    w.step(1);
    EXPECT_EQ(crate.get_component<sc_object>(), nullptr) << "the component goes, the object stays";
    EXPECT_TRUE(w->find("Crate"));

    GameObject& wall = w->create_object("Wall");
    sc_object& sturdy = wall.add_component<sc_object>();
    w.step(1);
    sturdy.Damage(10, {});
    EXPECT_TRUE(sturdy.enabled());
    // A blow of 10 takes 10 to 15 points from the default 100, hence a range and not one value.
    EXPECT_GE(sturdy.health, 85);
    EXPECT_LE(sturdy.health, 90);
    EXPECT_FALSE(sturdy.death);
    EXPECT_EQ(counter.score, 1);
}

TEST(BattleUnits, AHurtObjectShowsItsBarToANearCameraOnly) {
    World w(2);
    w->service<engine::Platform>().set_screen_size(600, 300);
    GameObject& eye = w->create_object("Camera");
    eye.set_tag("MainCamera");
    eye.add_component<engine::Camera>();
    eye.transform().set_position({0, 1, -5});
    GameObject& crate = w->create_object("Crate");
    sc_object& obj = crate.add_component<sc_object>();
    obj.draw_health = true;
    w.step(1);
    // Copies the texture draws of the last frame, because the list changes with the next one.
    // Other kinds of draw are left out so that the count covers the bar alone.
    const auto bars = [&] {
        std::vector<engine::DrawCommand> out;
        for (const engine::DrawCommand& d : w->service<engine::Gui>().draws()) {
            if (d.kind == engine::DrawKind::Texture) {
                out.push_back(d);
            }
        }
        return out;
    };
    EXPECT_TRUE(bars().empty()) << "no bar before the first hit";
    obj.Damage(50, {});
    // The blow only changes state; the bar appears in the draw list with the next frame.
    w.step(1);
    const std::vector<engine::DrawCommand> drawn = bars();
    // The background comes first and the fill on top of it. The other order would hide the fill.
    ASSERT_EQ(drawn.size(), 2u);
    // Width (600 + 300) / 30 = 30, height 6, the fill in proportion to the health left.
    EXPECT_FLOAT_EQ(drawn[0].rect.width, 30);
    EXPECT_FLOAT_EQ(drawn[0].rect.height, 6);
    // The loss has a random part, so the expected width is worked out from the health the object
    // really has: 40 left would give 12.
    EXPECT_NEAR(drawn[1].rect.width, 30.0f / 100 * static_cast<float>(obj.health), 0.01f);
    EXPECT_EQ(drawn[1].color, sc_object::HealthColor(obj.health));
    // Half the bar's width of 30 is added to its left edge. The crate stands straight ahead of the
    // camera, so the middle falls on half of the 600 wide screen.
    EXPECT_NEAR(drawn[0].rect.x + 15, 300, 1) << "centred over the object";
    // The bar shows at a distance of about 5 and is gone at about 12; the test does not pin the
    // exact limit.
    eye.transform().set_position({0, 1, -12});
    w.step(1);
    EXPECT_TRUE(bars().empty()) << "too far to show";
}

TEST(BattleUnits, TheHealthBarTintIsByAbsoluteHealth) {
    // Red below 30, yellow from 30 to 59, green from 60. The function gets the health points alone
    // and not the maximum, so an object with 50 of 50 left shows yellow.
    const std::pair<int, engine::Color> cases[] = {
        {29, engine::Color::red()}, {30, {1, 1, 0, 1}}, {59, {1, 1, 0, 1}}, {60, engine::Color::green()}};
    for (const auto& [health, colour] : cases) {
        EXPECT_EQ(sc_object::HealthColor(health), colour) << health;
    }
}

// ---- over the network ----------------------------------------------------------------------

class BattleUnitsOnline : public room_testing::RoomsTest {};

TEST_F(BattleUnitsOnline, ThePlayersSoldierIsOwnedAndEveryOtherARoomObject) {
    engine::NetClient& a = host("A", "units");
    guest("B", "units");
    engine::Engine& e = **worlds[0];
    RegisterTemplates(e);
    // The second client needs the templates too: it builds its own copy of every networked soldier
    // from the template's name.
    RegisterTemplates(**worlds[1]);
    sc_info& info = e.create_object("Info").add_component<sc_info>();
    info.clan.resize(1);
    info.clan[0].units = {UnitType("recruit", 1)};
    GameObject& gh = e.create_object("Game");
    gh.set_active(false);
    sc_game& game = gh.add_component<sc_game>();
    game.man_object = "Soldier";
    game.team.resize(2);
    game.script_info = engine::handle_of(&info);
    sc_fight& fight = e.create_object("Fight").add_component<sc_fight>();
    game.scrip_fight = engine::handle_of(&fight);

    struct Case {
        bool player;
        int type_bot;
        bool owned;
    };
    // The player's soldier belongs to the client that made it. Both computer kinds belong to the
    // room, so they are not tied to one player's presence.
    for (const Case& c : {Case{true, 0, true}, Case{false, 0, false}, Case{false, 1, false}}) {
        sc_man* m = game.CreateUnit(nullptr, 0, 0, {}, {}, c.player, 0, nullptr, c.type_bot, true, true);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->net_view);
        EXPECT_EQ(m->net_view->owner() == a.local_actor(), c.owned) << c.player << c.type_bot;
        EXPECT_EQ(m->net_view->is_room_object(), !c.owned) << c.player << c.type_bot;
        const int id = m->net_view->id();
        // The copy appears only after messages have travelled, so the worlds are pumped until the
        // other client knows a view with the same id.
        EXPECT_TRUE(pump_until([&] { return net(1).find_view(id) != nullptr; })) << "every client gets it";
        EXPECT_EQ(static_cast<bool>(m->script_fight), c.type_bot == 0) << "a townsperson never joins the books";
    }
}

TEST_F(BattleUnitsOnline, OnlyTheMasterClientTakesATicketForAFall) {
    host("A", "tickets");
    guest("B", "tickets");
    std::vector<sc_game*> games;
    std::vector<sc_man*> victims;
    // Each client gets its own controller and victim, made locally and not sent over the network,
    // so the two scores can differ.
    for (auto& world : worlds) {
        engine::Engine& e = **world;
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        sc_game* g = &gh.add_component<sc_game>();
        // A mode in which a fall costs the side a point of score, as the kill table above shows.
        g->game_mod = EnumGameMod::OneKick;
        g->team.resize(2);
        g->game_mod_info.resize(11);
        games.push_back(g);
        GameObject& o = e.create_object("Victim");
        sc_man& m = o.add_component<sc_man>();
        m.script_game = engine::handle_of(g);
        m.team = 1;
        // Marked as fallen by hand, since the call below does the booking of a death and not the
        // killing.
        m.death = true;
        victims.push_back(&m);
    }
    // Both clients book the same fall. If each took a point, one death would cost the side two.
    for (std::size_t i = 0; i < games.size(); ++i) {
        games[i]->DamageManAll(victims[i], 100);
    }
    EXPECT_EQ(games[0]->team[1].score, -1);
    EXPECT_EQ(games[1]->team[1].score, 0);
}

// ---- the forest -------------------------------------------------------------------------------

TEST(BattleUnitsForest, TheForestMakesSoldiersAHorseAndAnEngineAndBooksAKill) {
    battle_testing::ForestField field("units-forest");
    ASSERT_TRUE(field.game && field.info);
    sc_game& game = *field.game;
    engine::Engine& e = *field.e;
    // The first clan's first two unit types, on opposite sides.
    sc_man* me = game.CreateUnit(nullptr, 1, 0, {0, 0, 0}, {0, 0, 0}, true, 0, nullptr, 0, true, true);
    // Close in front of the player's soldier and turned to face it, from the second unit type and
    // on the other side.
    sc_man* foe = game.CreateUnit(nullptr, 1, 1, {0, 0, 1.2f}, {0, 180, 0}, false, 1, nullptr, 0, true, true);
    ASSERT_TRUE(me && foe);
    // Stays -1 if the catalogue has no fitting entry. Making a horse or an engine then returns
    // null, and the assertion below stops the test.
    int horse_item = -1, engine_item = -1;
    for (std::size_t i = 0; i < field.info->objects.size(); ++i) {
        const ClassObject& o = field.info->objects[i];
        // The first fitting entry is kept, and entries without a model are passed over, since
        // nothing could be made from them.
        if (horse_item < 0 && o.type == 6 && !o.res_objects.path.empty()) {
            horse_item = static_cast<int>(i);
        }
        if (engine_item < 0 && o.type >= 8 && o.type <= 10 && !o.res_objects.path.empty()) {
            engine_item = static_cast<int>(i);
        }
    }
    sc_horse* horse = game.CreateHorse(horse_item, {4, 0, 0}, {});
    sc_siege* ram = game.CreateSiege(engine_item, {-6, 0, 10}, {});
    ASSERT_TRUE(horse && ram);
    EXPECT_GT(horse->health_max, 0);
    // The soldiers are dressed during their first frames, so their clothing and their weapon can
    // be read only after this.
    e.step_frames(3, 1.0f / 60);
    EXPECT_EQ(game.man.size(), 2u);
    EXPECT_TRUE(me->transform_child) << "dressed from its unit";
    EXPECT_TRUE(foe->transform_child);

    // Read before the blow and compared as a difference, because the loaded data decides where the
    // count starts.
    const int kills = field.info->save_info.kills;
    const ClassKickType& kind = me->current_weapon.kick_type;
    // Can be below zero when the weapon in hand trains no skill. It must not be used as an index
    // then, so both the reading here and the check at the end are guarded.
    const int skill = static_cast<int>(kind.skill);
    const int practice = skill >= 0 ? me->unit.skills.skill[static_cast<std::size_t>(skill)].experience : 0;
    // Aimed 1.5 above the feet, with more damage than any armour of the unit is expected to hold
    // back.
    foe->Damage(100000, foe->transform().position() + Vec3(0, 1.5f, 0), -1, me, sc_man::EnumDamageType::none);
    EXPECT_TRUE(foe->death);
    EXPECT_EQ(field.info->save_info.kills, kills + 1);
    if (skill >= 0) {
        EXPECT_GT(me->unit.skills.skill[static_cast<std::size_t>(skill)].experience, practice)
            << "the killing blow was practice";
    }
}

}  // namespace
