// The unit preview stage: dressing a unit by its lists (looks, helmets, costumes,
// weapons, the horse seat), the mannequin, switching layouts, banner and backdrops,
// the landscape backdrop's variants, turning by drag and hiding under the map's pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/soldier/sc_body_screen.h"
#include "battle/soldier/soldier_looks.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_touch_widgets.h"

namespace {

using engine::GameObject;
using testing_support::World;

// The values double as positions in the catalogue that Stage builds and as entries in a unit's
// slot lists. A new one must stay below kCatalogueSize and off the soldier_looks indices that
// Stage also fills, or one entry would overwrite another.
enum : int {
    kHelmetOpen = 10,     // face shows, no beard under it
    kHelmetClosed = 11,   // hides hair and face
    kHelmetBeard = 12,    // open, the beard shows under it
    kCostume = 20,
    kFullCostume = 21,    // its own hands, feet and head
    kNoArms = 22,         // carries nothing
    kShield = 40,
    kSword = 50,          // carried on point 1
    kSecondSword = 51,    // the same point
    kAxe = 52,            // point 3
    kBow = 60,            // point 5, quiver on the thorax
    kHorse = 70,          // a saddle bone
    kHorseNoSeat = 71,
    kCatalogueSize = 1000,
};

// A line counts once however often it holds the text. The log keeps what earlier steps wrote, so a
// test calls engine::clear_log just before the call whose lines it counts.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// The meaning of the flags in `value` depends on the type. For a helmet (type 0) they are "face
// shows" and "beard shows", so {true, false} is open without a beard; for body armour (type 1)
// they are "full costume" and "no arms". Left empty, the item has no flag set.
ClassObject Item(int type, int type2, std::vector<std::string> models, std::vector<bool> value = {}) {
    ClassObject o;
    o.name = "item " + std::to_string(type) + "/" + std::to_string(type2);
    o.type = type;
    o.type2 = type2;
    o.res_objects.path = std::move(models);
    o.value = std::move(value);
    return o;
}

// Builds one chain from abdomen through spine to thorax, hangs the head and both arms on the
// thorax and both legs on the abdomen. The names and the nesting are what bones are found by, so a
// renamed or moved bone changes what can be dressed.
void BuildBody(GameObject& root) {
    engine::Engine& e = root.engine();
    root.set_name("body");
    GameObject& abdomen = e.create_object("abdomen", &root);
    GameObject& spine = e.create_object("spine", &abdomen);
    GameObject& thorax = e.create_object("thorax", &spine);
    e.create_object("head", &thorax);
    for (const char* side : {"L", "R"}) {
        GameObject& shoulder = e.create_object(std::string("shoulder.") + side, &thorax);
        GameObject& upper = e.create_object(std::string("upperarm.") + side, &shoulder);
        GameObject& fore = e.create_object(std::string("forearm.") + side, &upper);
        GameObject& hand = e.create_object(std::string("hand.") + side, &fore);
        e.create_object(std::string("item.") + side, &hand);
        GameObject& thigh = e.create_object(std::string("thigh.") + side, &abdomen);
        e.create_object(std::string("calf.") + side, &thigh);
    }
}

// A leaf model named `name`, with one drawn part so a colour can be read back.
std::function<void(GameObject&)> Leaf(std::string name) {
    // The name is captured by value because the builder is stored as a template and runs long
    // after Leaf has returned; a reference to the parameter would dangle by then.
    return [name](GameObject& g) {
        g.set_name(name);
        g.engine().create_object("mesh", &g).add_component<engine::MeshRenderer>();
    };
}

// The stage as the scenes lay it out, on a small catalogue.
struct Stage {
    World w;
    // These three are plain pointers to components owned by the world's objects. The constructor
    // sets them once, and they hold no ownership, so they must not be used after the stage struct
    // is gone.
    sc_info* info = nullptr;
    sc_body_screen* stage = nullptr;
    gui_touch_area* drag = nullptr;

    // The order matters: templates are registered before anything is made from them, the catalogue
    // is filled before the stage refers to it, and Activate comes last, when the stands, layouts
    // and backdrops it needs are in place. The seed makes random choices repeatable from run to
    // run.
    explicit Stage(std::uint64_t seed = 1) : w(seed) {
        engine::Engine& e = *w;
        e.register_template("t/body", BuildBody);
        e.register_template("t/mannequin", [](GameObject& g) {
            BuildBody(g);
            // The name is set after BuildBody because BuildBody names its root "body". The preview
            // test tells the mannequin from a costume by this name alone, the two skeletons being
            // the same.
            g.set_name("mannequin");
        });
        for (const char* leaf : {"helmet", "boot", "sword", "axe", "bow", "quiver", "head", "gauntlet", "shield",
                                 "mannequin_head", "mannequin_hair", "mannequin_boot", "mannequin_hand", "hair"}) {
            e.register_template(std::string("t/") + leaf, Leaf(leaf));
        }
        // A player's head differs from the plain one in its inner parts: the skin lies under
        // "root" and two beards under "beards". Both beards start inactive, so finding one active
        // in a test proves that dressing switched it on.
        e.register_template("t/head_player", [](GameObject& g) {
            g.set_name("head_player");
            GameObject& root = g.engine().create_object("root", &g);
            g.engine().create_object("skin", &root).add_component<engine::MeshRenderer>();
            GameObject& beards = g.engine().create_object("beards", &g);
            for (int i = 0; i < 2; ++i) {
                GameObject& b = g.engine().create_object("beard_" + std::to_string(i), &beards);
                b.add_component<engine::MeshRenderer>();
                b.set_active(false);
            }
        });
        // The nesting abdomen/thorax/spine_2/bone is the path by which the seat test looks up the
        // saddle. The bone is lifted by 1.2 so that it does not coincide with the horse's root.
        e.register_template("t/horse", [](GameObject& g) {
            g.set_name("horse");
            GameObject& a = g.engine().create_object("abdomen", &g);
            GameObject& t = g.engine().create_object("thorax", &a);
            GameObject& s = g.engine().create_object("spine_2", &t);
            g.engine().create_object("bone", &s).transform().set_local_position({0, 1.2f, 0});
        });
        // Named "horse" like the other one but holding just a mesh, so the saddle path leads
        // nowhere and the rider has to be placed by the fallback.
        e.register_template("t/horse_no_seat", Leaf("horse"));
        // The holder starts without children, so a child count taken on it is the number of items
        // hung there.
        e.register_template("t/point", [](GameObject& g) { g.engine().create_object("holder", &g); });
        for (int k = 0; k < 3; ++k) {
            e.register_template("t/interior_" + std::to_string(k), Leaf("interior_" + std::to_string(k)));
        }

        GameObject& ih = e.create_object("Info");
        // Switched off before the component is added, so the catalogue never sits on an active
        // object while it is being filled.
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        auto& o = info->objects;
        // Sized once up front because the entries below are written by index. Indices that are not
        // assigned keep a default item.
        o.resize(kCatalogueSize);
        o[kHelmetOpen] = Item(0, 0, {"t/helmet"}, {true, false});
        o[kHelmetClosed] = Item(0, 0, {"t/helmet"}, {false, false});
        o[kHelmetBeard] = Item(0, 0, {"t/helmet"}, {true, true});
        // This entry, the fallback body and the default boots are reached through soldier_looks,
        // not through a unit's lists. The boots matter most here: the dressing cases name no boots
        // and still expect a pair.
        o[soldier_looks::kFallbackHelmet] = Item(0, 0, {"t/helmet"}, {true, true});
        o[kCostume] = Item(1, 0, {"t/body"});
        o[kFullCostume] = Item(1, 0, {"t/body"}, {true, false});
        o[kNoArms] = Item(1, 0, {"t/body"}, {false, true});
        o[soldier_looks::kFallbackBody] = Item(1, 0, {"t/body"});
        o[soldier_looks::kDefaultBoots] = Item(2, 0, {"t/boot", "t/boot"});
        o[kShield] = Item(3, 0, {"t/shield"});
        o[kSword] = Item(4, 1, {"t/sword"});
        o[kSecondSword] = Item(4, 1, {"t/sword"});
        o[kAxe] = Item(4, 3, {"t/axe"});
        o[kBow] = Item(5, 9, {"t/bow", "t/quiver"});
        o[kHorse] = Item(6, 0, {"t/horse"});
        o[kHorseNoSeat] = Item(6, 0, {"t/horse_no_seat"});
        info->body_type.resize(1);
        // The default body for a unit of kind 0. The last dressing case leaves the body slot empty
        // and is dressed only thanks to this entry.
        info->body_type[0].body = {kCostume};
        ResourcesTransforms heads, heads_player, hair;
        heads.path = {"t/head", "t/head"};
        heads_player.path = {"t/head_player", "t/head_player"};
        // Index 0 holds a head model on purpose of the lists: the default hair is index 1, so if
        // index 0 were taken the figure would have no child named "hair" and the dressing test
        // would fail.
        hair.path = {"t/head", "t/hair", "t/hair"};
        info->res_head = {heads};
        info->res_head_player = {heads_player};
        info->res_hair = info->res_hair_player = {hair};
        info->color_hair = {engine::Color{0.3f, 0.2f, 0.1f, 1}};
        info->color_player_hair = {engine::Color{0.1f, 0.1f, 0.1f, 1}, engine::Color{0.9f, 0.1f, 0.1f, 1}};
        // Hands are kept as live objects and not as template paths. They hang under an inactive
        // parent so that the originals themselves are not seen; entry 0 and entry 1 make the pair.
        GameObject& originals = e.create_object("Gauntlets", &ih);
        originals.set_active(false);
        for (int i = 0; i < 2; ++i) {
            info->hand.push_back(e.instantiate("t/gauntlet", &originals)->handle());
        }

        GameObject& so = e.create_object("BodyScreen");
        // The stage stays inactive while its handles are set, and the Activate call at the end of
        // this constructor switches it on.
        so.set_active(false);
        stage = &so.add_component<sc_body_screen>();
        stage->script_info = engine::handle_of(info);
        // Stand 0 is the leader's, 1 and 2 belong to the people beside him. There are three, so a
        // request for stand 5 is out of range.
        for (int i = 0; i < 3; ++i) {
            stage->create_point.push_back(e.create_object("Stand" + std::to_string(i), &so).handle());
        }
        stage->create_point_horse = e.create_object("HorseStand", &so).handle();
        stage->cameras = e.create_object("Cameras", &so).handle();
        stage->buttons = e.create_object("Buttons", &so).handle();
        stage->weapon_point = e.create_object("WeaponPoint", &so).handle();
        GameObject& flag = e.create_object("Flag", &so);
        // The renderer sits on the child in lower case, not on "Flag" itself. The banner test
        // reads the cloth's material from that child and the visibility from the parent.
        e.create_object("flag", &flag).add_component<engine::MeshRenderer>();
        stage->flag = flag.handle();
        GameObject& d = e.create_object("Drag", &so);
        drag = &d.add_component<gui_touch_area>();
        stage->touch_area = engine::handle_of(drag);
        // Nine entries give points 0 to 8. Point 0 is cleared because it carries nothing, yet it
        // keeps its place so that the other numbers stay equal to their index.
        stage->point_weapon.assign(9, "t/point");
        stage->point_weapon[0].clear();
        // Indexed by an item's type2, hence ten entries for the highest value, 9. For example the
        // bow is Item(5, 9, ...), so weapon_type[9] sends it to the bow point, which the weapon
        // test finds at point[5].
        stage->weapon_type.resize(10);
        stage->weapon_type[1].weapon_point = EnumWeaponPointType::sword;
        stage->weapon_type[3].weapon_point = EnumWeaponPointType::axe;
        stage->weapon_type[9].weapon_point = EnumWeaponPointType::bow;
        stage->weapon_type[9].type = EnumWeaponType::bow;
        stage->armour_preview.body.path = "t/mannequin";
        stage->armour_preview.head.path = "t/mannequin_head";
        stage->armour_preview.hair.path = "t/mannequin_hair";
        stage->armour_preview.boots.path = {"t/mannequin_boot", "t/mannequin_boot"};
        stage->armour_preview.hands.path = {"t/mannequin_hand", "t/mannequin_hand"};
        stage->res_interior.path = {"t/interior_0", "t/interior_1", "t/interior_2"};
        // The three layouts cover the combinations used: 0 has neither drag area nor buttons, 1
        // has both, 2 has buttons alone. Tests that need dragging therefore use layout 1, and a
        // change to layout 2 must disable the drag area.
        for (int i = 0; i < 3; ++i) {
            ClassBSgui layout;
            layout.gui = e.create_object("Layout" + std::to_string(i), &so).handle();
            layout.touch_area = i == 1;
            layout.buttons = i != 0;
            stage->gui.push_back(layout);
        }
        // After the on switch the arguments are layout, camera, banner and backdrop. Each Stage
        // therefore starts on layout 1 with no banner and with backdrop 0 already made.
        stage->Activate(true, 1, 0, 0, 0);
    }

    // The position in `slots` is the kind of equipment: 0 helmet, 1 body, 2 boots, 3 shield, 4
    // weapon, 5 bow, 6 horse, 7 second weapon. Trailing slots may be left out. `body` lists head,
    // hair and beard in that order, so {{0}, {1}, {2}} means head 0, hair 1, beard 2.
    ClassGlobalUnit Unit(std::vector<std::vector<int>> slots, std::vector<std::vector<int>> body = {},
                         bool character = false) {
        ClassGlobalUnit u;
        u.character = character;
        u.armor.assign(slots.size(), ClassInt{});
        for (std::size_t i = 0; i < slots.size(); ++i) {
            u.armor[i].value = slots[i];
        }
        u.body.assign(body.size(), ClassInt{});
        for (std::size_t i = 0; i < body.size(); ++i) {
            u.body[i].value = body[i];
        }
        return u;
    }

    // Fetched through the handle on each call because another CreateUnit or CreateUnitPreview puts
    // a different figure there; a pointer kept from before would name the old one. Null when there
    // is no figure.
    GameObject* Person() { return stage->unit.get(); }
    // False covers two situations, an unset bone and a bone without such a child. Nested parts are
    // found only when the name is a path, as find_child is used for the saddle.
    static bool Wears(const engine::Handle<GameObject>& bone, const char* name) {
        return bone && bone->find_child(name) != nullptr;
    }
};

TEST(BodyScreen, DressesByTheUnitsListsAndTheCostumeAndHelmetFlags) {
    // One row holds the unit's lists, then whether the helmet is to be shown, then the parts
    // expected on the figure. face_model is compared only where a face is expected, so rows
    // without one leave it empty.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> armor;
        std::vector<std::vector<int>> body;
        bool character;
        bool helmet_shown;
        // expected
        bool helmet, hair, face, beard, hands, boots;
        const char* face_model;
    };
    // The rows differ from the first one in as few inputs as possible. The two beard rows show the
    // rule: with an open helmet lacking the beard flag beard 1 is left off, while with the flag
    // beard 2 appears, and hair is hidden under either helmet.
    const std::vector<Case> cases = {
        {"empty body lists: head 0, hair 1, no beard", {{}, {kCostume}}, {}, false, true,
         false, true, true, false, true, true, "head"},
        {"a closed helmet hides hair and face", {{kHelmetClosed}, {kCostume}}, {}, false, true,
         true, false, false, false, true, true, ""},
        {"an open helmet shows the face, not the hair", {{kHelmetOpen}, {kCostume}}, {}, false, true,
         true, false, true, false, true, true, "head"},
        {"a helmet not shown leaves hair and face", {{kHelmetClosed}, {kCostume}}, {}, false, false,
         false, true, true, false, true, true, "head"},
        {"no beard under an open helmet without the beard flag", {{kHelmetOpen}, {kCostume}}, {{0}, {1}, {1}}, true,
         true, true, false, true, false, true, true, "head_player"},
        {"the beard under a helmet with the beard flag", {{kHelmetBeard}, {kCostume}}, {{0}, {1}, {2}}, true, true,
         true, false, true, true, true, true, "head_player"},
        {"a full costume wears nothing else", {{}, {kFullCostume}}, {}, false, true,
         false, false, false, false, false, false, ""},
        {"no body armour takes the kind's default", {{}, {}}, {}, false, true,
         false, true, true, false, true, true, "head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each row, so nothing worn in one row can satisfy or spoil the checks of
        // the next.
        Stage s;
        // The first three switches turn carried things on; then come one that stays false
        // throughout these tests, the horse, the helmet, whether the figures already present are
        // cleared, and the stand number.
        s.stage->CreateUnit(s.Unit(c.armor, c.body, c.character), true, true, true, false, false, c.helmet_shown,
                            true, 0);
        ASSERT_NE(s.Person(), nullptr);
        EXPECT_EQ(s.Person()->parent(), s.stage->create_point[0].get());
        EXPECT_EQ(Stage::Wears(s.stage->head, "helmet"), c.helmet);
        EXPECT_EQ(Stage::Wears(s.stage->head, "hair"), c.hair);
        // A plain unit gets "head" and a character "head_player", so either one counts as a face
        // here; the next check then pins down which of them the row expects.
        EXPECT_EQ(Stage::Wears(s.stage->head, "head") || Stage::Wears(s.stage->head, "head_player"), c.face);
        if (c.face) {
            EXPECT_TRUE(Stage::Wears(s.stage->head, c.face_model));
        }
        EXPECT_EQ(static_cast<bool>(s.stage->beard), c.beard);
        if (c.beard) {
            EXPECT_EQ(s.stage->beard->name(), "beard_1") << "beard b is child b - 1";
            EXPECT_TRUE(s.stage->beard->active_self());
        }
        EXPECT_EQ(Stage::Wears(s.stage->hand_l, "gauntlet") && Stage::Wears(s.stage->hand_r, "gauntlet"), c.hands);
        EXPECT_EQ(Stage::Wears(s.stage->foot_l, "boot") && Stage::Wears(s.stage->foot_r, "boot"), c.boots);
    }
}

TEST(BodyScreen, CarriesWeaponsOnFreePointsAndNothingWithoutArms) {
    {
        Stage s;  // a second weapon on the taken point is left out; the axe has its own
        s.stage->CreateUnit(s.Unit({{}, {kCostume}, {}, {kShield}, {kSword}, {kBow}, {}, {kSecondSword}}), true,
                            true, true, false, false, true, true, 0);
        // A fatal check, because the lines after it index up to point 7 and would read past a
        // shorter vector.
        ASSERT_EQ(s.stage->point.size(), 9u);
        // Both swords use the same model, so the name cannot show that the second was left out.
        // The count of one does.
        EXPECT_EQ(s.stage->point[1]->child_count(), 1);
        EXPECT_TRUE(Stage::Wears(s.stage->point[1], "sword"));
        EXPECT_TRUE(Stage::Wears(s.stage->point[5], "bow"));
        // The bow's second model is the quiver, which hangs on the back and not on the weapon
        // point; the order of the item's paths decides which is which.
        EXPECT_TRUE(Stage::Wears(s.stage->spine_2, "quiver"));
        EXPECT_TRUE(Stage::Wears(s.stage->point[7], "shield"));
    }
    {
        Stage s;
        s.stage->CreateUnit(s.Unit({{}, {kCostume}, {}, {}, {kSword}, {}, {}, {kAxe}}), true, true, true, false,
                            false, true, true, 0);
        EXPECT_TRUE(Stage::Wears(s.stage->point[1], "sword"));
        EXPECT_TRUE(Stage::Wears(s.stage->point[3], "axe"));
    }
    {
        Stage s;  // no arms: no shield, no weapons; and the window's switches
        s.stage->CreateUnit(s.Unit({{}, {kNoArms}, {}, {kShield}, {kSword}, {kBow}}), true, true, true, false,
                            false, true, true, 0);
        for (int p : {1, 5, 7}) {
            EXPECT_EQ(s.stage->point[static_cast<std::size_t>(p)]->child_count(), 0) << p;
        }
        // The same stage is dressed again, now in a costume that may carry arms but with the three
        // switches off. Empty points here come from the switches, whereas above they came from the
        // costume's flag.
        s.stage->CreateUnit(s.Unit({{}, {kCostume}, {}, {kShield}, {kSword}, {kBow}}), false, false, false, false,
                            false, true, true, 0);
        for (int p : {1, 5, 7}) {
            EXPECT_EQ(s.stage->point[static_cast<std::size_t>(p)]->child_count(), 0) << p;
        }
    }
}

TEST(BodyScreen, SeatsTheRiderOnTheHorseAndSidePeopleJoinTheLeader) {
    Stage s;
    s.stage->CreateUnit(s.Unit({{}, {kCostume}, {}, {}, {}, {}, {kHorse}}), true, true, true, false, true, true,
                        true, 0);
    ASSERT_TRUE(s.stage->horse);
    EXPECT_EQ(s.stage->horse->parent(), s.stage->create_point_horse.get());
    // Looked up in the made horse by the nesting of its template, so the rider's parent is
    // compared with the actual bone and not with a copy of its position.
    GameObject* seat = s.stage->horse->find_child("abdomen/thorax/spine_2/bone");
    EXPECT_EQ(s.Person()->parent(), seat);
    // The rider is turned by half a circle relative to the bone, and mounting lifts the cameras by
    // 0.5; the call on foot further down must bring them back to 0.
    EXPECT_NEAR(s.Person()->transform().local_euler_angles().y, 180, 0.01);
    EXPECT_NEAR(s.stage->cameras->transform().local_position().y, 0.5f, 1e-5);

    // Without a saddle bone the rider sits at the horse's back; without a horse, on foot.
    s.stage->CreateUnit(s.Unit({{}, {kCostume}, {}, {}, {}, {}, {kHorseNoSeat}}), true, true, true, false, true,
                        true, true, 0);
    EXPECT_EQ(s.Person()->parent(), s.stage->horse.get());
    EXPECT_NEAR(s.Person()->transform().local_position().y, 0.804f, 1e-5);
    // The unit still owns a horse here, but the horse switch is false. That alone has to remove
    // the old horse and set the cameras down again.
    s.stage->CreateUnit(s.Unit({{}, {kCostume}, {}, {}, {}, {}, {kHorse}}), true, true, true, false, false, true,
                        true, 0);
    EXPECT_FALSE(s.stage->horse);
    EXPECT_NEAR(s.stage->cameras->transform().local_position().y, 0, 1e-5);

    // Two more people beside the leader; the next leader clears them all.
    s.stage->CreateUnit(s.Unit({{}, {kCostume}}), true, true, true, false, false, true, false, 1);
    s.stage->CreateUnit(s.Unit({{}, {kCostume}}), true, true, true, false, false, true, false, 2);
    s.w.step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.stage->create_point[static_cast<std::size_t>(i)]->child_count(), 1) << i;
    }
    engine::clear_log();
    // An index past the three stands must lead to one log line and no crash; the log was cleared
    // just before so that the count belongs to this call.
    s.stage->CreateUnit(s.Unit({{}, {kCostume}}), true, true, true, false, false, true, false, 5);
    EXPECT_EQ(LogCount("no stand 5"), 1);
    s.stage->CreateUnit(s.Unit({{}, {kCostume}}), true, true, true, false, false, true, true, 0);
    s.w.step();
    EXPECT_EQ(s.stage->create_point[1]->child_count(), 0);
    EXPECT_EQ(s.stage->create_point[2]->child_count(), 0);
}

TEST(BodyScreen, TheMannequinWearsOnePieceAndOtherKindsShowItBare) {
    Stage s;
    // The preview takes a single catalogue item in place of a unit. Everything else on the figure
    // comes from the armour_preview paths set in Stage.
    s.stage->CreateUnitPreview(s.info->objects[kHelmetOpen]);
    ASSERT_NE(s.Person(), nullptr);
    EXPECT_EQ(s.Person()->name(), "mannequin");
    EXPECT_TRUE(Stage::Wears(s.stage->head, "mannequin_head")) << "an open helmet shows the head under it";
    EXPECT_TRUE(Stage::Wears(s.stage->head, "helmet"));
    EXPECT_TRUE(Stage::Wears(s.stage->hand_l, "mannequin_hand"));
    EXPECT_TRUE(Stage::Wears(s.stage->foot_r, "mannequin_boot"));

    s.stage->CreateUnitPreview(s.info->objects[kHelmetClosed]);
    // A frame passes before the checks for absence, so that what the previous preview wore has had
    // the chance to go.
    s.w.step();
    EXPECT_FALSE(Stage::Wears(s.stage->head, "mannequin_head"));
    EXPECT_FALSE(Stage::Wears(s.stage->head, "mannequin_hair"));

    // In a preview this costume keeps the mannequin's hair, although the same item worn by a unit
    // hides hair, face, hands and boots.
    s.stage->CreateUnitPreview(s.info->objects[kFullCostume]);
    EXPECT_EQ(s.Person()->name(), "body") << "body armour is the figure itself";
    EXPECT_TRUE(Stage::Wears(s.stage->head, "mannequin_hair"));

    engine::clear_log();
    // A sword is not a piece of clothing. The call must still produce a figure, put nothing on it
    // and report this once.
    s.stage->CreateUnitPreview(s.info->objects[kSword]);
    ASSERT_NE(s.Person(), nullptr);
    EXPECT_EQ(s.Person()->name(), "mannequin");
    EXPECT_TRUE(Stage::Wears(s.stage->head, "mannequin_hair"));
    EXPECT_FALSE(Stage::Wears(s.stage->head, "sword"));
    EXPECT_EQ(LogCount("is not worn; the mannequin is shown bare"), 1);
}

TEST(BodyScreen, ActivateSetsLayoutBannerAndBackdropAndSkipsMissingOnes) {
    Stage s;
    // Banner numbers index this list, with 0 meaning none. Three entries make 2 the last valid
    // banner; only that one is given an image.
    s.info->flag.resize(3);
    s.info->flag[2].res_image.path = "catalogue/assets/helmet";
    // A leftover drag from before the switch. Activate has to clear it, or the figure would turn
    // by it when the drag area is next used.
    s.drag->move_delta = {3, 0};
    s.stage->Activate(true, 2, 1, 0, 1);
    EXPECT_TRUE(s.stage->object().active_self());
    EXPECT_FALSE(s.stage->flag->active_self()) << "banner 0 is none";
    EXPECT_FALSE(s.stage->gui[1].gui->active_self());
    EXPECT_TRUE(s.stage->gui[2].gui->active_self());
    EXPECT_FALSE(s.drag->enabled());
    EXPECT_EQ(s.drag->move_delta.x, 0);
    EXPECT_EQ(s.stage->camera_index, 1);
    // The list of made backdrops reaches just to the highest index asked for: 0 from the
    // constructor and 1 from this call give a size of two, although three paths exist.
    ASSERT_EQ(s.stage->interior.size(), 2u);
    EXPECT_FALSE(s.stage->interior[0]->active_self());
    EXPECT_TRUE(s.stage->interior[1]->active_self());

    s.stage->Activate(true, 1, 0, 2, 2);
    EXPECT_TRUE(s.stage->flag->active_self());
    engine::Renderer* cloth = s.stage->flag->find_child("flag")->get_component<engine::Renderer>();
    ASSERT_TRUE(cloth->material());
    EXPECT_FALSE(cloth->material()->main_texture.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.stage->interior[static_cast<std::size_t>(i)]->active_self(), i == 2) << i;
    }
    // Kept to compare identity. Backdrop 1 was hidden in between, and showing it again has to
    // switch on this very object.
    GameObject* made = s.stage->interior[1].get();
    s.stage->Activate(true, 1, 0, 0, 1);
    EXPECT_EQ(s.stage->interior[1].get(), made) << "a backdrop is made once";

    engine::clear_log();
    // Layout, camera, banner and backdrop are all out of range in one call. Each of the three
    // logged ones must be reported on its own, so a bad layout may not stop the rest from being
    // handled.
    s.stage->Activate(true, 9, 7, 9, 9);  // nothing of these exists
    EXPECT_EQ(LogCount("no layout 9"), 1);
    EXPECT_EQ(LogCount("no camera point 7"), 1);
    EXPECT_EQ(LogCount("no backdrop 9"), 1);
    EXPECT_FALSE(s.stage->flag->active_self()) << "an unknown banner shows none";
    s.stage->Activate(false, 0, 0, 0, 0);
    EXPECT_FALSE(s.stage->object().active_self());
}

TEST(BodyScreen, DragTurnsTheStandAndButtonsChooseTheCamera) {
    Stage s;
    s.stage->CreateUnit(s.Unit({{}, {kCostume}}), true, true, true, false, false, true, true, 0);
    const float start = s.stage->angle;
    EXPECT_EQ(start, s.stage->angle_man);
    // A drag to the left of one unit a frame for one second: +50 degrees.
    for (int i = 0; i < 60; ++i) {
        // Set again before each step so that every frame sees the same drag. The turn is 50
        // degrees per unit and second: 60 frames of 1/60 s at one unit add up to 50, with a
        // leftward drag raising the angle.
        s.drag->move_delta = {-1, 0};
        s.w->step_frames(1, 1.0f / 60);
    }
    EXPECT_NEAR(s.stage->angle, start + 50, 0.05);
    EXPECT_NEAR(s.stage->create_point[0]->transform().local_euler_angles().y, start + 50, 0.05);
    // The horse's stand turns together with the leader's but stays 45 degrees ahead of it.
    EXPECT_NEAR(s.stage->create_point_horse->transform().local_euler_angles().y, start + 50 + 45, 0.05);

    GameObject& bo = s.w->create_object("B", s.stage->buttons.get());
    gui_button2& b0 = bo.add_component<gui_button2>();
    gui_button2& b1 = s.w->create_object("B1", s.stage->buttons.get()).add_component<gui_button2>();
    s.stage->button_camera = {engine::handle_of(&b0), engine::handle_of(&b1)};
    // Both are pressed in the same frame to settle the tie. The drag is set to zero so that this
    // frame changes the camera alone.
    b0.down_pressed = b1.down_pressed = true;
    s.drag->move_delta = {0, 0};
    s.w.step();
    EXPECT_EQ(s.stage->camera_index, 1) << "the later button wins";

    // The camera blends toward its point.
    GameObject& cam = s.w->create_object("Cam", &s.stage->object());
    GameObject& p0 = s.w->create_object("P0", s.stage->cameras.get());
    p0.transform().set_local_position({0, 2, -4});
    s.stage->camera_tr = cam.handle();
    s.stage->camera_point = {p0.handle()};
    // Index 1 is still set from the buttons, while camera_point has a single entry, so the index
    // must go back to 0 before the next frame.
    s.stage->camera_index = 0;
    // The camera approaches gradually, so the check waits 120 frames and accepts a thousandth of a
    // unit of remaining distance.
    s.w.step(120);
    EXPECT_NEAR(engine::distance(cam.transform().position(), p0.transform().position()), 0, 1e-3);
}

TEST(BodyScreen, TheLandscapeBackdropKeepsItsVariantUntilTheArmyMovedFar) {
    // The fixed seed matters here: a fresh draw among 40 variants could by chance repeat the old
    // one, which would break the check for a different variant. With a fixed seed the outcome does
    // not vary between runs.
    Stage s(8);
    for (int v = 0; v < 40; ++v) {
        s.w->register_template("t/land_" + std::to_string(v), Leaf("land_" + std::to_string(v)));
    }
    s.w->register_template("t/landscape", [](GameObject& g) {
        sc_bs_landscape_interior& l = g.add_component<sc_bs_landscape_interior>();
        ResourcesTransforms kind;
        for (int v = 0; v < 40; ++v) {
            kind.path.push_back("t/land_" + std::to_string(v));
        }
        l.res_lanscape = {kind};
    });
    // Appended behind the three plain backdrops, so its index is 3, the number passed to Activate
    // below.
    s.stage->res_interior.path.push_back("t/landscape");
    GameObject& go = s.w->create_object("GlobalGame");
    sc_global_game& game = go.add_component<sc_global_game>();
    GameObject& army = s.w->create_object("Army");
    sc_global_unit& unit = army.add_component<sc_global_unit>();
    game.script_unit = engine::handle_of(&unit);
    army.transform().set_position({100, 0, 100});

    s.stage->Activate(true, 1, 0, 0, 3);
    auto* land = s.stage->interior[3]->get_component<sc_bs_landscape_interior>();
    ASSERT_NE(land, nullptr);
    const int first = land->current_landscape;
    // Counts the variants that are visible now, not those that were made. Hidden ones may remain
    // as children, which is why the child count is checked separately.
    const auto shown = [&] {
        int n = 0;
        for (GameObject* c : s.stage->interior[3]->children()) {
            n += c->active_self();
        }
        return n;
    };
    EXPECT_EQ(shown(), 1);
    army.transform().set_position({110, 0, 110});  // 14 away: the same ground
    s.stage->Activate(true, 1, 0, 0, 3);
    EXPECT_EQ(land->current_landscape, first);
    EXPECT_EQ(s.stage->interior[3]->child_count(), 1) << "a variant shown again is not made again";
    // From the first place this is about 141 away, from the second about 127, so it counts as far
    // whichever of the two the distance is measured from. The step before was 14.1.
    army.transform().set_position({200, 0, 200});
    s.stage->Activate(true, 1, 0, 0, 3);
    EXPECT_NE(land->current_landscape, first) << "a far move draws the variant again";
    EXPECT_EQ(shown(), 1);
}

TEST(BodyScreen, TheMapsPauseHidesTheStageAndItShowsAgainAfter) {
    Stage s;
    GameObject& wo = s.w->create_object("GlobalWindows");
    global_windows& windows = wo.add_component<global_windows>();
    // The pause reaches the stage through a chain of handles, from the game to its windows and
    // from there to body_screen. Both links have to be set.
    windows.body_screen = engine::handle_of(s.stage);
    GameObject& go = s.w->create_object("GlobalGame");
    sc_global_game& game = go.add_component<sc_global_game>();
    game.script_windows = engine::handle_of(&windows);
    s.stage->Activate(true, 1, 0, 0, 2);
    game.Pause(true, 0);
    // Hiding also clears the stage's own activate flag. Ending the pause must restore the object
    // along with the backdrop chosen earlier, number 2.
    EXPECT_FALSE(s.stage->object().active_self());
    EXPECT_FALSE(s.stage->activate);
    game.Pause(false, 0);
    EXPECT_TRUE(s.stage->object().active_self());
    EXPECT_TRUE(s.stage->interior[2]->active_self());

    // A stage a window closed stays closed.
    s.stage->Activate(false, 0, 0, 0, 0);
    game.Pause(true, 0);
    game.Pause(false, 0);
    EXPECT_FALSE(s.stage->object().active_self());
}

}  // namespace
