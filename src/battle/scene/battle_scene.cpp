// Builder of the battle scenes.
#include "battle/scene/battle_scene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/sc_animation_clip.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "save/sc_info_simple.h"

namespace {

// Fills a battle scene whose file is already loaded with what it needs before its controller
// wakes. Registration gives the battle scenes one shared catalogue slot, which the first scene
// opened fills if it is empty, and the builder then works from that catalogue. Building follows a
// fixed order: language, profile, "Info", field dressing, camera arrow, and "Game" last. Objects
// that read data on waking are held inactive while they are filled, so that order must be kept
// when steps are added.
constexpr engine::Vec2 kGroundSize{400, 400};
constexpr float kBannerScale = 6;
constexpr engine::Color kGrass{0.32f, 0.45f, 0.22f, 1};
constexpr engine::Color kArrowGold{0.95f, 0.78f, 0.3f, 1};
constexpr engine::Vec3 kArrowPlace{0, 0.8f, 4};  // ahead of the view, over the soldier's head
constexpr engine::Vec3 kArrowSize{0.15f, 0.15f, 1.2f};

// The camera's arrow toward the enemy, hidden until the campaign battle aims it.
void GiveExitArrow(engine::Engine& engine) {
    sc_camera2* camera = engine.find_object_of_type<sc_camera2>(true);
    // An arrow the camera already holds is kept, so a second call adds nothing.
    if (!camera || camera->arrow) {
        return;
    }
    engine::GameObject* view = camera->camera_main_transform.get();
    // Without a view transform the arrow hangs from the camera's own object, at the same local
    // offset.
    engine::GameObject& holder = engine.create_object("ExitArrow", view ? view : &camera->object());
    holder.transform().set_local_position(kArrowPlace);
    holder.set_active(false);
    engine::GameObject& shape = engine.create_object("Mesh", &holder);
    engine::MeshRenderer& r = shape.add_component<engine::MeshRenderer>();
    r.mesh = engine::make_box(kArrowSize);
    auto gold = std::make_shared<engine::Material>();
    gold->color = kArrowGold;
    r.set_shared_material(gold);
    // The box has its own switch besides the holder's: both the holder and this renderer must be
    // on before the arrow shows.
    r.set_enabled(false);
    sc_exit_arrow& arrow = holder.add_component<sc_exit_arrow>();
    arrow.mesh = engine::handle_of(&r);
    camera->arrow = engine::handle_of(&arrow);
}

// The flat field of the first scene files: grass, and a banner at each flag point in
// its team's colour so the two sides' ends can be told apart. The grass covers the top
// of the ground's box, so a shore's ground ends at the water's edge.
void DressField(engine::Engine& engine, const Catalogue& data) {
    if (engine::GameObject* ground = engine.find("Ground").get()) {
        // A ground that brings its own renderer keeps its look; only a bare one gets grass.
        if (!ground->get_component<engine::MeshRenderer>()) {
            engine::MeshRenderer& r = ground->add_component<engine::MeshRenderer>();
            const engine::BoxCollider* box = ground->get_component<engine::BoxCollider>();
            r.mesh = engine::make_plane(box ? engine::Vec2{box->size().x, box->size().z} : kGroundSize);
            if (box) {
                // The collider's centre may lie off the object's origin, so the plane is shifted
                // to the box's top face. A centre of (0, -1, 0) with a height of 2 gives a shift
                // of zero; a centre of (5, 0, 0) with that height gives (5, 1, 0).
                const engine::Vec3 top = box->center() + engine::Vec3{0, box->size().y / 2, 0};
                for (engine::Vec3& p : r.mesh->positions) {
                    p += top;
                }
                r.mesh->mark_changed();
            }
            auto grass = std::make_shared<engine::Material>();
            grass->color = kGrass;
            r.set_shared_material(grass);
        }
    }
    for (std::size_t i = 0; i < data.battle.team_info.size(); ++i) {
        // The team's index picks both names: team 1 looks for "SpawnArea1/FlagPoint1". A team
        // whose point is absent goes without a banner.
        const std::string name = "SpawnArea" + std::to_string(i) + "/FlagPoint" + std::to_string(i);
        engine::GameObject* point = engine.find(name).get();
        if (point && !point->find_child("Banner")) {
            engine::GameObject& banner = engine.create_object("Banner", point);
            banner.transform().set_local_scale(engine::Vec3{kBannerScale});
            banner.add_component<engine::MeshRenderer>().mesh =
                engine::make_standin_icon(data.battle.team_info[i].all_mod.color);
        }
    }
}

// The soldiers' look tables go to "Info"; each gauntlet template is kept as an
// original under an inactive holder, which the soldiers copy onto their hands.
void GiveLooks(engine::Engine& engine, engine::GameObject& info_holder, sc_info& info, const ClassSoldierLooks& looks) {
    info.TakeLooks(looks);
    info.hand.clear();
    if (looks.hand.empty()) {
        return;
    }
    engine::GameObject& originals = engine.create_object("Gauntlets", &info_holder);
    originals.set_active(false);
    for (const std::string& path : looks.hand) {
        engine::GameObject* g = engine.instantiate(path, &originals);
        // A template that fails to load still takes its place as an empty handle, so later
        // gauntlets keep their index in the looks table.
        info.hand.push_back(g ? g->handle() : engine::Handle<engine::GameObject>{});
    }
}

// The baked clips of distant soldiers, one object each under an inactive holder of the
// controller, listed by clip number; a file named twice is read once.
void GiveBakedClips(engine::Engine& engine, engine::GameObject& game_holder, sc_game& game,
                    const std::vector<std::string>& paths) {
    game.animation_man_clip.clear();
    if (paths.empty()) {
        return;
    }
    engine::GameObject& holder = engine.create_object("AnimationClips", &game_holder);
    holder.set_active(false);
    std::map<std::string, engine::Handle<sc_animation_clip>> read;
    for (const std::string& path : paths) {
        if (path.empty()) {
            // An empty path holds its number with an empty handle. For the paths "a", "", "a",
            // clips 0 and 2 share one object and clip 1 is empty.
            game.animation_man_clip.emplace_back();
            continue;
        }
        // The entry goes in with an empty handle and is filled below; a repeated path finds it
        // already there and skips the reading.
        auto [it, fresh] = read.try_emplace(path);
        if (fresh) {
            engine::GameObject& o = engine.create_object(std::filesystem::path(path).stem().string(), &holder);
            sc_animation_clip& clip = o.add_component<sc_animation_clip>();
            engine::FieldReport report;
            // A failed reading is reported but the clip object stays listed, and repeats of its
            // path share it without another try.
            if (!engine::load_record_file(engine.content_path(path), clip, report)) {
                report.log_all();
            }
            it->second = engine::handle_of(&clip);
        }
        game.animation_man_clip.push_back(it->second);
    }
}

}  // namespace

bool LoadBattleSceneData(const std::filesystem::path& content_dir, Catalogue& data, engine::FieldReport& report) {
    return LoadCatalogue(content_dir / "catalogue", data, report);
}

void BuildBattleScene(engine::Engine& engine, const Catalogue& data) {
    const std::string scene = engine.scene_name();
    engine.create_object("Language").add_component<sc_language>();

    engine::GameObject& simple_holder = engine.create_object("InfoSimple");
    simple_holder.set_active(false);  // reads the profile with its catalogue in place
    simple_holder.add_component<sc_info_simple>().TakeCatalogue(data.menu);
    simple_holder.set_active(true);

    engine::GameObject& info_holder = engine.create_object("Info");
    // Waking comes after the catalogue, the clan flag, the pictures and the looks are all set,
    // since "Info" reads the slot's soldiers as it wakes.
    info_holder.set_active(false);
    sc_info& info = info_holder.add_component<sc_info>();
    info.TakeCatalogue(data.campaign);
    info.load_clan_units = true;  // the slot's soldiers of every clan, for the battle's units
    engine::Assets& assets = engine.service<engine::Assets>();
    for (const std::string& path : data.battle.sprite_bar) {
        engine::Handle<engine::SpriteAsset> s = assets.load<engine::SpriteAsset>(path);
        if (!s) {
            engine::log_once(scene + ": no loss picture \"" + path + "\"; the bars keep their colour");
        }
        // A missing picture is pushed as an empty handle too, keeping the list in step with the
        // catalogue's.
        info.sprite_bar.push_back(s);
    }
    GiveLooks(engine, info_holder, info, data.battle.looks);
    info_holder.set_active(true);

    DressField(engine, data);
    GiveExitArrow(engine);

    engine::GameObject* game_holder = engine.find_any("Game").get();
    sc_game* game = game_holder ? game_holder->get_component<sc_game>() : nullptr;
    if (!game) {
        engine::log(scene + ": the scene has no controller \"Game\"");
        return;
    }
    // The tables must be in place before the controller is activated at the end; anything new it
    // reads on waking belongs between these lines.
    game->team_info = data.battle.team_info;
    game->kick_type = data.battle.kick_type;
    game->anim_legasy = data.battle.anim_legasy;
    game->animation_man_setting = data.battle.animation_man_setting;
    GiveBakedClips(engine, *game_holder, *game, data.battle.animation_man_clip);
    game_holder->set_active(true);
}

// The outer pointer is what the builders share: when one fills the inner pointer, the others see
// the catalogue and skip reading it.
engine::Engine::SceneBuilder BattleSceneBuilder(std::shared_ptr<std::shared_ptr<const Catalogue>> cache) {
    return [cache](engine::Engine& e) {
        if (!*cache) {
            auto loaded = std::make_shared<Catalogue>();
            engine::FieldReport report;
            if (!LoadBattleSceneData(e.content_dir(), *loaded, report)) {
                engine::log(e.scene_name() + ": the catalogue could not be read completely");
            }
            // Stored even after an incomplete reading, so later loads build from the same data and
            // the files are not read again. From here on the catalogue is read-only.
            report.log_all();
            *cache = std::move(loaded);
        }
        BuildBattleScene(e, **cache);
    };
}

void RegisterBattleScenes(engine::Engine& engine, std::shared_ptr<const Catalogue> data) {
    // With no data given the slot starts out empty, which is what makes the first scene load read
    // the files.
    auto cache = std::make_shared<std::shared_ptr<const Catalogue>>(std::move(data));
    for (const char* name : kBattleScenes) {
        engine.register_scene(name, {"scenes/" + std::string(name) + ".json"}, BattleSceneBuilder(cache));
    }
}
