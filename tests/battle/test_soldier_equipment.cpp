// The soldier's dressing and arming: the weapon list and the armed weapon by unit,
// banners, full costumes and helmets, the fallback models, selection and cycling,
// the shared melee trigger, and a remote copy rebuilt from streamed indices.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle_world.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "battle/soldier/soldier_looks.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Catalogue items of the fixture.
enum : int {
    // Slot value 0 stands for an empty slot in the unit records below, so no item here uses it.
    // The numbers are positions in info->objects and must stay below kCatalogueSize and clear of
    // the soldier_looks constants, which share that table.
    kHelmetOpen = 10,    // face shows, no beard
    kHelmetClosed = 11,  // hides the head
    kHelmetNoModel = 12,
    kCostume = 20,
    kFullCostume = 21,
    kCostumeNoModel = 22,
    kBootsNoModel = 30,
    kBoots = 31,
    kShield = 40,
    kShieldNoModel = 41,
    kSword = 50,      // info[0] 10: a light banner when replaced
    kAxe = 51,        // info[0] 45
    kPolearm = 52,    // info[0] 70
    kLance = 53,      // a mounted kind
    kBow = 60,
    // Doubles as the first index past the end of the catalogue: the last copy test streams exactly
    // this value as a shield. The banner and fallback numbers of soldier_looks must fit below it,
    // because the fixture writes them into the table without a bounds check.
    kCatalogueSize = 1000,
};
constexpr int kHands = soldier_looks::kBareHands;

// Counts matching lines, not matches: a line that holds the text twice adds one. The log keeps
// everything since the last engine::clear_log(), so a test that expects an exact count clears it
// first.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// The numbers in info change meaning with type. For helmets, bodies and boots info[0] is the
// armour added, for shields it is the shield's health, and for close weapons info[1] is the reach.
// The first flag in value means "face shows" on a helmet and "full costume" on a body; the second
// one on a helmet leaves the beard visible.
ClassObject Item(int type, int type2, std::vector<std::string> models, std::vector<float> info = {0, 0, 0, 0},
                 std::vector<bool> value = {}) {
    ClassObject o;
    o.name = "item type " + std::to_string(type);
    o.type = type;
    o.type2 = type2;
    o.res_objects.path = std::move(models);
    o.info = std::move(info);
    o.value = std::move(value);
    return o;
}

// A body with the skeleton's names, as the body models carry them.
void BuildBody(GameObject& root) {
    // Abdomen, spine and thorax get no offset and so share one position, while the head and limbs
    // are set apart so that the nearest-bone search has something to tell apart. Each item bone
    // lies exactly on its hand, which creates the tie that the bone test relies on.
    engine::Engine& e = root.engine();
    GameObject& abdomen = e.create_object("abdomen", &root);
    GameObject& spine = e.create_object("spine", &abdomen);
    GameObject& thorax = e.create_object("thorax", &spine);
    e.create_object("head", &thorax).transform().set_local_position({0, 0.4f, 0});
    e.create_object("point_0", &spine);
    for (const char* side : {"L", "R"}) {
        // Left is +0.2 and right is -0.2 on x. The thighs use half of that, so thigh.L sits at 0.1
        // and thigh.R at -0.1.
        const float x = side[0] == 'L' ? 0.2f : -0.2f;
        GameObject& shoulder = e.create_object(std::string("shoulder.") + side, &thorax);
        shoulder.transform().set_local_position({x, 0.3f, 0});
        GameObject& upper = e.create_object(std::string("upperarm.") + side, &shoulder);
        GameObject& fore = e.create_object(std::string("forearm.") + side, &upper);
        fore.transform().set_local_position({0, -0.3f, 0});
        GameObject& hand = e.create_object(std::string("hand.") + side, &fore);
        hand.transform().set_local_position({0, -0.3f, 0});
        e.create_object(std::string("item.") + side, &hand);
        GameObject& thigh = e.create_object(std::string("thigh.") + side, &abdomen);
        thigh.transform().set_local_position({x / 2, -0.05f, 0});
        e.create_object(std::string("calf.") + side, &thigh).transform().set_local_position({0, -0.45f, 0});
    }
}

// The battle's pieces a soldier dresses from: the catalogue with small models, the
// look tables, the attack kinds and the carrying points.
struct Armoury {
    // Owns the engine objects; game and info are plain pointers to components living in it and are
    // valid only as long as this Armoury is.
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;

    explicit Armoury(std::uint64_t seed = 1, EnumGameMod mode = EnumGameMod::Battle) : w(seed) {
        engine::Engine& e = *w;
        e.register_template("t/body", BuildBody);
        // These paths need only exist, so their builders add nothing. The path "t/missing" is
        // deliberately not registered anywhere: items that name it are the ones whose model cannot
        // be made.
        for (const char* leaf : {"t/helmet", "t/helmet_stand_in", "t/boot", "t/boot_stand_in",
                                 "t/sword", "t/axe", "t/bow", "t/quiver", "t/arrow", "t/head", "t/gauntlet"}) {
            e.register_template(leaf, [](GameObject&) {});
        }
        e.register_template("t/body_stand_in", BuildBody);
        // The renderer sits on a child rather than on the root, which is why the hair checks read
        // child(0) of the hair object.
        e.register_template("t/hair", [](GameObject& g) { g.engine().create_object("mesh", &g).add_component<engine::MeshRenderer>(); });
        // The 0.3 on z of shield_point is the number the bone test later finds on the slung
        // shield, which shows that the shield hangs by its own point and not by a fixed offset.
        e.register_template("t/shield", [](GameObject& g) {
            g.engine().create_object("root", &g);
            GameObject& c = g.engine().create_object("collider", &g);
            c.add_component<engine::BoxCollider>().set_size({0.1f, 0.6f, 0.5f});
            g.engine().create_object("shield_point", &g).transform().set_local_position({0.1f, 0.2f, 0.3f});
        });
        // All three cloths start switched off, so a cloth found active on a dressed bearer was
        // switched on by the soldier's own code.
        e.register_template("t/banner", [](GameObject& g) {
            GameObject& root = g.engine().create_object("root", &g);
            for (int i = 0; i < 3; ++i) {
                GameObject& f = g.engine().create_object("flag_" + std::to_string(i), &root);
                f.add_component<engine::MeshRenderer>();
                f.set_active(false);
            }
        });
        e.register_template("t/point", [](GameObject& g) { g.engine().create_object("holder", &g); });
        // The controller sits one level below the template's root. From the component, the bone is
        // therefore two parents up, the path the arming test follows.
        e.register_template("t/trigger", [](GameObject& g) {
            GameObject& t = g.engine().create_object("trigger", &g);
            t.add_component<engine::BoxCollider>().set_trigger(true);
            t.add_component<sc_weapon_controller>();
        });

        engine::GameObject& ih = e.create_object("Info");
        // This object stays inactive for good. The tests use the component directly as a table,
        // filled by hand below.
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        auto& o = info->objects;
        // Sized once before anything is stored, so the constants can be used as indices straight
        // away and the table does not move while it is filled. Entries not set below stay
        // default-made items.
        o.resize(kCatalogueSize);
        o[kHelmetOpen] = Item(0, 0, {"t/helmet"}, {5, 0, 0, 0}, {true, false});
        o[kHelmetClosed] = Item(0, 0, {"t/helmet"}, {8, 0, 0, 0}, {false, false});
        o[kHelmetNoModel] = Item(0, 0, {"t/missing"}, {3, 0, 0, 0});
        o[soldier_looks::kFallbackHelmet] = Item(0, 0, {"t/helmet_stand_in"}, {1, 0, 0, 0}, {true, true});
        o[kCostume] = Item(1, 0, {"t/body"}, {10, 0, 0, 0});
        o[kFullCostume] = Item(1, 0, {"t/body"}, {40, 0, 0, 0}, {true, false});
        o[kCostumeNoModel] = Item(1, 0, {}, {7, 0, 0, 0});
        o[soldier_looks::kFallbackBody] = Item(1, 0, {"t/body_stand_in"}, {2, 0, 0, 0});
        o[kBootsNoModel] = Item(2, 0, {"t/missing", "t/missing"}, {4, 0, 0, 0});
        o[kBoots] = Item(2, 0, {"t/boot", "t/boot"}, {3, 0, 0, 0});
        o[soldier_looks::kDefaultBoots] = Item(2, 0, {"t/boot", "t/boot"}, {1, 0, 0, 0});
        o[soldier_looks::kFallbackBoots] = Item(2, 0, {"t/boot_stand_in", "t/boot_stand_in"}, {1, 0, 0, 0});
        o[kShield] = Item(3, 0, {"t/shield"}, {120, 0, 0, 0});
        o[kShieldNoModel] = Item(3, 0, {"t/missing"}, {90, 0, 0, 0});
        o[kHands] = Item(4, 0, {}, {2, 0.5f, 1, 0});
        o[kSword] = Item(4, 1, {"t/sword"}, {10, 1.2f, 3, 0});
        o[kAxe] = Item(4, 1, {"t/axe"}, {45, 0.8f, 3, 0});
        o[kPolearm] = Item(4, 2, {"t/axe"}, {70, 2.4f, 3, 0});
        o[kLance] = Item(4, 5, {"t/axe"}, {30, 3, 3, 0}, {true, false});
        o[kBow] = Item(5, 9, {"t/bow", "t/quiver", "t/arrow"}, {20, 0, 2, 0});
        // The banners share the close-weapon type with swords and axes but have their own second
        // type, 6. That kind keeps the default bones and shield setting given to every kick_type
        // entry below.
        for (int b : soldier_looks::kBanners) {
            o[static_cast<std::size_t>(b)] = Item(4, 6, {"t/banner"}, {10, 2.2f, 3, 0}, {false, true});
        }
        info->body_type.resize(1);
        info->body_type[0].body = {kCostume};
        ResourcesTransforms heads;
        heads.path = {"t/head", "t/head", "t/head"};
        info->res_head = {heads};
        ResourcesTransforms hair;
        hair.path = {"t/head", "t/hair", "t/hair"};
        info->res_hair = {hair};
        // A single colour in the soldiers' table makes the expected hair colour certain whichever
        // entry is picked.
        info->color_hair = {engine::Color{0.3f, 0.2f, 0.1f, 1}};
        info->flag.resize(3);
        // The gauntlets are originals kept asleep, as the battle scene keeps them.
        engine::GameObject& originals = e.create_object("Gauntlets", &ih);
        // The parent is made inactive before the copies are created under it, so the originals are
        // never awake in the scene. The gauntlets a soldier wears must nevertheless be active,
        // which the dressing test checks through the whole parent chain.
        originals.set_active(false);
        for (int i = 0; i < 2; ++i) {
            info->hand.push_back(e.instantiate("t/gauntlet", &originals)->handle());
        }

        engine::GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = mode;
        game->team.resize(2);
        game->team_info.resize(2);
        game->team_info[0].all_mod.color = engine::Color{0, 1, 0, 1};
        game->team_info[1].all_mod.color = engine::Color{1, 0, 0, 1};
        game->weapon_controller = "t/trigger";
        game->weapon_point.assign(8, "t/point");
        game->weapon_point[0].clear();
        // Indexed by an item's second type. The highest in the catalogue is the bow's 9, hence ten
        // entries.
        game->kick_type.resize(10);
        auto& k = game->kick_type;
        // Sets the common defaults first. The single entries are adjusted afterwards; running this
        // loop later would overwrite the bow's bones and give two-handed kinds a shield.
        for (ClassKickType& kind : k) {
            kind.bone = kind.bone_object = EnumBone::itemR;
            kind.shield = true;
        }
        k[0].skill = EnumSkill::Нет;  // bare hands: three times the strength
        k[1].weapon_point = EnumWeaponPointType::sword;
        k[1].skill = EnumSkill::Одноручное;
        k[2].weapon_point = EnumWeaponPointType::sword_big;
        // This makes the polearm two-handed: arming it takes the shield off the arm, and the copy
        // test uses it to see the blade parry in the shield's place.
        k[2].shield = false;
        k[5].weapon_point = EnumWeaponPointType::sword_big;
        k[9].type = EnumWeaponType::bow;
        // The bow differs from the other kinds in every bone: itemL and handR instead of itemR
        // twice, and a spine bone for the quiver, which therefore stays worn when another weapon
        // is armed.
        k[9].bone = EnumBone::itemL;
        k[9].bone_object = EnumBone::handR;
        k[9].bone_quiver = EnumBone::spine2;
        k[9].weapon_point = EnumWeaponPointType::bow;
        k[9].shield = false;
        k[9].skill = EnumSkill::Лук;
    }

    // Builds a record with exactly as many armour slots as are passed in, so a test can leave out
    // the extra slot, or the horse slot too, instead of setting it to 0. The order is helmet,
    // body, boots, shield, weapon one, weapon two, horse, extra.
    ClassGlobalUnit Unit(std::vector<std::vector<int>> slots, bool character = false) {
        ClassGlobalUnit u;
        u.name = "unit";
        u.character = character;
        u.armor.assign(slots.size(), ClassInt{});
        for (std::size_t i = 0; i < slots.size(); ++i) {
            u.armor[i].value = slots[i];
        }
        // Three different scores, so that a weapon_skill read from the wrong place shows up: 40 is
        // expected with the sword and 60 with the bow.
        u.skills.skill[1].score = 40;
        u.skills.skill[7].score = 60;
        u.skills.base_skill[0].score = 7;
        return u;
    }

    // A soldier as the battle makes it: woken, on its side, then equipped.
    sc_man& Man(const ClassGlobalUnit& unit, int team = 0, int flag = 0, bool mine = true, bool dress = true) {
        engine::GameObject& o = w->create_object("Man");
        // Kept inactive while components and references are attached. Activation wakes the
        // soldier, and by then its collider, game, catalogue, unit and ownership must be in place.
        o.set_active(false);
        o.add_component<engine::Rigidbody>();
        engine::CapsuleCollider& capsule = o.add_component<engine::CapsuleCollider>();
        sc_man& m = o.add_component<sc_man>();
        m.capsule_collider = engine::handle_of(&capsule);
        m.script_game = engine::handle_of(game);
        m.script_info = engine::handle_of(info);
        m.unit = unit;
        m.fight_unit.flag = flag;
        m.is_mine = mine;
        o.set_active(true);
        // The team is set before dressing because pieces made while dressing depend on it, such as
        // the weapon trigger, whose layer follows the team.
        m.SetTeam(team);
        // With dress false the soldier stays without a body, which is the starting state of a
        // remote copy that waits for streamed indices.
        if (dress) {
            m.CreateMan();
        }
        return m;
    }
};

// Keeps the order of the list, because weapon_index is a position in it and cycling walks it in
// that order.
std::vector<int> Items(const sc_man& m) {
    std::vector<int> out;
    for (const ClassWeapon& w : m.weapon) {
        out.push_back(w.index);
    }
    return out;
}

// Returns "-" for an empty handle, for a destroyed object and for an object without a parent
// alike. An expected "-" says that the piece is not on a bone, not which of the three holds.
std::string ParentName(const engine::Handle<GameObject>& h) {
    const GameObject* g = h.get();
    return g && g->parent() ? g->parent()->name() : std::string("-");
}

// Looks at the object's own flag only; an inactive parent goes unnoticed. A missing object also
// counts as not shown, so a false result alone does not prove that the model exists.
bool Shown(const engine::Handle<GameObject>& h) {
    const GameObject* g = h.get();
    return g && g->active_self();
}

// ---- the weapon list ---------------------------------------------------------------

TEST(SoldierWeapons, TheListAndTheArmedWeaponFollowTheUnit) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> slots;  // helmet, body, boots, shield, one, two, horse[, extra]
        bool character;
        std::vector<int> list;
        int armed;  // catalogue item
    };
    // The list runs bare hands, weapon one, extra, weapon two, leaving out zeros: sword, bow and
    // extra axe give hands, sword, axe, bow. An ordinary soldier arms weapon two if he has one,
    // then weapon one, then his hands. A character on foot passes over the lance for the sword,
    // but takes the lance when the only other choice is his hands.
    const std::vector<Case> cases = {
        {"bare hands only", {{0}, {kCostume}, {0}, {0}, {0}, {0}, {0}}, false, {kHands}, kHands},
        {"empty slot lists count as nothing", {{}, {kCostume}, {}, {}, {}, {}, {}}, false, {kHands}, kHands},
        {"extra slot present", {{0}, {kCostume}, {0}, {0}, {kSword}, {kBow}, {0}, {kAxe}}, false,
         {kHands, kSword, kAxe, kBow}, kBow},
        {"extra slot present but 0", {{0}, {kCostume}, {0}, {0}, {kSword}, {kBow}, {0}, {0}}, false,
         {kHands, kSword, kBow}, kBow},
        {"no extra slot: weapon two", {{0}, {kCostume}, {0}, {0}, {kSword}, {kBow}, {0}}, false,
         {kHands, kSword, kBow}, kBow},
        {"weapon two 0: weapon one", {{0}, {kCostume}, {0}, {0}, {kSword}, {0}, {0}}, false, {kHands, kSword}, kSword},
        {"weapon one 0", {{0}, {kCostume}, {0}, {0}, {0}, {kBow}, {0}}, false, {kHands, kBow}, kBow},
        {"an eighth slot of a short record is ignored", {{0}, {kCostume}, {0}, {0}, {kSword}, {0}}, false,
         {kHands, kSword}, kSword},
        {"a character on foot takes his first close weapon", {{0}, {kCostume}, {0}, {0}, {kSword}, {0}, {0}, {kLance}},
         true, {kHands, kSword, kLance}, kSword},
        {"a character without close or ranged weapons takes any but the hands",
         {{0}, {kCostume}, {0}, {0}, {kLance}, {0}, {0}}, true, {kHands, kLance}, kLance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armoury a;
        sc_man& m = a.Man(a.Unit(c.slots, c.character));
        EXPECT_EQ(Items(m), c.list);
        // The armed weapon is held in three forms that must agree: the catalogue number, a copy of
        // the entry, and its position in the list. With sword, axe and bow the catalogue number is
        // 60 while the position is 3.
        EXPECT_EQ(m.current_weapon_index, c.armed);
        EXPECT_EQ(m.current_weapon.index, c.armed);
        EXPECT_EQ(m.weapon[static_cast<std::size_t>(m.weapon_index)].index, c.armed);
    }
}

// A banner takes the place of weapon one and leaves the rest of the list alone. Which of the three
// banners it is follows from info[0] of the weapon replaced: 10 gives 817, 45 gives 818 and 70
// gives 819.
TEST(SoldierWeapons, OneBearerInFiveOfABanneredArmyCarriesTheBannerByStrengthAndKeepsWeaponTwo) {
    struct Case {
        int weapon_one, banner;
    };
    for (const Case& c : {Case{kSword, 817}, Case{kAxe, 818}, Case{kPolearm, 819}}) {
        SCOPED_TRACE(c.banner);
        // All sixty soldiers are made in one world with a fixed seed, so the draw differs from man
        // to man but the count repeats from run to run.
        Armoury a(7);
        int bearers = 0;
        constexpr int kSoldiers = 60;
        for (int i = 0; i < kSoldiers; ++i) {
            sc_man& m = a.Man(a.Unit({{0}, {kCostume}, {0}, {0}, {c.weapon_one}, {kBow}, {0}}), 0, 1);
            const std::vector<int> list = Items(m);
            // Compares the whole list, so a bearer must still have his bow. Everyone else must
            // match the plain list in the other branch, which leaves no third outcome.
            if (list == std::vector<int>{kHands, c.banner, kBow}) {
                ++bearers;
                const ClassWeapon& banner = m.weapon[1];
                ASSERT_TRUE(banner.weapon_object);
                // Rotating a vector avoids comparing quaternions, where two opposite values mean
                // the same turn. After 200 degrees about x the local up has a y of about -0.94, so
                // it points mostly downwards. A twist about the pole's own axis would not be
                // noticed here.
                const Vec3 up = banner.weapon_object->transform().local_rotation() * Vec3{0, 1, 0};
                EXPECT_LT(engine::distance(up, engine::euler(200, 0, 0) * Vec3{0, 1, 0}), 1e-3f) << "the pole leans";
                int cloths = 0;
                for (GameObject* f : banner.weapon_object->find_child("root")->children()) {
                    cloths += f->active_self();
                }
                EXPECT_EQ(cloths, 1) << "one of the three cloths flies";
            } else {
                EXPECT_EQ(list, (std::vector<int>{kHands, c.weapon_one, kBow}));
            }
        }
        // One in five of sixty is twelve on average. The accepted range, 7 to 29, is wide on
        // purpose: it tells a rare banner from none or from one for everybody without tying the
        // test to an exact draw.
        EXPECT_GT(bearers, kSoldiers / 10);
        EXPECT_LT(bearers, kSoldiers / 2);
    }
    // No banner without an army banner, for a character, or for an empty weapon one.
    Armoury a(7);
    // Forty tries each, because a single soldier without a banner proves little. At one in five, a
    // wrongly allowed banner would stay unseen in all forty with a chance of about 0.8 to the
    // 40th, roughly 1 in 7500.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Items(a.Man(a.Unit({{0}, {kCostume}, {0}, {0}, {kSword}, {kBow}, {0}}), 0, 0)),
                  (std::vector<int>{kHands, kSword, kBow}));
        EXPECT_EQ(Items(a.Man(a.Unit({{0}, {kCostume}, {0}, {0}, {kSword}, {kBow}, {0}}, true), 0, 1)),
                  (std::vector<int>{kHands, kSword, kBow}));
        EXPECT_EQ(Items(a.Man(a.Unit({{0}, {kCostume}, {0}, {0}, {0}, {kBow}, {0}}), 0, 1)),
                  (std::vector<int>{kHands, kBow}));
    }
}

// ---- arming and cycling --------------------------------------------------------------

TEST(SoldierWeapons, SelectionShowsTheArmedModelsAndCyclesUnlessSwingingOrGuarding) {
    Armoury a;
    sc_man& m = a.Man(a.Unit({{0}, {kCostume}, {0}, {kShield}, {kSword}, {kBow}, {0}}));
    ASSERT_EQ(Items(m), (std::vector<int>{kHands, kSword, kBow}));
    // These references point into the soldier's own list. They hold because selecting and cycling
    // do not add entries; anything that grew the list could leave them dangling.
    ClassWeapon& sword = m.weapon[1];
    ClassWeapon& bow = m.weapon[2];
    // Bow armed: its models shown, the sword carried at the hip, the shield slung.
    EXPECT_EQ(m.weapon_index, 2);
    EXPECT_TRUE(Shown(bow.weapon_object));
    EXPECT_EQ(ParentName(bow.weapon_object), "item");
    EXPECT_EQ(bow.objects.size(), 1u) << "the bow; the quiver is worn whatever is armed";
    GameObject* quiver = m.spine_2->find_child("quiver");
    ASSERT_NE(quiver, nullptr);
    EXPECT_FALSE(Shown(bow.temp_object)) << "the arrow in the hand waits for the draw";
    // Each weapon has two models, one for the hand and a carried one. Exactly one of the two is
    // expected to show for the sword: the carried one now, the one in the hand once it is armed.
    EXPECT_FALSE(Shown(sword.weapon_object));
    EXPECT_TRUE(Shown(sword.weapon_hide));
    EXPECT_FALSE(m.have_shield) << "a bow holds no shield";
    EXPECT_FALSE(Shown(m.shield));
    EXPECT_TRUE(Shown(m.shield_hide));
    EXPECT_EQ(m.weapon_skill, 60);

    // Position 2 is the last of three entries, so the next one is 0. The backward step further
    // down wraps the other way, from 0 to 2.
    m.NextWeapon(true);  // wraps to the bare hands
    EXPECT_EQ(m.weapon_index, 0);
    EXPECT_EQ(m.current_weapon_index, kHands);
    // Kind 0 has no skill set, so the value comes from strength instead. It is written against
    // m.power and not as a number, so it follows whatever strength the soldier worked out for
    // himself.
    EXPECT_EQ(m.weapon_skill, 3 * m.power) << "bare hands name no skill";
    EXPECT_TRUE(m.have_shield);
    EXPECT_TRUE(Shown(m.shield));
    EXPECT_FALSE(Shown(m.shield_hide));
    EXPECT_TRUE(quiver->active_self());
    m.NextWeapon(false);  // and back round to the last
    EXPECT_EQ(m.weapon_index, 2);
    m.NextWeapon(false);
    EXPECT_EQ(m.weapon_index, 1);
    EXPECT_TRUE(Shown(sword.weapon_object));
    EXPECT_FALSE(Shown(sword.weapon_hide));
    EXPECT_EQ(m.weapon_skill, 40);
    // The shared trigger reaches as far as the sword.
    sc_weapon_controller* trigger = sword.weapon_controller.get();
    // Checked before use because the lines below dereference it. The hands and the sword must
    // return the same pointer: one trigger is resized and moved for whichever close weapon is
    // armed, so its size is only right for the current one.
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger, m.weapon[0].weapon_controller.get()) << "one trigger for every blade";
    EXPECT_EQ(trigger->object().parent()->parent(), m.item_r.get()) << "under the right hand's item bone";
    // The x axis is used as the probe because the turn is about y; the up vector would come out
    // unchanged and prove nothing.
    const Vec3 turned = trigger->object().parent()->transform().local_rotation() * Vec3{1, 0, 0};
    EXPECT_LT(engine::distance(turned, engine::euler(0, -90, 0) * Vec3{1, 0, 0}), 1e-3f);
    // The length is the sword's reach in info[1] plus a margin: 1.2 + 0.1 = 1.3.
    EXPECT_FLOAT_EQ(trigger->transform().local_scale().z, 1.2f + 0.1f);
    EXPECT_FLOAT_EQ(trigger->transform().local_scale().x, 0.25f);
    EXPECT_EQ(trigger->object().layer(), 13) << "team 0's weapon layer";
    EXPECT_EQ(trigger->script_man.get(), &m);

    // Refused while swinging or guarding.
    m.kick_index = 2;
    // A kick_index other than 0 is enough to refuse cycling, even with the kick flag off. Each
    // blocking state is cleared before the next is set, so every refusal is seen to come from one
    // cause.
    m.NextWeapon(true);
    EXPECT_EQ(m.weapon_index, 1);
    m.kick_index = 0;
    m.kick = true;
    m.WeaponSelect(0, true, false);
    EXPECT_EQ(m.weapon_index, 1) << "mid-swing";
    // The third argument lifts the refusal for a swing. It is the only difference from the call
    // before, which left the sword armed.
    m.WeaponSelect(0, true, true);
    EXPECT_EQ(m.weapon_index, 0) << "a swing may be ignored";
    m.kick = false;
    m.doing_local = sc_man::EnumDoingLocal::take_object;
    m.WeaponSelect(2, true, false);
    EXPECT_EQ(m.weapon_index, 0) << "hands full";
    m.doing_local = sc_man::EnumDoingLocal::none;
    engine::clear_log();
    // Position 7 lies outside a list of three. The call must keep the armed weapon and write one
    // log line instead of reading past the end.
    m.WeaponSelect(7, true, false);
    EXPECT_EQ(m.weapon_index, 0);
    EXPECT_EQ(LogCount("sc_man.WeaponSelect"), 1);
    // Takes a catalogue number where WeaponSelect takes a position: item 60 is found at position
    // 2.
    m.WeaponSelectIndex(kBow);
    EXPECT_EQ(m.weapon_index, 2);
}

// ---- the body, helmet, head and fallbacks ---------------------------------------------------

TEST(SoldierDressing, FullCostumesAndHelmetsDecideWhatElseIsWorn) {
    struct Case {
        const char* name;
        int body, helmet;
        bool helmet_made, head, hair;
        int current_helmet, current_boot;
        float armour;
    };
    // The body gives 10 and empty boot slots still put on boots 101, worth 1, so the bare-headed
    // row makes 11. The open helmet's 5 raises it to 16, the closed one's 8 to 19. The full
    // costume counts its own 40 alone: the helmet in the record is neither made nor added, and
    // current_helmet and current_boot read 0.
    const std::vector<Case> cases = {
        {"no helmet: head and hair", kCostume, 0, false, true, true, 0, 101, 10 + 1},
        {"a helmet showing the face keeps the head, not the hair", kCostume, kHelmetOpen, true, true, false,
         kHelmetOpen, 101, 10 + 5 + 1},
        {"a closed helmet hides head and hair", kCostume, kHelmetClosed, true, false, false, kHelmetClosed, 101,
         10 + 8 + 1},
        {"a full costume wears nothing else", kFullCostume, kHelmetOpen, false, false, false, 0, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armoury a;
        sc_man& m = a.Man(a.Unit({{c.helmet}, {c.body}, {0}, {0}, {0}, {0}, {0}}));
        ASSERT_TRUE(m.transform_child);
        EXPECT_EQ(m.current_body, c.body);
        EXPECT_EQ(static_cast<bool>(m.c_helmet), c.helmet_made);
        EXPECT_EQ(static_cast<bool>(m.c_head), c.head);
        EXPECT_EQ(static_cast<bool>(m.c_hair), c.hair);
        const bool full = c.body == kFullCostume;
        EXPECT_EQ(ParentName(m.gauntle_l), full ? "-" : "hand.L");
        EXPECT_EQ(ParentName(m.gauntle_r), full ? "-" : "hand.R");
        // Tests the whole parent chain, since the originals lie under an inactive parent and a
        // copy still attached there would have its own flag on yet be invisible.
        EXPECT_EQ(m.gauntle_r && m.gauntle_r->active_in_hierarchy(), !full);
        EXPECT_EQ(m.current_helmet, c.current_helmet);
        EXPECT_EQ(m.current_boot, c.current_boot);
        EXPECT_EQ(static_cast<bool>(m.c_boot_l), c.current_boot != 0);
        EXPECT_FLOAT_EQ(m.armor, c.armour);
        EXPECT_EQ(ParentName(m.c_helmet), c.helmet_made ? "head" : "-");
        EXPECT_EQ(ParentName(m.c_boot_r), c.current_boot ? "calf.R" : "-");
        if (m.c_hair) {
            const engine::Renderer* r = m.c_hair->child(0)->get_component<engine::Renderer>();
            ASSERT_TRUE(r && !r->shared_materials.empty());
            EXPECT_FLOAT_EQ(r->shared_materials[0]->color.r, 0.3f) << "the soldiers' hair colour";
        }
    }
}

// Follows a character's six look values into the models. The beard needs a man and a helmet that
// leaves it visible, the hair needs a bare head, and the colours come from the players' table and
// not from the soldiers'.
TEST(SoldierDressing, ACharactersBeardAndColoursFollowHisLooksAndHelmet) {
    struct Case {
        const char* name;
        int man, helmet;
        bool beard_flag;  // the helmet leaves the beard visible
        bool beard, hair;
    };
    const std::vector<Case> cases = {
        {"bare-headed: beard and hair in their chosen colours", 0, 0, false, true, true},
        {"a helmet showing the beard", 0, kHelmetOpen, true, true, false},
        {"a helmet hiding the beard", 0, kHelmetOpen, false, false, false},
        {"women grow no beard", 1, 0, false, false, true},
    };
    const engine::Color colours[3] = {{0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.5f, 0.1f, 1}, {0.2f, 0.6f, 0.9f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armoury a;
        // Both beards start inactive, so the one found active was chosen by the soldier's code
        // from the look value.
        a.w->register_template("t/head_player", [](GameObject& g) {
            g.engine().create_object("root", &g);
            GameObject& beards = g.engine().create_object("beards", &g);
            for (int i = 0; i < 2; ++i) {
                GameObject& b = g.engine().create_object("beard_" + std::to_string(i), &beards);
                b.add_component<engine::MeshRenderer>();
                b.set_active(false);
            }
        });
        ResourcesTransforms heads;
        heads.path = {"t/head_player", "t/head_player"};
        ResourcesTransforms hair = a.info->res_hair[0];
        // The rows use 0 and 1 for man, so the tables for heads, hair and body types all get two
        // entries, here with equal contents.
        a.info->res_head_player = {heads, heads};
        a.info->res_hair_player = {hair, hair};
        a.info->body_type.resize(2, a.info->body_type[0]);
        a.info->color_player_hair.assign(std::begin(colours), std::end(colours));
        a.info->objects[kHelmetOpen].value = {true, c.beard_flag};
        ClassGlobalUnit u = a.Unit({{c.helmet}, {kCostume}, {0}, {0}, {0}, {0}, {0}}, true);
        u.man = c.man;
        u.body.assign(6, ClassInt{});
        // Beard values count from 1: the 2 here means child(1) of "beards". The two colour values
        // differ, 2 for hair and 1 for beard, so a swap of the two would be caught by the colour
        // checks.
        const int look[6] = {1, 1, 2, 0, 2, 1};  // head, hair, second beard, face, hair and beard colours
        for (int i = 0; i < 6; ++i) {
            u.body[static_cast<std::size_t>(i)].value = {look[i]};
        }
        sc_man& m = a.Man(u);
        ASSERT_TRUE(m.c_head);
        GameObject* beard = m.c_head->find_child("beards")->child(1);
        EXPECT_EQ(beard->active_self(), c.beard);
        EXPECT_FALSE(m.c_head->find_child("beards")->child(0)->active_self());
        EXPECT_EQ(static_cast<bool>(m.c_hair), c.hair);
        EXPECT_EQ(m.current_beard, 2);
        // Falls back to white when there is no renderer or material. White has 1 in every channel,
        // which none of the table colours has, so a missing material fails the comparison instead
        // of crashing.
        const auto colour = [](GameObject* g) {
            const engine::Renderer* r = g->get_component<engine::Renderer>();
            return r && !r->shared_materials.empty() ? r->shared_materials[0]->color : engine::Color::white();
        };
        if (c.beard) {
            EXPECT_FLOAT_EQ(colour(beard).r, colours[1].r) << "beard colour by index";
        }
        if (c.hair) {
            EXPECT_FLOAT_EQ(colour(m.c_hair->child(0)).b, colours[2].b) << "hair colour by index";
        }
        if (c.beard && c.helmet == 0) {
            // A new helmet rebuilds the head with the first colours of the tables.
            a.info->objects[kHelmetOpen].value = {true, true};
            // Only the first row gets here. Making the helmet replaces the head, so the beard has
            // to be looked up again; the earlier pointer belongs to the old head. The red value
            // expected is now 0.1, from entry 0, where the chosen colour had 0.9.
            m.CreateHelmet(kHelmetOpen);
            ASSERT_TRUE(m.c_head);
            GameObject* again = m.c_head->find_child("beards")->child(1);
            EXPECT_TRUE(again->active_self());
            EXPECT_FLOAT_EQ(colour(again).r, colours[0].r);
            EXPECT_FALSE(m.c_hair) << "no hair under a helmet";
        }
    }
}

// The entries of u.item follow the armour slots: 0 helmet, 1 body, 2 boots. A third of a piece's
// value remains at condition 0 and the rest grows with the condition. The body gives 10 / 3, cut
// to 3, the helmet 5.33, cut to 5, and the new boots their full 3, which makes 11.
TEST(SoldierDressing, AHerosArmourCountsTheWearOfWhatHeWears) {
    Armoury a;
    ClassGlobalUnit u = a.Unit({{kHelmetClosed}, {kCostume}, {kBoots}, {0}, {0}, {0}, {0}});
    u.hero = true;
    u.item[1].condition = 0;    // the body item worn out: a third of its 10, truncated
    u.item[0].condition = 50;   // the helmet half worn: 8/3 + (8 - 8/3) / 2
    u.item[2].condition = 100;  // the boots new
    sc_man& m = a.Man(u);
    EXPECT_FLOAT_EQ(m.armor, 3 + 5 + 3);
}

TEST(SoldierDressing, AMissingModelShowsItsKindsStandInWithOneLineNamingTheItem) {
    Armoury a;
    // Helmets made by Item() all share the name "item type 0". A name of its own lets the log
    // check prove that the line speaks of this item, quotes included.
    a.info->objects[kHelmetNoModel].name = "dented cap";
    engine::clear_log();
    sc_man& m = a.Man(a.Unit({{kHelmetNoModel}, {kCostumeNoModel}, {kBootsNoModel}, {kShieldNoModel}, {0}, {0}, {0}}));
    ASSERT_TRUE(m.transform_child);
    EXPECT_EQ(m.transform_child->name(), "body_stand_in");
    EXPECT_EQ(m.current_body, kCostumeNoModel) << "the item is still the one worn";
    ASSERT_TRUE(m.c_helmet);
    EXPECT_EQ(m.c_helmet->name(), "helmet_stand_in");
    EXPECT_EQ(LogCount("\"dented cap\""), 1);
    ASSERT_TRUE(m.c_boot_l && m.c_boot_r);
    EXPECT_EQ(m.c_boot_r->name(), "boot_stand_in");
    EXPECT_FALSE(m.shield) << "a shield has no stand-in";
    EXPECT_EQ(m.current_shield, kShieldNoModel);
    // The shield keeps its number and its 90 points of health although no model could be made, so
    // the state does not depend on the model.
    EXPECT_EQ(m.shield_health, 90);
    EXPECT_FLOAT_EQ(m.armor, 7 + 3 + 4);
}

TEST(SoldierDressing, BonesAreFoundByNameAndArrowsStickToTheNearest) {
    Armoury a;
    sc_man& m = a.Man(a.Unit({{0}, {kCostume}, {0}, {kShield}, {kSword}, {0}, {0}}));
    ASSERT_EQ(m.bone.size(), 14u);
    // The order matters as much as the names, since callers index this list. Both item bones are
    // expected under the plain name "item", although BuildBody makes them as item.L and item.R.
    // The hands stand before the items, so at equal distance the earlier entry has to win, as the
    // hand check below shows.
    const std::vector<std::string> names = {"abdomen", "spine",     "thorax",    "head",   "thigh.L",
                                            "thigh.R", "calf.L",    "calf.R",    "forearm.L", "forearm.R",
                                            "hand.L",  "hand.R",    "item",      "item"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(m.bone[i]) << i;
        EXPECT_EQ(m.bone[i]->name(), names[i]);
    }
    EXPECT_TRUE(m.point_0);
    EXPECT_EQ(ParentName(m.shield), "forearm.L");
    EXPECT_FALSE(m.shield_collider->enabled()) << "blocks only while guarding";
    EXPECT_EQ(m.shield_collider->object().layer(), 31);
    EXPECT_FLOAT_EQ(m.shield_hide->transform().local_position().z, 0.3f) << "hung by its own point";
    const Vec3 head = m.head->transform().position();
    EXPECT_EQ(m.FindNearBone(head + Vec3{0, 0.05f, 0}), m.head.get());
    // The distance limit is what gives null here. Without it some bone would always be nearest,
    // however far away the point is.
    EXPECT_EQ(m.FindNearBone(head + Vec3{0, 30, 0}), nullptr) << "farther than 10 from every bone";
    // Both item bones sit on their hands; at the hand itself the hand wins over its item.
    EXPECT_EQ(m.FindNearBone(m.hand_r->transform().position()), m.hand_r.get());
    m.ActivateGauntles(false);  // the first-person view hides them
    EXPECT_FALSE(m.gauntle_l->active_self());
    EXPECT_FALSE(m.gauntle_r->active_self());
    m.ActivateGauntles(true);
    EXPECT_TRUE(m.gauntle_l->active_self());
}

// Every soldier type of every clan, dressed on the forest field from the game's own
// catalogue: each piece on its bone, and no dressing line in the log.
TEST(SoldierDressing, EveryClansSoldiersWearTheirItemsOnTheRightBonesInTheForest) {
    battle_testing::ForestField field("dressed-forest");
    engine::Engine& e = *field.e;
    sc_game* game = field.game;
    sc_info* info = field.info;
    ASSERT_TRUE(game && info);
    int dressed = 0;
    for (std::size_t c = 0; c < info->clan.size(); ++c) {
        for (std::size_t t = 0; t < info->clan[c].units.size(); ++t) {
            const ClassGlobalUnit& unit = info->clan[c].units[t];
            SCOPED_TRACE(unit.name + " of clan " + std::to_string(c));
            engine::GameObject* made = e.instantiate(game->man_object, {0, 0, 0}, engine::kIdentity);
            ASSERT_NE(made, nullptr);
            sc_man& m = *made->get_component<sc_man>();
            m.unit = unit;
            // With an army banner set, any of these soldiers may also draw the banner in place of
            // weapon one, so the checks below go by the weapon actually armed and not by the
            // record.
            m.fight_unit.flag = 1;
            m.SetTeam(static_cast<int>(t % 2));
            // Cleared after the soldier has been created and put on a team, so only lines written
            // by CreateMan itself count against him.
            engine::clear_log();
            m.CreateMan();
            for (const std::string& line : engine::log_lines()) {
                // Lines about horses are let through; every other line written while dressing
                // fails the test, without stopping the loop, so one run reports all affected
                // soldiers.
                if (line.find("CreateHorse") == std::string::npos) {
                    ADD_FAILURE() << line;
                }
            }
            ASSERT_TRUE(m.transform_child);
            EXPECT_EQ(m.transform_child->parent(), made);
            // A full costume has no separate boots, gauntlets or helmet, so there is nothing to
            // look for on the bones.
            if (!m.full_costume) {
                EXPECT_EQ(ParentName(m.c_boot_l), "calf.L");
                EXPECT_EQ(ParentName(m.c_boot_r), "calf.R");
                EXPECT_EQ(ParentName(m.gauntle_l), "hand.L");
                EXPECT_EQ(ParentName(m.c_helmet), m.current_helmet > 0 ? "head" : "-");
            }
            if (m.current_shield > 0) {
                EXPECT_EQ(ParentName(m.shield), "forearm.L");
            }
            ASSERT_FALSE(m.weapon.empty());
            EXPECT_EQ(m.weapon[0].index, kHands);
            // Leaves out costumes that bring their own weapon and items without models, such as
            // the bare hands, for which no weapon object can be expected.
            if (!m.full_costume_weapon && !m.current_weapon.info.res_objects.path.empty()) {
                EXPECT_EQ(ParentName(m.current_weapon.weapon_object), "item");
                EXPECT_TRUE(Shown(m.current_weapon.weapon_object));
            }
            ++dressed;
            // Each soldier is removed and a frame is run before the next is made, so they do not
            // pile up at the one position where all are created.
            e.destroy(made);
            e.step_frames(1, 1.0f / 60);
        }
    }
    // Guards against passing on nothing: with an empty clan table the loops would not run and no
    // check would have failed.
    EXPECT_GT(dressed, 50);
}

// ---- a remote copy ---------------------------------------------------------------------------

TEST(SoldierCopy, StreamedIndicesRebuildTheSameModelsOnTheSameBones) {
    Armoury a(3, EnumGameMod::Change);
    const ClassGlobalUnit unit = a.Unit({{kHelmetOpen}, {kCostume}, {kBoots}, {kShield}, {kSword}, {kBow}, {0}});
    sc_man& owner = a.Man(unit, 1);
    owner.NextWeapon(false);  // the sword in hand
    // The copy gets an empty unit, is not the player's own and is not dressed. All it will ever
    // wear has to come from the streamed numbers.
    sc_man& copy = a.Man(ClassGlobalUnit{}, 1, 0, false, false);
    EXPECT_FALSE(copy.transform_child) << "no body until the first streamed index";
    // What the owner's stream delivers.
    copy.current_body = owner.current_body;
    // Assigning these fields by hand stands for the network. The copy notices a difference between
    // a current_ field and its old_ partner in its own frame step, so nothing happens until the
    // world is stepped.
    copy.current_helmet = owner.current_helmet;
    copy.current_boot = owner.current_boot;
    copy.current_head = owner.current_head;
    copy.current_hair = owner.current_hair;
    copy.current_shield = owner.current_shield;
    copy.current_weapon_index = owner.current_weapon_index;
    copy.current_shield_inarm = owner.current_shield_inarm;
    a.w.step(1);
    EXPECT_TRUE(copy.transform_child);
    EXPECT_FALSE(copy.weapon.size()) << "one rebuild a frame: the weapon comes later";
    a.w.step(6);

    // Turns each piece into text with its model, bone and visibility, so a mismatch prints as
    // readable lines. A piece that is missing on both sides compares equal as "none".
    const auto worn = [](const sc_man& m) {
        std::map<std::string, std::string> out;
        const auto add = [&out](const char* what, const engine::Handle<GameObject>& h) {
            out[what] = h ? h->name() + " on " + ParentName(h) + (h->active_self() ? "" : " (hidden)") : "none";
        };
        add("body", m.transform_child);
        add("helmet", m.c_helmet);
        add("boot l", m.c_boot_l);
        add("boot r", m.c_boot_r);
        add("head", m.c_head);
        add("shield", m.shield);
        add("in hand", m.current_weapon.weapon_object);
        return out;
    };
    EXPECT_EQ(worn(copy), worn(owner));
    EXPECT_EQ(copy.current_weapon_index, kSword);
    // The owner holds three weapons and has the sword at position 1, the copy holds one and has it
    // at 0. Positions therefore differ between the two, and only the catalogue number can be
    // streamed.
    EXPECT_EQ(Items(copy), (std::vector<int>{kSword})) << "a copy holds only the weapons it saw armed";
    // Equal values mean that the copy has caught up. If an old_ field stayed behind, the piece
    // would be rebuilt in later frames too.
    EXPECT_EQ(copy.current_body, copy.old_body);
    EXPECT_EQ(copy.current_weapon_index, copy.old_weapon_index);

    // The owner arms an item the copy does not hold: added at the end and armed.
    copy.current_weapon_index = kBow;
    copy.current_shield_inarm = true;
    a.w.step(1);
    EXPECT_EQ(Items(copy), (std::vector<int>{kSword, kBow}));
    EXPECT_EQ(copy.weapon_index, 1);
    // Guarding without a shield on the arm: the blade parries.
    copy.current_weapon_index = kSword;
    a.w.step(1);
    // The sword's kind allows a shield, so raising the guard switches on the shield's collider
    // while the blade's hit state stays off. The assertion makes sure that this branch is the one
    // being tested.
    ASSERT_TRUE(copy.have_shield);
    copy.shielding = true;
    a.w.step(1);
    EXPECT_TRUE(copy.shield_collider->enabled());
    EXPECT_FALSE(copy.kick_hit);
    // With a two-handed weapon the shield hangs on the back and the blade parries.
    copy.shielding = false;
    a.w.step(1);
    EXPECT_FALSE(copy.shield_collider->enabled());
    // The polearm is not in the copy's list yet, so it is added as the third entry. Its kind
    // forbids a shield, so the same guard flag now switches on the weapon's collider and kick_hit
    // and leaves the shield's collider off; lowering the guard must undo both.
    copy.current_weapon_index = kPolearm;
    a.w.step(1);
    ASSERT_EQ(copy.current_weapon.index, kPolearm);
    EXPECT_FALSE(copy.have_shield);
    copy.shielding = true;
    a.w.step(1);
    ASSERT_TRUE(copy.current_weapon.weapon_collider);
    EXPECT_TRUE(copy.current_weapon.weapon_collider->enabled());
    EXPECT_TRUE(copy.kick_hit);
    EXPECT_TRUE(copy.weapon_controller_enabled);
    EXPECT_FALSE(copy.shield_collider->enabled());
    copy.shielding = false;
    a.w.step(1);
    EXPECT_FALSE(copy.current_weapon.weapon_collider->enabled());
    EXPECT_FALSE(copy.kick_hit);

    // A new body takes every piece with it: all are made again on the new bones.
    copy.current_body = soldier_looks::kFallbackBody;
    // The body pointer is fetched only after these frames, because the body is replaced within
    // them. Everything hung on the old bones goes with it, so each piece is then checked to lie
    // under the new body.
    a.w.step(2);
    GameObject* body = copy.transform_child.get();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name(), "body_stand_in");
    for (const engine::Handle<GameObject>& piece :
         {copy.c_helmet, copy.c_boot_l, copy.c_boot_r, copy.c_head, copy.shield, copy.shield_hide}) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->is_child_of(*body));
    }
    int carried = 0;
    for (const ClassWeapon& w : copy.weapon) {
        ASSERT_TRUE(w.weapon_object) << w.index;
        EXPECT_TRUE(w.weapon_object->is_child_of(*body));
        carried += w.weapon_hide ? 1 : 0;
    }
    // Sword, bow and polearm use three different carrying points, so each gets a carried model of
    // its own.
    EXPECT_EQ(carried, 3) << "one carried copy for each carrying kind, made again";
    EXPECT_EQ(copy.current_weapon.index, kPolearm) << "the armed weapon stays armed";
    ASSERT_TRUE(copy.weapon_controller);
    EXPECT_TRUE(copy.weapon_controller->object().is_child_of(*body));
}

TEST(SoldierCopy, StreamedIndicesOutsideTheCatalogueShowFallbacksOnceAndAreNotRetried) {
    Armoury a(3, EnumGameMod::Change);
    sc_man& copy = a.Man(ClassGlobalUnit{}, 0, 0, false, false);
    copy.current_body = 5000;
    copy.current_helmet = -4;
    copy.current_boot = 123456;
    copy.current_shield = kCatalogueSize;
    copy.current_weapon_index = -1;
    engine::clear_log();
    // Pieces are rebuilt over several frames, so the log is read only after enough of them for
    // every bad index to have been handled.
    a.w.step(8);
    ASSERT_TRUE(copy.transform_child);
    EXPECT_EQ(copy.transform_child->name(), "body_stand_in");
    EXPECT_FALSE(copy.c_helmet);
    ASSERT_TRUE(copy.c_boot_l);
    EXPECT_EQ(copy.c_boot_l->name(), "boot_stand_in");
    EXPECT_FALSE(copy.shield);
    EXPECT_TRUE(copy.weapon.empty());
    for (const char* who : {"sc_man.CreateBody", "sc_man.CreateBoots", "sc_man.CreateShield", "sc_man.AddWeapon"}) {
        EXPECT_EQ(LogCount(who), 1) << who;
    }
    // Compares the total number of lines before and after thirty more frames, so a retry of any
    // piece would show, whatever its message says. The copy has to remember a bad index as dealt
    // with even though no item came of it.
    const std::size_t lines = engine::log_lines().size();
    a.w.step(30);
    EXPECT_EQ(engine::log_lines().size(), lines) << "nothing retried every frame";
}

}  // namespace
