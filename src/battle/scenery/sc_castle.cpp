/*
 * Dresses the castle once, when the object starts, and its defence towers a moment later. The
 * campaign's battle record supplies the material and roof kinds, the gate weapon and the banner;
 * where it is absent, the values already held by the component are used. CreateCastle has to run
 * first, because it brings type_castle to a usable length and stores the two material paths that
 * SetTowerMaterial later sends to the towers. Numbers outside their tables are logged, then
 * replaced by the first entry or, for the roof type, skipped.
 */
#include "battle/scenery/sc_castle.h"

#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/scenery.h"
#include "battle/siege/sc_siege.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"

ENGINE_COMPONENT(sc_castle);

namespace {

// Places in type_castle. CreateCastle makes sure all three exist before anything reads them.
constexpr std::size_t kWall = 0, kRoof = 1, kRoofType = 2;

// A missing renderer or material is skipped, so the mesh keeps the material it already has.
void Put(engine::Renderer* r, const engine::MaterialRef& m) {
    if (r && m) {
        r->set_shared_material(m);
    }
}

// The component of `object` registered under `name` that has `method`, if any: the
// castle reaches its engines' classes by name, as a timed call would.
bool Answers(const engine::GameObject& object, std::string_view name, std::string_view method) {
    const engine::ComponentType* type = engine::find_component_type(name);
    if (!type || !type->methods.find(method)) {
        return false;
    }
    for (engine::Component* c : object.get_components<engine::Component>()) {
        // from_component serves as the type test: a component that is not of the named class gives
        // null and the search goes on.
        if (type->from_component(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

sc_fight_info* sc_castle::Info() { return engine::Linked(engine(), script_fi, "FightInfo"); }

// Returns a kind that can index a table of _count entries: kind 5 with 4 entries is logged and
// becomes 0. The table must not be empty, since 0 would then be no valid index either;
// CreateCastle tests for that before each call.
int sc_castle::Kind(std::size_t _slot, std::size_t _count, const char* _what) {
    const int k = type_castle[_slot];
    if (k >= 0 && static_cast<std::size_t>(k) < _count) {
        return k;
    }
    engine::log_once(std::string("sc_castle: ") + _what + " " + std::to_string(k) + " is outside its " +
                     std::to_string(_count) + " entries; the first is used");
    return 0;
}

void sc_castle::CreateCastle() {
    sc_fight_info* info = Info();
    if (info && !info->type_castle.empty()) {
        type_castle = info->type_castle;
    } else if (info) {
        engine::log_once("sc_castle: the battle's record names no castle kinds; the scene's own are shown");
    }
    // Must come before the reads below, which index up to kRoofType. A record of {2} becomes {2,
    // 0, 0}: wall kind 2, roof material 0 and no roof.
    if (type_castle.size() < kRoofType + 1) {
        engine::log_once("sc_castle: the castle record has " + std::to_string(type_castle.size()) +
                         " kinds of 3; the missing ones read 0");
        type_castle.resize(kRoofType + 1, 0);
    }
    // An empty table gives an empty path. Both paths stay in members because the towers are
    // dressed from them after this call has ended.
    body_path_ = mat_body.empty() ? std::string() : mat_body[static_cast<std::size_t>(Kind(kWall, mat_body.size(), "wall material"))];
    roof_path_ = mat_roof.empty() ? std::string() : mat_roof[static_cast<std::size_t>(Kind(kRoof, mat_roof.size(), "roof material"))];
    material_body = scenery::LoadMaterial(body_path_);
    material_roof = scenery::LoadMaterial(roof_path_);
    Put(scenery::RendererOf(castle_mesh), material_body);
    const int roof_type = type_castle[kRoofType];
    // Roof type 0 leaves the variants as the scene has them. With type 2 of 4, variant 2 is
    // switched on and 0, 1 and 3 are switched off.
    if (roof_type != 0 && !roof.empty()) {
        if (roof_type > 0 && static_cast<std::size_t>(roof_type) < roof.size()) {
            for (std::size_t i = 0; i < roof.size(); ++i) {
                if (engine::GameObject* r = roof[i].get()) {
                    r->set_active(i == static_cast<std::size_t>(roof_type));
                }
            }
            // roof_mesh is a separate list and may be shorter than roof, so it gets its own bounds
            // check.
            if (static_cast<std::size_t>(roof_type) < roof_mesh.size()) {
                Put(scenery::RendererOf(roof_mesh[static_cast<std::size_t>(roof_type)]), material_roof);
            }
        } else {
            engine::log_once("sc_castle: roof type " + std::to_string(roof_type) + " is outside its " +
                             std::to_string(roof.size()) + " variants; no roof is added");
        }
    }
    for (const auto& r : body_meshes) {
        Put(scenery::RendererOf(r), material_body);
    }
    for (const auto& r : roof_meshes) {
        Put(scenery::RendererOf(r), material_roof);
    }
    engine::Renderer* banner = scenery::RendererOf(flag_mesh);
    sc_game* game = script_game.get();
    sc_info* catalogue = game ? engine::Linked(engine(), game->script_info, "Info") : nullptr;
    // The banner keeps its scene look unless the record, the banner's renderer and a catalogue
    // with at least one flag are all present.
    if (info && banner && catalogue && !catalogue->flag.empty()) {
        int flag = info->flag;
        if (flag < 0 || static_cast<std::size_t>(flag) >= catalogue->flag.size()) {
            engine::log_once("sc_castle: banner " + std::to_string(flag) + " is outside the catalogue's " +
                             std::to_string(catalogue->flag.size()) + "; the first is flown");
            flag = 0;
        }
        if (auto picture = catalogue->flag[static_cast<std::size_t>(flag)].res_image.LoadAsync()) {
            if (engine::MaterialRef m = scenery::OwnMaterial(banner)) {
                m->main_texture = picture->texture();
                m->color = engine::Color::white();
            }
        }
    }
}

void sc_castle::CreateTowers() {
    if (const sc_fight_info* info = Info()) {
        gate_weapon = info->gate_weapon;
    }
    engine::GameObject* cauldron = katel.get();
    if (!cauldron) {
        return;
    }
    cauldron->set_active(gate_weapon == 1);
    // The message goes out only when the cauldron carries an sc_katel that has the method. Without
    // an sc_fight the team sent is 0.
    if (gate_weapon == 1 && Answers(*cauldron, "sc_katel", "SetTeam")) {
        const sc_fight* fight = engine::Linked(engine(), script_fight, "Fight");
        const engine::Value team = fight ? fight->tactic_team : 0;
        cauldron->send_message("SetTeam", std::span<const engine::Value>(&team, 1));
    }
}

// Runs through the timed call set in on_start, which finds it by the name registered in methods().
// Defence slots without an engine, or whose engine is not an sc_tower, are passed over.
void sc_castle::SetTowerMaterial() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    // The towers take the castle's materials by path; roof type 0 hides their roofs.
    const engine::Value args[] = {type_castle[kRoofType], body_path_, roof_path_};
    for (const ClassGSSiegeDefence& slot : game->game_setting.siege_defence) {
        if (sc_siege* engine_ = slot.siege.get(); engine_ && Answers(engine_->object(), "sc_tower", "SetTowerMaterial")) {
            engine_->object().send_message("SetTowerMaterial", args);
        }
    }
}

void sc_castle::on_start() {
    CreateCastle();
    CreateTowers();
    // The delay lets the battle place its towers first; a slot still empty when the call runs is
    // not visited again from here.
    invoke("SetTowerMaterial", kTowerDressDelay);
}
