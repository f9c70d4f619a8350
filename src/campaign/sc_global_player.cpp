// The player's map control: taps into orders, the target marker, the money label
// and travel experience.
#include "campaign/sc_global_player.h"

#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/records.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"

// Reads at most one tap per frame and turns it into an order for the player's army. A tap has to
// pass the camera state and the panel test before Order casts a ray into the map; what lies near
// the hit decides between walking to the ground, going to one unit, or a window to choose among
// several. After that the marker is put on the army's target and travel time is counted toward a
// skill. Save stands apart from this loop and writes sample data.
ENGINE_COMPONENT(sc_global_player);

namespace {

constexpr int kHorseSlot = 6;
constexpr const char* kSampleFile = "Assets/Data/Save/sv_file.xml";

}  // namespace

void sc_global_player::methods(engine::Methods<sc_global_player>& m) {
    m.add("Load", &sc_global_player::Load);
    m.add("Save", &sc_global_player::Save);
}

sc_info* sc_global_player::Info() {
    return engine::Linked(engine(), script_info, "Info");
}

sc_global_game* sc_global_player::Game() {
    return engine::Linked(engine(), script_game, "GlobalGame");
}

// The controller's camera is preferred; otherwise the rig is looked for under _camera, which
// on_start finds by name if it was not set.
sc_global_camera* sc_global_player::CameraRig() {
    if (sc_global_game* game = Game(); game && game->script_camera) {
        return game->script_camera.get();
    }
    engine::GameObject* rig = _camera.get();
    return rig ? rig->get_component_in_children<sc_global_camera>() : nullptr;
}

const ClassGlobalUnit& sc_global_player::PlayerUnit() {
    // The live record: a horse bought after the army was bound must count.
    if (sc_info* info = Info(); info && !info->clan.empty() && !info->clan[0].units.empty()) {
        // Refers straight into the clan data, so use the result at once and do not keep it across
        // changes to units.
        return info->clan[0].units[0];
    }
    return player_unit;
}

void sc_global_player::on_start() {
    if (!_camera) {
        _camera = engine().find("Camera");
    }
}

void sc_global_player::on_update() {
    sc_global_game* game = Game();
    if (!game || game->pause || !player) {
        return;
    }
    if (engine::Text* label = text_money.get()) {
        if (sc_info* info = Info()) {
            label->text = std::to_string(info->money);
        }
    }
    const sc_global_camera* rig = CameraRig();
    // Taps count as orders while the camera is in condition None, or when there is no rig at all.
    if (!rig || rig->condition == EnumCameraCondition::None) {
        Touch();
        engine::Vec2 point{0, 0};
        if (ScreenPoint(point)) {
            if (!script_input) {
                script_input = game->script_global_input;
            }
            sc_global_input* panel = script_input.get();
            // CanPress is asked first, so a tap it rejects gives no order. When Order refuses the
            // hit, the marker and skill steps are left out for this frame.
            if ((!panel || panel->CanPress(point)) && !Order(point)) {
                return;
            }
        }
    }
    FollowTarget();
    MoveSkill();
}

void sc_global_player::Touch() {
    // Reset each frame so that one tap gives one order. ScreenPoint reads zero as no tap, and a
    // gesture with two fingers leaves it zero.
    touch_pos = {0, 0};
    const engine::Input& input = engine().service<engine::Input>();
    if (input.touch_count() == 1 && input.touches()[0].phase == engine::TouchPhase::Ended) {
        touch_pos = input.touches()[0].position;
    }
}

bool sc_global_player::ScreenPoint(engine::Vec2& point) {
    const sc_global_game* game = Game();
    const engine::Input& input = engine().service<engine::Input>();
    if (game && !game->mobile) {
        if (!input.mouse_pressed(engine::kMouseLeft)) {
            return false;
        }
        point = input.mouse_position();
        return true;
    }
    if (touch_pos == engine::Vec2{0, 0}) {
        return false;
    }
    point = touch_pos;
    return true;
}

// Returns false just for a hit that the nav_mesh test refuses; no camera, no physics or a ray into
// nothing gives true and the update goes on. The controller must exist, which on_update has
// checked.
bool sc_global_player::Order(engine::Vec2 point) {
    engine::Camera* camera = main_camera.get();
    if (!camera) {
        engine::log("sc_global_player: no map camera; the tap is ignored");
        return true;
    }
    sc_global_game* game = Game();
    engine::PhysicsWorld* physics = engine().find_service<engine::PhysicsWorld>();
    if (!physics) {
        return true;  // no colliders in the scene: nothing to hit
    }
    const engine::Ray ray = camera->screen_point_to_ray(point);
    engine::QueryOptions options;
    options.mask = static_cast<engine::LayerMask>(game->lm_global_unit);
    const std::optional<engine::RaycastHit> hit =
        physics->raycast(ray.origin, ray.direction, kRayLength, options);
    if (!hit) {
        return true;
    }
    // Comes before the marker and the army are touched, so a refused tap leaves the present order
    // standing.
    if (game->nav_mesh && (hit->tag == "map_collider" || hit->point.y > kMaxGroundHeight)) {
        return false;
    }
    if (engine::GameObject* marker = target.get()) {
        marker->set_active(false);
    }
    std::vector<engine::Handle<sc_global_unit>> near = FindNearUnit(hit->point);
    if (near.size() == 1) {
        if (sc_global_unit* army = script_unit.get()) {
            game->GoTo(*army, *near[0]);
        }
    } else if (near.size() > 1) {
        if (!script_windows) {
            script_windows = game->script_windows;
        }
        if (global_windows* windows = script_windows.get()) {
            // With several units in reach the army gets no new order here; the window receives the
            // candidates instead.
            windows->unit_0 = near;
            windows->ActivateWindow(true, Gwn(EnumGWN::many_units), true);
        }
    } else if (sc_global_move* move = script_move.get()) {
        move->Go(hit->point, nullptr);
    }
    TargetVisual(hit->point);
    return true;
}

// Leaves out the player's own army, hidden units and records without attack. The reach grows with
// a unit's scale, so larger ones are easier to tap, and one tap can match several.
std::vector<engine::Handle<sc_global_unit>> sc_global_player::FindNearUnit(engine::Vec3 position) {
    std::vector<engine::Handle<sc_global_unit>> found;
    sc_global_game* game = Game();
    if (!game) {
        return found;
    }
    const sc_global_unit* own = script_unit.get();
    for (const engine::Handle<sc_global_unit>& handle : game->unit) {
        sc_global_unit* map_unit = handle.get();
        if (!map_unit || map_unit == own || map_unit->hide) {
            continue;
        }
        const ClassGlobalMapUnit* record = map_unit->global_unit();
        if (!record || !record->attack) {
            continue;
        }
        if (engine::distance(map_unit->transform().position(), position) <
            static_cast<float>(record->scale) + kNearMargin) {
            found.push_back(handle);
        }
    }
    return found;
}

void sc_global_player::TargetVisual(engine::Vec3 position) {
    if (engine::GameObject* marker = target.get()) {
        marker->set_active(true);
        marker->transform().set_position(position + engine::Vec3(0, 1, 0));
        marker->transform().set_local_scale({2, 2, 2});
    }
}

// Overrides the spot set by TargetVisual while the army has an object as its target. After an
// order to plain ground target is empty and the marker stays where the tap fell.
void sc_global_player::FollowTarget() {
    const sc_global_move* move = script_move.get();
    engine::GameObject* marker = target.get();
    engine::GameObject* aim = move ? move->target.get() : nullptr;
    if (!marker || !aim) {
        return;
    }
    sc_global_unit* map_unit = move->script_target.get();
    if (!map_unit) {
        map_unit = aim->get_component<sc_global_unit>();
    }
    const ClassGlobalMapUnit* record = map_unit ? map_unit->global_unit() : nullptr;
    // With scale 10 the marker floats 2 above the object at size 15; without a record scale 1 is
    // used.
    const float s = record ? static_cast<float>(record->scale) : 1.0f;
    marker->transform().set_position(aim->transform().position() + engine::Vec3(0, s / 5, 0));
    marker->transform().set_local_scale(engine::Vec3(s, s, s) * 1.5f);
}

void sc_global_player::MoveSkill() {
    const sc_global_move* move = script_move.get();
    sc_global_game* game = Game();
    if (!move || !game || !move->move) {
        return;
    }
    // Time adds up while the army marches and is kept between marches, so short walks count
    // together.
    timer_move_skill += game->DeltaTime;
    if (timer_move_skill < kSkillSeconds) {
        return;
    }
    timer_move_skill = 0;
    EnumSkill skill = EnumSkill::Нет;
    // The icon at the end of the interval decides the skill for the whole of it. Camp earns
    // nothing, though the timer has already been reset.
    switch (move->icon_index) {
        case EnumGlobalMove::Water:
            skill = EnumSkill::Мореходство;
            break;
        case EnumGlobalMove::Ground:
            skill =
                PlayerUnit().GetItem(kHorseSlot).index != 0 ? EnumSkill::ВерховаяЕзда : EnumSkill::Атлетика;
            break;
        case EnumGlobalMove::Camp:
            return;
    }
    game->AddSkillExperience(skill, engine().random().range(5, 15), false);
}

void sc_global_player::Save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    // Fixed values for 600 units with 10 solder nodes each, 6000 in all; nothing is read from the
    // running game.
    for (int u = 0; u < 600; ++u) {
        pugi::xml_node unit = root.append_child(("unit_" + std::to_string(u)).c_str());
        unit.append_attribute("health") = 100;
        unit.append_attribute("defence") = 50;
        for (int s = 0; s < 10; ++s) {
            pugi::xml_node solder = unit.append_child(("solder_" + std::to_string(s)).c_str());
            solder.append_attribute("health") = 100;
            solder.append_attribute("defence") = 50;
        }
    }
    std::ostringstream text;
    doc.save(text);
    // Kept inside the app's data folder rather than a path of the build tree.
    if (!engine().data().write_text(kSampleFile, text.str())) {
        engine::log(std::string("sc_global_player.Save: could not write ") + kSampleFile);
    }
}
