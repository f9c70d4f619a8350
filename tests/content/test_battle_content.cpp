// The battle's own content: every model, template, clip and controller that the
// catalogue and the battle scenes name loads; every object a soldier, horse or
// engine draws has a model; the soldier's animator holds every parameter the
// soldier writes and its clips raise only the events the relay passes on; the
// layer table gives the pairs the battle relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_explosion.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "content/content_faults.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

// Checks the shipped content directory by building things from it in headless engines and looking
// at the results. The fixture loads the catalogue once, and the tests read that shared copy, each
// making its own engines, either bare ones for single templates or ones with a battle scene opened
// through OpenScene. Broad sweeps put their findings into a Faults object and assert at the end
// that its count is 0, so one run names many broken entries. ASSERT macros guard the places where
// a later line would use a missing object or index an empty list.
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;
// Relative to the content directory. It is joined to kContent when the JSON is read from disk, and
// passed as it stands when the controller is added to the animation system.
constexpr const char* kController = "animation/soldier.controller.json";

using content_checks::Faults;

// Engine settings shared by the whole suite: the real content directory to read from, a temporary
// directory as data directory, and a fixed seed, so that anything drawn from the engine's random
// numbers repeats between runs.
engine::EngineOptions ContentOptions(int seed = 5) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("battle-content");
    o.content_dir = kContent;
    o.seed = static_cast<std::uint64_t>(seed);
    return o;
}

// Builds `path` once and reports what it lacks: a template that is missing, draws
// an unknown stand-in, or logs while it is made.
void CheckTemplate(engine::Engine& e, const std::string& path, const std::string& where, Faults& f) {
    // Checked first, so that a missing template gives one clear fault and nothing is built.
    // `where` names the catalogue entry or scene field that asked for the path, which the path
    // alone would not tell.
    if (!e.has_template(path)) {
        f.Add(where + ": no template \"" + path + "\"");
        return;
    }
    // The log is emptied just before the build, so the lines read below belong to this template
    // and not to the one checked before it. Any line at all counts as a fault, even a harmless
    // note, so a template has to build in silence.
    engine::clear_log();
    engine::GameObject* made = e.instantiate(path, {0, 0, 0}, engine::kIdentity);
    if (!made) {
        f.Add(where + ": \"" + path + "\" builds nothing");
        return;
    }
    for (const std::string& line : engine::log_lines()) {
        f.Add(where + ": \"" + path + "\" logs: " + line);
    }
    // Removed at once, because a sweep builds many templates in one engine and the objects would
    // otherwise pile up in it.
    e.destroy_immediate(made);
}

// Holds the catalogue that the tests of this suite share. It is loaded once because the tests only
// read it; the pointer to const keeps one test from changing what the next one sees.
class BattleContent : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The engine here is a local that ends with this
    // function, while the catalogue lives on in data_. The outcome is stored and not asserted
    // here, so that a bad load fails in a test of its own, with the first issue as its message,
    // and the other tests still run.
    static void SetUpTestSuite() {
        auto data = std::make_shared<Catalogue>();
        engine::Engine e(ContentOptions());
        engine::FieldReport report;
        loaded_ = LoadCatalogue(kContent / "catalogue", *data, report);
        issues_ = report.issues();
        data_ = data;
    }
    // Static members live until the program ends, so the suite lets go of its catalogue by hand
    // once its last test has run.
    static void TearDownTestSuite() {
        data_.reset();
        sc_language::ForgetBuiltTables();
    }
    // Uses at(), so an index past the catalogue throws and fails the test with a message instead
    // of reading foreign memory. A negative index is covered too: -1 becomes a huge unsigned
    // number and is out of range.
    static const ClassObject& Object(int i) { return data_->campaign.objects.at(static_cast<std::size_t>(i)); }

    // A battle scene opened headless with the shared catalogue.
    std::unique_ptr<engine::Engine> OpenScene(const std::string& name) {
        // The scenes are registered with the shared catalogue before one is loaded by name, since
        // load_scene can find only what the engine knows. The load is checked with EXPECT because
        // ASSERT needs a function that returns void. Two frames are then run before the caller
        // looks at the scene.
        auto e = std::make_unique<engine::Engine>(ContentOptions());
        RegisterBattleScenes(*e, data_);
        EXPECT_TRUE(e->load_scene(name));
        e->step_frames(2, 1.0f / 60);
        return e;
    }

    static inline std::shared_ptr<const Catalogue> data_;
    static inline bool loaded_ = false;
    static inline std::vector<std::string> issues_;
};

TEST_F(BattleContent, TheCatalogueLoadsCleanly) {
    EXPECT_TRUE(loaded_) << (issues_.empty() ? "" : issues_.front());
}

// Helmets, bodies, boots, shields, weapons, bows, horses and engines: each names
// its models, and each model builds.
TEST_F(BattleContent, EveryObjectTheBattleDrawsNamesModelsThatBuild) {
    engine::Engine e(ContentOptions());
    Faults f;
    // Paths already built. Many objects may share a model, and insert() reports true just for the
    // first of them, so each path is built once and its faults carry the name of the first object
    // that uses it.
    std::set<std::string> built;
    const auto& objects = data_->campaign.objects;
    // Starts at 1, so entry 0 of the catalogue is not examined here.
    for (int i = 1; i < static_cast<int>(objects.size()); ++i) {
        const ClassObject& o = objects[static_cast<std::size_t>(i)];
        // Entries of type 4 with type2 0 are passed over, with the exception of object 1440, which
        // has to bring models for the hands and forearms.
        const bool hands = o.type == 4 && o.type2 == 0 && i != 1440;
        const bool drawn = (o.type >= 0 && o.type <= 6) || (o.type >= 8 && o.type <= 10);
        if (!drawn || hands) {
            continue;
        }
        // The least number of models an object must name. An object of type 2 with a single path
        // gives the fault "1 models of 2". Extra paths are allowed, and the loop below builds them
        // as well.
        std::size_t need = 1;
        if (o.type == 2) {
            need = 2;  // left and right boot
        } else if (o.type == 5) {
            need = 3;  // weapon, quiver, the missile in the hand
        } else if (i == 1440) {
            need = 4;  // both hands and forearms
        }
        const std::string w = "object " + std::to_string(i) + " (" + o.name + ")";
        f.Check(o.res_objects.path.size() >= need,
                w + ": " + std::to_string(o.res_objects.path.size()) + " models of " + std::to_string(need));
        for (const std::string& path : o.res_objects.path) {
            if (built.insert(path).second) {
                CheckTemplate(e, path, w, f);
            }
        }
    }
    // These three entries are looked up by number, so moving them within the catalogue breaks this
    // check. They are tested for naming a model at all; whether it builds is left to the sweep
    // above.
    for (int fallback : {379, 968, 869}) {
        f.Check(!Object(fallback).res_objects.path.empty(), "fallback " + std::to_string(fallback) + " has no model");
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

// The look tables cover every body kind, name models that build, and give the
// defaults units fall back to (head and hair 1); hair is painted through its first child.
TEST_F(BattleContent, TheLookTablesCoverEveryBodyKindWithModelsThatBuild) {
    engine::Engine e(ContentOptions());
    Faults f;
    const ClassSoldierLooks& looks = data_->battle.looks;
    const std::size_t kinds = data_->campaign.body_type.size();
    std::set<std::string> built;
    // Checks one look table. It must have at least one row per body kind, and each row at least
    // two paths, because the default is entry 1 and so a row with entry 0 alone has no default.
    // Every path in the table is built, not just the defaults, and `built` is shared by the four
    // tables, so a model used in two of them is checked once.
    const auto table = [&](const std::vector<ResourcesTransforms>& by_kind, const char* name) {
        f.Check(by_kind.size() >= kinds, std::string(name) + ": " + std::to_string(by_kind.size()) + " body kinds");
        for (const ResourcesTransforms& t : by_kind) {
            f.Check(t.path.size() >= 2, std::string(name) + ": no entry 1");
            for (const std::string& path : t.path) {
                if (built.insert(path).second) {
                    CheckTemplate(e, path, name, f);
                }
            }
        }
    };
    table(looks.res_head, "res_head");
    table(looks.res_head_player, "res_head_player");
    table(looks.res_hair, "res_hair");
    table(looks.res_hair_player, "res_hair_player");
    f.Check(looks.res_tex_face.size() >= kinds, "res_tex_face: " + std::to_string(looks.res_tex_face.size()) + " body kinds");
    // Taken by value, because the catalogue is const and LoadAsync is called on the copy. The
    // result is turned into a bool: a picture that gives nothing is reported with its path.
    for (ResourcesTextures faces : looks.res_tex_face) {
        for (int i = 0; i < static_cast<int>(faces.path.size()); ++i) {
            f.Check(static_cast<bool>(faces.LoadAsync(i)), "face picture " + faces.path[static_cast<std::size_t>(i)]);
        }
    }
    f.Check(!looks.color_hair.empty() && !looks.color_player_hair.empty(), "hair colours");
    f.Check(looks.hand.size() == 2, "left and right gauntlets");
    for (const std::string& path : looks.hand) {
        CheckTemplate(e, path, "hand", f);
    }
    engine::GameObject* hair = e.instantiate(looks.res_hair[0].path[1], {0, 0, 0}, engine::kIdentity);
    // The order matters: the hair must exist before its child is asked for, and the child before
    // its renderer. A break at any step gives the same single fault and no crash.
    f.Check(hair && hair->child(0) && hair->child(0)->get_component<engine::Renderer>(), "hair 1 has a painted child");
    EXPECT_EQ(f.count(), 0) << f.text();
}

// Everything each battle scene's controller names: soldier, horse, weapon trigger,
// carrying points, projectiles, explosions, defence engines, mode objects.
TEST_F(BattleContent, EveryTemplateTheBattleScenesNameBuilds) {
    for (const char* name : kBattleScenes) {
        SCOPED_TRACE(name);
        auto e = OpenScene(name);
        const sc_game* game = e->find("Game")->get_component<sc_game>();
        ASSERT_NE(game, nullptr);
        // A new collector for each scene, asserted at the end of the loop body, so the faults of
        // one scene are printed under that scene's name and the next scene is still examined.
        Faults f;
        // Pairs of label and path, gathered first and built in one loop below. A path that occurs
        // twice is built twice, so that both fields which name it are reported.
        std::vector<std::pair<std::string, std::string>> named = {
            {"man_object", game->man_object},
            {"horse_object", game->horse_object},
            {"weapon_controller", game->weapon_controller},
            {"res_object.flag", game->res_object.flag},
            {"res_object.flag_base", game->res_object.flag_base},
            {"res_object.bomb", game->res_object.bomb}};
        // Slot 0 stands for no kind and is skipped. The size of 8 demanded further down therefore
        // means seven templates, at 1 to 7. The siege_defence loop below leaves out its slot 0 in
        // the same way.
        for (std::size_t k = 1; k < game->weapon_point.size(); ++k) {
            named.emplace_back("weapon_point[" + std::to_string(k) + "]", game->weapon_point[k]);
        }
        for (const std::string& p : game->res_projectile.path) {
            named.emplace_back("res_projectile", p);
        }
        for (const std::string& p : game->explosion) {
            named.emplace_back("explosion", p);
        }
        for (std::size_t k = 1; k < game->siege_defence.size(); ++k) {
            named.emplace_back("siege_defence[" + std::to_string(k) + "]", game->siege_defence[k].name);
        }
        for (const ClassTakeObject& t : game->take_object) {
            // An entry without a normal_object is passed over as a whole. Once an entry has one,
            // its take_object must build too, so filling in just the first of the two is a fault.
            if (!t.normal_object.empty()) {
                named.emplace_back("take_object " + t.name, t.normal_object);
                named.emplace_back("take_object " + t.name, t.take_object);
            }
        }
        for (const auto& [where, path] : named) {
            CheckTemplate(*e, path, where, f);
        }
        // Slot 7 slings the shield; the pools cover every projectile kind (EnumProjectile 0..7).
        f.Check(game->weapon_point.size() == 8, "weapon_point: one template per weapon-point kind 1..7");
        f.Check(game->res_projectile.path.size() == 8 && game->projectile.size() == 8,
                "projectiles: one template and pool per kind");
        // The size is tested first, so entry 4 is read only when it exists.
        f.Check(game->take_object.size() == 5 && game->take_object[4].name == "bomb",
                "take_object: the flags of teams 0..2 at 1..3 and the bomb at 4");
        f.Check(game->doing_man.size() == 14, "doing_man: one animator value per body activity");
        EXPECT_EQ(f.count(), 0) << f.text();
    }
}

// The templates carry the parts the soldier, horse, trigger and engines look for.
TEST_F(BattleContent, SpawnedTemplatesCarryThePartsTheirComponentsUse) {
    auto e = OpenScene("Fight_forest");
    const sc_game* game = e->find("Game")->get_component<sc_game>();

    // The spawned objects stay in this engine until the test ends. Each pointer is asserted before
    // use, while the single parts are checked with EXPECT, so one run can list several missing
    // parts of the same object.
    engine::GameObject* man = e->instantiate(game->man_object, {0, 0, 0}, engine::kIdentity);
    ASSERT_NE(man, nullptr);
    const sc_man* soldier = man->get_component<sc_man>();
    ASSERT_NE(soldier, nullptr);
    EXPECT_TRUE(soldier->optimize_grounded);
    EXPECT_TRUE(man->get_component<engine::Rigidbody>());
    EXPECT_TRUE(man->get_component<engine::CapsuleCollider>());
    EXPECT_TRUE(soldier->audio_source && soldier->audio_source_voice && soldier->audio_source_step);
    // Two separate sources are wanted. Had the template put one source into both fields, the check
    // above would still pass, as both would be set.
    EXPECT_NE(soldier->audio_source.get(), soldier->audio_source_voice.get());
    EXPECT_TRUE(soldier->text_name && soldier->text_name_fon);
    EXPECT_TRUE(soldier->aim_point_parent && soldier->aim_point && soldier->script_squad_gui);

    engine::GameObject* trigger = e->instantiate(game->weapon_controller, {0, 0, 0}, engine::kIdentity);
    ASSERT_NE(trigger, nullptr);
    ASSERT_FALSE(trigger->children().empty());
    // Safe to take after the assertion above that there are children. The position counts: a
    // template with the trigger as its second child fails here, even though it holds the right
    // component.
    engine::GameObject* first = trigger->children().front();
    EXPECT_TRUE(first->get_component<sc_weapon_controller>()) << "the trigger is the first child";
    const engine::Collider* blade = first->get_component<engine::BoxCollider>();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->is_trigger());

    engine::GameObject* horse = e->instantiate(game->horse_object, {0, 0, 0}, engine::kIdentity);
    ASSERT_NE(horse, nullptr);
    const sc_horse* mount = horse->get_component<sc_horse>();
    ASSERT_NE(mount, nullptr);
    ASSERT_TRUE(mount->collision_head && mount->collision && mount->bone);
    EXPECT_EQ(mount->collision_head->object().name(), "collider_head");

    // The engines of catalogue objects 84 to 87, 91 and 92 play the clips their drivers ask for.
    for (int index : {84, 85, 86, 87, 91, 92}) {
        SCOPED_TRACE(index);
        // Asserted because the next line reads path 0. Catalogue engines are built from their
        // first path.
        ASSERT_FALSE(Object(index).res_objects.path.empty());
        engine::GameObject* made = e->instantiate(Object(index).res_objects.path[0], {0, 0, 0}, engine::kIdentity);
        ASSERT_NE(made, nullptr);
        const sc_siege* siege = made->get_component<sc_siege>();
        ASSERT_NE(siege, nullptr);
        // Without this an engine with no crew places would pass unnoticed, as the loop below would
        // have nothing to check.
        EXPECT_FALSE(siege->place.empty());
        for (const auto& place : siege->place) {
            EXPECT_TRUE(place.point) << "every crew place has its point";
        }
        EXPECT_EQ(made->layer(), battle_layers::kEngine);
        engine::LegacyAnimation* clips = made->get_component<engine::LegacyAnimation>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : {"idle", "move", "load", "fire"}) {
            EXPECT_TRUE(clips->has_clip(clip)) << clip;
        }
        // Boarding, aim, sight, camera, the health bar and the debris they leave.
        EXPECT_TRUE(siege->find_point && siege->shot_point && siege->target_point && siege->see_point);
        EXPECT_TRUE(siege->camera_point && siege->health_parent && siege->health_mesh);
        EXPECT_TRUE(siege->health_mesh->get_component<engine::Renderer>()) << "the bar is drawn";
        // The field holds a template path and not an object, so it is looked up by name. The
        // debris itself is not built here.
        EXPECT_TRUE(e->has_template(siege->death_object)) << siege->death_object;
        EXPECT_GT(siege->health_max, 0);
        EXPECT_GT(siege->speed, 0) << "it drives itself";
    }
    // The castle's engines: a crewed ballista that turns on its stand, a castle tower
    // that shoots alone and keeps its side.
    engine::GameObject* ballista = e->instantiate("templates/battle/engines/siege_defence_ballista", {0, 0, 0},
                                                  engine::kIdentity);
    ASSERT_NE(ballista, nullptr);
    const sc_siege* b = ballista->get_component<sc_siege>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, sc_siege::EnumSiegeType::balista);
    EXPECT_TRUE(b->controlled && b->turret_horizontal && b->turret_vertical && b->shot_point);
    EXPECT_TRUE(b->shot_point->is_child_of(*b->turret_vertical)) << "the shot leaves the turning bow";
    engine::GameObject* tower = e->instantiate("templates/battle/engines/siege_defence_tower", {0, 0, 0},
                                               engine::kIdentity);
    ASSERT_NE(tower, nullptr);
    const sc_siege* t = tower->get_component<sc_siege>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, sc_siege::EnumSiegeType::tower);
    EXPECT_FALSE(t->takeover);
    // The reverse of the catalogue engines above: no crew places at all, yet still a point to
    // shoot from.
    EXPECT_TRUE(t->place.empty() && t->shot_point);
}

// The blasts of the bomb and the fire stones fade to nothing at their rim; their
// visible halves take themselves away.
TEST_F(BattleContent, BlastsFadeToTheirRimAndTheirEffectsClearAway) {
    auto e = OpenScene("Fight_forest");
    const sc_game* game = e->find("Game")->get_component<sc_game>();
    ASSERT_EQ(game->explosion.size(), 2u);
    for (const std::string& path : game->explosion) {
        SCOPED_TRACE(path);
        engine::GameObject* made = e->instantiate(path, {0, 0, 0}, engine::kIdentity);
        ASSERT_NE(made, nullptr);
        const sc_explosion* blast = made->get_component<sc_explosion>();
        ASSERT_NE(blast, nullptr);
        EXPECT_GT(blast->radius, 0);
        // Damage at the centre is the curve's value at 0 times the base damage, so a curve that
        // starts at 0 fails just as a base damage of 0 does. At 1, the rim, the curve must give
        // exactly 0; even a small remainder such as 0.01 fails the next check.
        EXPECT_GT(blast->curve_damage.evaluate(0) * static_cast<float>(blast->damage), 0);
        EXPECT_EQ(blast->curve_damage.evaluate(1), 0);
    }
    for (const std::string& path : game->res_explosion_effect.path) {
        SCOPED_TRACE(path);
        engine::GameObject* made = e->instantiate(path, {0, 0, 0}, engine::kIdentity);
        ASSERT_NE(made, nullptr);
        const sc_explosion_effect* effect = made->get_component<sc_explosion_effect>();
        ASSERT_NE(effect, nullptr);
        EXPECT_GT(effect->destroy_timer, 0);
        EXPECT_EQ(made->get_component<sc_explosion>(), nullptr) << "the effect hurts nobody";
    }
}

// Each weapon of the catalogue finds its attack kind; melee kinds have at least
// two directions besides the unused 0, and each direction's "kick" value and each
// draw value has a state in the soldier's animator.
TEST_F(BattleContent, AttackKindsCoverEveryWeaponAndReachTheAnimator) {
    const auto& kinds = data_->battle.kick_type;
    Faults f;
    const auto& objects = data_->campaign.objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ClassObject& o = objects[i];
        if (o.type != 4 && o.type != 5) {
            continue;
        }
        const std::string w = "object " + std::to_string(i) + " (" + o.name + ")";
        f.Index(w + ".type2", o.type2, static_cast<int>(kinds.size()));
        // Index() records a bad type2 but does not stop the loop, so the range is tested again
        // before it is used as an index. With 6 kinds, a type2 of 6 is reported above and skipped
        // here.
        if (o.type2 >= 0 && o.type2 < static_cast<int>(kinds.size())) {
            const bool ranged = kinds[static_cast<std::size_t>(o.type2)].type == EnumWeaponType::bow;
            // Comparing the two flags catches both mistakes: a type 5 object whose kind is not a
            // bow, and a type 4 object whose kind is one.
            f.Check(ranged == (o.type == 5), w + ": bows shoot and melee weapons strike");
        }
    }
    std::ifstream in(kContent / kController);
    // With exceptions switched off, a missing or malformed file gives a discarded value, which the
    // assertion below turns into a plain test failure.
    const auto controller = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(controller.is_discarded());
    // Values the any-state transitions of the action layers test.
    std::map<std::string, std::set<int>> entered;
    for (const auto& t : controller["layers"][1]["any_state"]) {
        for (const auto& c : t["conditions"]) {
            // Only an exact match shows that a given value has its own transition, so other modes
            // are left out. Thresholds are read as floats and cut to whole numbers to compare with
            // the catalogue: 3.0 becomes 3.
            if (c["mode"] == "equals") {
                entered[c["parameter"]].insert(static_cast<int>(c["threshold"].get<float>()));
            }
        }
    }
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const ClassKickType& kind = kinds[k];
        const std::string w = "kick_type[" + std::to_string(k) + "] (" + kind.name + ")";
        // The size includes the unused slot 0, so 3 for a sword kind means two real directions,
        // and 2 for any other kind means one.
        f.Check(kind.direction.size() >= (kind.type == EnumWeaponType::sword ? 3u : 2u),
                w + ": too few attack directions");
        for (int a : kind.attack_direction) {
            // The lower bound of 1 shuts out the unused slot. With three directions 1 and 2 pass,
            // while 0 and 3 are reported.
            f.Index(w + ".attack_direction", a, static_cast<int>(kind.direction.size()), 1);
        }
        for (EnumBone b : {kind.bone, kind.bone_object, kind.bone_quiver}) {
            f.Index(w + ".bone", static_cast<int>(b), 14);
        }
        for (std::size_t d = 1; d < kind.direction.size(); ++d) {
            const ClassKickDirection& dir = kind.direction[d];
            f.Check(entered["kick"].count(dir.animation) == 1,
                    w + ": no swing state for kick " + std::to_string(dir.animation));
            // The start must lie strictly between 0 and 1: 0.4 passes, 0 and 1 do not. The full
            // time has only to be above 0 and has no upper bound here.
            f.Check(dir.time_kick_start > 0 && dir.time_kick_start < 1 && dir.time_kick_full > 0,
                    w + ": timing outside the swing");
        }
        // A select_anim of 0 needs no draw state and is accepted without a look at the controller.
        f.Check(kind.select_anim == 0 || entered["select_weapon"].count(kind.select_anim) == 1,
                w + ": no draw state for select_weapon " + std::to_string(kind.select_anim));
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

// The parameters the soldier writes, with their kinds.
struct Parameter {
    const char* name;
    engine::AnimatorParameterType type;
};
constexpr engine::AnimatorParameterType kFloat = engine::AnimatorParameterType::Float;
constexpr engine::AnimatorParameterType kInt = engine::AnimatorParameterType::Int;
constexpr engine::AnimatorParameterType kBool = engine::AnimatorParameterType::Bool;
// Kept by hand, so a parameter newly written by the soldier is not covered until it gets a row
// here with its kind.
const Parameter kWritten[] = {
    {"shield", kBool}, {"fight", kBool}, {"have_shield", kBool}, {"have_projectile", kBool}, {"death", kBool},
    {"horse", kBool}, {"direction_fwd", kFloat}, {"direction_bwd", kFloat}, {"direction_defend_x", kFloat},
    {"direction_defend_y", kFloat}, {"speed", kFloat}, {"rotation_ver", kFloat}, {"rotation_hor", kFloat},
    {"direction_hit_x", kFloat}, {"direction_hit_y", kFloat}, {"param_speed", kFloat},
    {"param_one_handed", kFloat}, {"param_two_handed", kFloat}, {"param_polearm", kFloat},
    {"param_throwing", kFloat}, {"param_bow", kFloat}, {"param_crossbow", kFloat}, {"kick", kInt}, {"hit", kInt},
    {"doing", kInt}, {"doing_local", kInt}, {"doing_condition", kInt}, {"weapon", kInt}, {"weapon_type", kInt},
    {"select_weapon", kInt}, {"param_shield", kInt}};

// Joins three sides that must agree: the parameters listed above, the controller file with its
// clips, and the methods of the relay component. The controller is registered in a bare engine,
// while the layer numbers come from a real scene, because that is where they are set.
TEST_F(BattleContent, TheSoldierAnimatorHoldsWhatTheSoldierWritesAndRaisesOnlyRelayedEvents) {
    engine::Engine e(ContentOptions());
    engine::FieldReport report;
    std::ifstream in(kContent / kController);
    const auto data = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(data.is_discarded());
    auto controller = e.service<engine::AnimationSystem>().add_controller(kController, data, report);
    ASSERT_NE(controller, nullptr);
    // The message is evaluated only when the check fails, so front() is not called on the empty
    // list of a good report.
    EXPECT_TRUE(report.ok()) << report.issues().front();
    for (const Parameter& p : kWritten) {
        const int at = controller->find_parameter(p.name);
        // A negative result means the name is unknown. It has to stop the test, because the next
        // line uses the number as an index.
        ASSERT_GE(at, 0) << p.name;
        EXPECT_EQ(controller->parameters[static_cast<std::size_t>(at)].type, p.type) << p.name;
    }
    // The soldier weights the scene's base and kick layers.
    const ClassGameSettings settings = [&] {
        auto scene = OpenScene("Fight_forest");
        return scene->find("Game")->get_component<sc_game>()->settings;
    }();
    // Layers count from 0, so the larger of the two numbers must stay below the layer count. For
    // layers 0 and 1 the controller needs at least two.
    ASSERT_GT(static_cast<int>(controller->layers.size()), std::max(settings.animator_base_layer, settings.animator_kick_layer));

    // Every clip's bones are on the stand-in body, never the item bones the soldier renames.
    engine::GameObject* body = e.instantiate("templates/battle/models/body", {0, 0, 0}, engine::kIdentity);
    ASSERT_NE(body, nullptr);
    engine::SkeletonBinding skeleton;
    skeleton.reset(body);
    const engine::MethodTable& relay = engine::find_component_type("sc_animator")->methods;
    Faults f;
    std::set<std::string> raised;
    for (std::size_t l = 0; l < controller->layers.size(); ++l) {
        for (const auto& s : controller->layers[l].states) {
            const std::string w = controller->layers[l].name + "/" + s.name;
            // A state without a clip is accepted only under the name "empty". The loop then moves
            // on, as there are no tracks or events to read.
            if (!s.clip) {
                f.Check(s.name == "empty", w + ": no clip");
                continue;
            }
            for (const auto& track : s.clip->bones) {
                // rfind with position 0 looks at the start of the string alone, so this asks
                // whether the name begins with "item". The word later in a bone name does no harm.
                f.Check(track.bone.rfind("item", 0) != 0, w + ": keys the item bone " + track.bone);
                f.Check(skeleton.slot(track.bone) >= 0, w + ": keys a bone the body lacks: " + track.bone);
            }
            for (const auto& ev : s.clip->events) {
                f.Check(relay.find(ev.function) != nullptr, w + ": the relay has no " + ev.function);
                raised.insert(ev.function);
            }
            // Events fire from every layer whatever its weight: only the base layer raises them.
            f.Check(static_cast<int>(l) != settings.animator_kick_layer || s.clip->events.empty(),
                    w + ": the kick layer raises events the base layer raises too");
        }
    }
    EXPECT_EQ(f.count(), 0) << f.text();
    std::set<std::string> relayed;
    for (const auto& [name, method] : relay.all()) {
        if (name.rfind("Event", 0) != 0) {  // not the relay's own timed calls that lift a debounce
            relayed.insert(name);
        }
    }
    // Equality works both ways: an event without a relay method fails, and so does a relay method
    // that no clip raises. Adding either one means adding the other.
    EXPECT_EQ(raised, relayed) << "every event the relay passes on is raised by some clip";
}

// Horse models are taken from the first path of each type 6 object, and the set drops repeats. The
// assertion that the set is not empty keeps the test from passing with nothing checked. Bones are
// looked up by their full path below the root, so a bone moved to another parent fails even if its
// name stays.
TEST_F(BattleContent, HorsesPlayAClipForEveryAnimalAnimation) {
    engine::Engine e(ContentOptions());
    std::set<std::string> horses;
    for (const ClassObject& o : data_->campaign.objects) {
        if (o.type == 6 && !o.res_objects.path.empty()) {
            horses.insert(o.res_objects.path[0]);
        }
    }
    ASSERT_FALSE(horses.empty());
    for (const std::string& path : horses) {
        SCOPED_TRACE(path);
        engine::GameObject* horse = e.instantiate(path, {0, 0, 0}, engine::kIdentity);
        ASSERT_NE(horse, nullptr);
        for (const char* bone : {"abdomen/thorax/spine_2/spine_3/neck/neck2", "abdomen/saddle"}) {
            EXPECT_TRUE(horse->find_child(bone)) << bone;
        }
        auto* clips = horse->get_component<engine::LegacyAnimation>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : {"idle", "back", "left", "right", "forward_0", "forward_1", "forward_2",
                                 "back_left", "back_right", "forward_1_left", "forward_1_right",
                                 "forward_2_left", "forward_2_right", "death_0", "death_1"}) {
            EXPECT_TRUE(clips->has_clip(clip)) << clip;
        }
    }
}

// Pairs of the collision matrix that the soldiers, weapons, horses and shields rely on.
TEST_F(BattleContent, TheLayerTableGivesThePairsTheBattleAssumes) {
    using namespace battle_layers;
    auto e = OpenScene("Fight_forest");
    engine::PhysicsWorld& world = e->service<engine::PhysicsWorld>();
    struct Case {
        int a, b;
        bool collide;
        const char* why;
    };
    std::vector<Case> cases = {
        {kShield, kSoldier[0], false, "a shield meets only weapons"},
        {kShield, kTerrain, false, "a shield does not snag on the ground"},
        {kShield, kNoSide, false, "a shield does not push a horse"},
        {kSoldier[0], kSoldier[1], true, "soldiers push each other"},
        {kSoldier[0], kTerrain, true, "a soldier out of the ground-ray mode stands on the ground"},
        {kLocalPlayer, kSoldier[1], true, "the player pushes soldiers"},
        {kWeapon[0], kTerrain, false, "a swing is not stopped by the ground"},
        {kWeapon[0], kScenery, true, "a swing strikes a wall"},
        {kWeapon[0], kEngine, true, "a swing strikes an engine"},
    };
    // Adds nine cases for each of the three sides: five of its own and two for each of the two
    // enemies. With the nine fixed cases above that makes 36. Blades of two sides are asked for in
    // both orders, 0 with 1 and 1 with 0, so the table must give the same answer either way round.
    for (int t = 0; t < 3; ++t) {
        cases.push_back({kWeapon[t], kSoldier[t], false, "own weapons miss own soldiers"});
        cases.push_back({kWeapon[t], kWeapon[t], false, "own weapons do not meet"});
        cases.push_back({kWeapon[t], kShield, true, "weapons strike shields"});
        cases.push_back({kWeapon[t], kNoSide, true, "weapons strike riderless horses"});
        cases.push_back({kWeapon[t], kLocalPlayer, true, "the player's own team is switched off at run time"});
        for (int u = 0; u < 3; ++u) {
            if (u != t) {
                cases.push_back({kWeapon[t], kSoldier[u], true, "enemy weapons hit"});
                cases.push_back({kWeapon[t], kWeapon[u], true, "blades of two sides clash"});
            }
        }
    }
    for (const Case& c : cases) {
        EXPECT_EQ(world.layers_collide(c.a, c.b), c.collide) << c.a << " - " << c.b << ": " << c.why;
    }
    const sc_game* game = e->find("Game")->get_component<sc_game>();
    // Tests one bit of a layer mask. Layer 18 is bit 1 << 18, or 262144; any result other than 0
    // means the mask includes the layer.
    const auto has = [](int mask, int layer) { return (mask & (1 << layer)) != 0; };
    EXPECT_TRUE(has(game->layer_mask_static_default, kTerrain));
    EXPECT_FALSE(has(game->layer_mask_static_default, kSoldier[0])) << "ground rays skip soldiers";
    EXPECT_FALSE(has(game->layer_mask_static_default, kScenery)) << "ground rays skip walls";
    for (int layer : {kSoldier[0], kSoldier[1], kSoldier[2], kLocalPlayer, kShield, kNoSide, kEngine}) {
        EXPECT_TRUE(has(game->layer_mask_kick, layer)) << "missiles strike layer " << layer;
    }
    EXPECT_FALSE(has(game->layer_mask_unit, kShield)) << "a shield does not hide its bearer";
    EXPECT_TRUE(has(game->layer_mask_unit, kEngine) && has(game->layer_mask_unit, kSoldier[1]));
    EXPECT_EQ(HorseLayer(-1), kNoSide) << "a horse its rider left has no side";
    EXPECT_EQ(HorseLayer(2), kSoldier[2]) << "the third side's rider keeps his horse on his layer";
    // Written as plain numbers, unlike the checks above, so renumbering the layer constants fails
    // here even when the constants still agree with each other.
    EXPECT_EQ(SoldierLayer(2), 18);
    EXPECT_EQ(WeaponLayer(2), 19);

    // Every battle scene carries the same table.
    const auto table = [](engine::Engine& scene) {
        return scene.find_object_of_type<engine::PhysicsScene>()->settings.ignored_layer_pairs;
    };
    const auto forest = table(*e);
    for (const char* name : kBattleScenes) {
        auto other = OpenScene(name);
        EXPECT_EQ(table(*other), forest) << name;
    }
}

// A body whose animator names a controller that cannot be read, or a controller
// one of whose clips is missing: the object is built without it and stands still.
TEST_F(BattleContent, AModelWhoseAnimationFailsToLoadIsBuiltWithoutIt) {
    engine::Engine e(ContentOptions());
    e.register_template("test/broken_body",
                        nlohmann::json::parse(R"({"name": "body", "components": [
                            {"type": "StandinModel", "fields": {"kind": "soldier_body"}},
                            {"type": "Animator", "fields": {"controller": "animation/missing.controller.json"}}]})"));
    // Cleared before the build, so the message looked for below must come from this body or the
    // frames after it.
    engine::clear_log();
    engine::GameObject* body = e.instantiate("test/broken_body", {0, 0, 0}, engine::kIdentity);
    ASSERT_NE(body, nullptr);
    const char* kHand = "abdomen/spine/thorax/shoulder.R/upperarm.R/forearm.R/hand.R";
    ASSERT_TRUE(body->find_child(kHand));
    // The position is copied before any frame runs and serves as the rest pose for both halves of
    // the test. The later comparisons are exact, so the slightest movement of the hand fails them.
    const engine::Vec3 hand = body->find_child(kHand)->transform().position();
    e.step_frames(10, 1.0f / 60);
    EXPECT_TRUE(engine::log_contains("missing.controller"));
    EXPECT_EQ(body->find_child(kHand)->transform().position(), hand) << "no clip moves it";

    engine::FieldReport report;
    // The second case: the controller itself can be read, but its one clip is missing. The
    // controller is still returned with its state in place, and the state's clip is null.
    auto controller = e.service<engine::AnimationSystem>().add_controller(
        "test/one_missing.controller.json",
        nlohmann::json::parse(R"({"parameters": [], "layers": [{"name": "Base", "states": [
            {"name": "idle", "clip": "animation/soldier/missing.clip.json"}]}]})"),
        report);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->layers.size(), 1u);
    EXPECT_EQ(controller->layers[0].states[0].clip, nullptr);
    auto* animator = body->get_component<engine::Animator>();
    // Given to the same body, which has stood still so far, so the hand is compared with the
    // position taken at the start.
    animator->set_controller(controller);
    e.step_frames(10, 1.0f / 60);
    EXPECT_EQ(body->find_child(kHand)->transform().position(), hand);
}

}  // namespace
