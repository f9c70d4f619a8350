// The tactical squad map: opening and closing, the zoom, pan and target drag of its
// camera, and the strips through which the player makes and commands squads.
#include "battle/squad/sc_squad_controll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/squad/gui_list_squad_type.h"
#include "battle/squad/sc_squad_list.h"
#include "battle/squad/sc_squad_new.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/settings.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/widget_layout.h"

ENGINE_COMPONENT(sc_squad_controll);

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kRadToDeg = 57.2957795f;
constexpr int kFormations = 5;   // EnumSquadType random .. line_big
constexpr int kCommands = 5;     // attack, hold, advance, follow, go to a point
constexpr int kTargetKinds = 4;  // sc_siege::EnumTarget none, man, siege, gate
constexpr int kGoToPoint = 4;
constexpr float kTouchPan = 15;
constexpr float kMousePan = 120;

// Scene references may be empty, so each of these helpers accepts null and does nothing.
void Show(engine::GameObject* o, bool on) {
    if (o) {
        o->set_active(on);
    }
}

void Show(const engine::Handle<engine::GameObject>& h, bool on) {
    Show(h.get(), on);
}

// Turns off the strip component, not its object.
void Switch(gui_list_squad_type* strip, bool on) {
    if (strip) {
        strip->set_enabled(on);
    }
}

float Yaw(Vec3 from, Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
}

bool Down(gui_button2* b) {
    if (!b || !b->down_pressed) {
        return false;
    }
    // Reading the press uses it up, so one press acts once; a second call in the same frame
    // returns false.
    b->down_pressed = false;
    return true;
}

// A fraction pair of an input area, clamped into 0..1 with one line for what changed.
void ClampPair(Vec2& pair, const char* name) {
    const Vec2 was = pair;
    pair = {std::clamp(pair.x, 0.0f, 1.0f), std::clamp(pair.y, 0.0f, 1.0f)};
    if (pair != was) {
        engine::log(std::string("sc_squad_controll: the input area ") + name + " (" + std::to_string(was.x) +
                    ", " + std::to_string(was.y) + ") lies outside 0..1; clamped");
    }
}

template <class T>
bool AnyExisting(const std::vector<engine::Handle<T>>& list) {
    // A list that holds nothing but empty handles counts as empty, which a plain size test would
    // miss.
    return std::any_of(list.begin(), list.end(), [](const auto& h) { return static_cast<bool>(h); });
}

}  // namespace

// Input counts y from the bottom and the areas count from the top, hence the flip. On a 1000 by
// 500 screen x (0.1, 0.2) and y (0.9, 0.05) accept points between 100 and 800 across and between
// 50 and 450 down. The edges themselves are outside.
bool sc_squad_controll::InArea(Vec2 point, Vec2 x, Vec2 y, float w, float h) {
    const float from_top = h - point.y;
    // The vertical pair's second member is a fraction of the width, like the horizontal pair.
    return point.x > x.x * w && point.x < w - x.y * w && from_top > y.y * w && from_top < y.x * h;
}

float sc_squad_controll::ScreenW() const {
    return static_cast<float>(WidgetLayout::ScreenWidth());
}

float sc_squad_controll::ScreenH() const {
    return static_cast<float>(WidgetLayout::ScreenHeight());
}

void sc_squad_controll::CheckAreas() {
    ClampPair(limits_x, "limits_x");
    ClampPair(limits_y, "limits_y");
    ClampPair(limits_target_x, "limits_target_x");
    ClampPair(limits_target_y, "limits_target_y");
}

void sc_squad_controll::on_start() {
    engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_camera, "Camera");
    // A builder set in the scene is kept; otherwise the one on this object is used.
    if (!script_squad) {
        script_squad = engine::handle_of(get_component<sc_squad_new>());
    }
    // Has to come before the current limits are copied, or they would keep the unclamped values.
    CheckAreas();
    current_limits_x = target_pos ? limits_target_x : limits_x;
    current_limits_y = target_pos ? limits_target_y : limits_y;
}

// ---- opening and target mode ------------------------------------------------------------

void sc_squad_controll::Activate(bool _activate) {
    // The map and the battle view take turns: the map gets `_activate`, while the battle camera,
    // weather, input object and squad button get its opposite.
    object().set_active(_activate);
    has_touch_ = false;  // a touch of the last time it was open is no drag of this one
    if (sc_camera2* c = script_camera.get()) {
        c->object().set_active(!_activate);
    }
    Show(weather, !_activate);
    if (sc_game* g = engine::Linked(engine(), script_game, "Game")) {
        if (sc_input* hud = g->script_input.get()) {
            hud->object().set_active(!_activate);
        }
    }
    // Fog is touched only when the setting has it on; otherwise closing the map would switch on
    // fog the player had turned off.
    if (engine().settings().get_int("fog", 0) == 1) {
        Show(fog, !_activate);
    }
    if (gui_convas_button* b = but_squad.get()) {
        b->Enabled(!_activate);
    }
    // The strips are hidden on opening as well as on closing; StripChosen brings them back once a
    // squad is picked.
    ShowStrips(false, false);
    if (_activate) {
        // The battle's language lives on an object its builder makes after the scene's
        // references were bound: the captions find it on opening.
        if (gwnui_language_elements* texts = get_component<gwnui_language_elements>()) {
            texts->Activate(engine::Linked(engine(), texts->language, "Language"));
        }
        if (engine::Camera* cam = main_camera.get()) {
            engine::Transform& t = cam->transform();
            const Vec3 middle = MiddlePos();
            // Only x and z move to the middle. The height stays because it is the zoom level when
            // the camera is not orthographic.
            t.set_position({middle.x, t.position().y, middle.z});
        }
    }
    TargetPos(false);
}

// Changes the area in which a drag pans the camera. In target mode that is the target area, and
// the rest of the normal area is left for TargetDrag.
void sc_squad_controll::TargetPos(bool _activate) {
    target_pos = _activate;
    Show(joystick, _activate);
    current_limits_x = _activate ? limits_target_x : limits_x;
    current_limits_y = _activate ? limits_target_y : limits_y;
}

Vec3 sc_squad_controll::MiddlePos() const {
    const engine::Camera* cam = main_camera.get();
    const Vec3 here = cam ? cam->transform().position() : Vec3(0);
    const sc_game* g = script_game.get();
    if (!g || g->team.empty()) {
        return here;
    }
    // The plain average of everyone in team 0 whose handle holds, the fallen included: soldiers at
    // x 10 and 30 give 20.
    Vec3 sum(0);
    int n = 0;
    for (const engine::Handle<sc_man>& h : g->team[0].man) {
        if (const sc_man* m = h.get()) {
            sum += m->transform().position();
            ++n;
        }
    }
    // Without a soldier there is nothing to centre on: the camera stays where it is.
    return n > 0 ? sum / static_cast<float>(n) : here;
}

// ---- selection housekeeping -------------------------------------------------------------

ClassSLObject* sc_squad_controll::Selected() const {
    sc_squad_list* list = list_squad.get();
    if (!list || list->objects.empty()) {
        return nullptr;
    }
    // Writes the corrected number back into the list, so code that reads select_num afterwards
    // gets a valid index: 5 in a list of three becomes 2. The returned pointer leads into
    // `objects` and must not be kept past a change of that vector.
    list->select_num = std::clamp(list->select_num, 0, static_cast<int>(list->objects.size()) - 1);
    return &list->objects[static_cast<std::size_t>(list->select_num)];
}

sc_squad_soldiers* sc_squad_controll::SelectedSquad() const {
    const ClassSLObject* slot = Selected();
    return slot ? slot->squad.get() : nullptr;
}

void sc_squad_controll::CheckSquad() {
    sc_squad_soldiers* s = SelectedSquad();
    if (!s) {
        return;
    }
    // Goes backwards, so a removal cannot shift entries that are still to be visited. A man
    // without a bot stays in the squad.
    for (std::size_t i = s->man.size(); i-- > 0;) {
        const sc_man* m = s->man[i].get();
        const sc_bot* b = m ? m->script_bot.get() : nullptr;
        if (b && !b->can_command) {
            s->RemoveMan(i);
        }
    }
}

// Clears the marks of the whole side instead of the last squad's, so nobody has to remember which
// squad was marked.
void sc_squad_controll::SelectFalse() {
    const sc_game* g = script_game.get();
    if (!g) {
        return;
    }
    if (!g->team.empty()) {
        for (const engine::Handle<sc_man>& h : g->team[0].man) {
            if (const sc_man* m = h.get()) {
                if (sc_scuad_soldier* mark = m->script_squad_gui.get()) {
                    mark->Select(false);
                }
            }
        }
    }
    for (const engine::Handle<sc_siege>& h : g->siege) {
        // The siege list holds engines of other teams too; only team 0 is the player's here.
        if (const sc_siege* e = h.get(); e && e->team == 0) {
            if (sc_scuad_soldier* mark = e->script_squad_gui.get()) {
                mark->Select(false);
            }
        }
    }
}

// Recolours every squad's marker, magenta for the selected and green for the rest. It reads
// select_num as it stands, so Selected should have corrected it first, as StripChosen does.
void sc_squad_controll::SelectSquad() {
    const sc_squad_list* list = list_squad.get();
    if (!list) {
        return;
    }
    for (std::size_t i = 0; i < list->objects.size(); ++i) {
        const sc_squad_soldiers* s = list->objects[i].squad.get();
        const engine::GameObject* marker = s ? s->target_point.get() : nullptr;
        // The renderer is looked for on the marker's first child, so the order of the children in
        // the scene matters.
        engine::GameObject* first =
            marker && !marker->children().empty() ? marker->children().front() : nullptr;
        engine::Renderer* r = first ? first->get_component<engine::Renderer>() : nullptr;
        if (!r) {
            continue;
        }
        // The colour is written through the material, so a renderer without one gets a new one
        // first.
        if (!r->shared_material()) {
            r->set_shared_material(std::make_shared<engine::Material>());
        }
        const bool selected = static_cast<int>(i) == list->select_num;
        r->material()->color = selected ? engine::Color{1, 0, 1, 1} : engine::Color{0, 1, 0, 1};
    }
}

// Only adds marks. SelectFalse has to run before it, or the previous squad would stay marked as
// well.
void sc_squad_controll::SelectSquad(sc_squad_soldiers* _squad) {
    if (!_squad) {
        return;
    }
    for (const engine::Handle<sc_man>& h : _squad->man) {
        if (const sc_man* m = h.get()) {
            if (sc_scuad_soldier* mark = m->script_squad_gui.get()) {
                mark->Select(true);
            }
        }
    }
    for (const engine::Handle<sc_siege>& h : _squad->siege) {
        if (const sc_siege* e = h.get()) {
            if (sc_scuad_soldier* mark = e->script_squad_gui.get()) {
                mark->Select(true);
            }
        }
    }
}

// ---- the frame ----------------------------------------------------------------------------

void sc_squad_controll::PointEnemyArrow() {
    engine::GameObject* arrow = enemy_arrow.get();
    const sc_game* g = script_game.get();
    const sc_fight* f = g ? g->scrip_fight.get() : nullptr;
    const engine::GameObject* enemy = f ? f->enemy_point.get() : nullptr;
    if (!arrow || !enemy) {
        return;
    }
    // The heading on the ground becomes a roll about the arrow's local z with the sign reversed:
    // an enemy straight along +x gives 90 and a roll of -90.
    const float a = Yaw(arrow->transform().position(), enemy->transform().position());
    arrow->transform().set_local_euler_angles({0, 0, -a});
}

void sc_squad_controll::Zoom(float dt) {
    engine::Camera* cam = main_camera.get();
    if (!cam) {
        return;
    }
    engine::Transform& t = cam->transform();
    // One number stands for both kinds of camera: the view size when orthographic, the height
    // otherwise. Lower is closer.
    float zoom = orthographic ? cam->orthographic_size : t.local_position().y;
    const gui_button2* in = button_zoom_plus.get();
    const gui_button2* out = button_zoom_minus.get();
    // zoom_max holds the lower limit in x and the upper in y. The limit is tested before the step,
    // so the last step can pass it by at most kZoomSpeed * dt.
    if (in && in->pressed && zoom > zoom_max.x) {
        zoom -= kZoomSpeed * dt;
    } else if (out && out->pressed && zoom < zoom_max.y) {
        zoom += kZoomSpeed * dt;
    } else {
        return;
    }
    if (orthographic) {
        cam->orthographic_size = zoom;
    } else {
        const Vec3 p = t.local_position();
        t.set_local_position({p.x, zoom, p.z});
    }
}

void sc_squad_controll::Pan(Vec2 by) {
    if (engine::Camera* cam = main_camera.get()) {
        engine::Transform& t = cam->transform();
        // The screen's vertical movement becomes z in the world; height belongs to Zoom.
        t.set_position(t.position() + Vec3{by.x, 0, by.y});
    }
}

// The press fixes the place, the drag turns the arrow and the release gives the squad both.
// Without a selected squad nothing happens.
void sc_squad_controll::TargetDrag(Vec2 at, bool moving, bool began, bool ended) {
    const engine::Camera* cam = main_camera.get();
    sc_squad_soldiers* squad = SelectedSquad();
    if (!cam || !squad) {
        return;
    }
    const engine::Ray ray = cam->screen_point_to_ray(at);
    engine::QueryOptions everything;
    // Every layer is included, so the point may lie on a building or a soldier as well as on the
    // ground.
    everything.mask = engine::kAllLayers;
    const auto hit =
        engine().service<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, kRayLength, everything);
    engine::GameObject* arrow = target_arrow.get();
    // A drag without length points nowhere: the squad keeps the heading it has.
    const auto heading = [&](Vec3 to) {
        return (to.x == start_mouse_pos.x && to.z == start_mouse_pos.z) ? squad->transform().euler_angles().y
                                                                        : Yaw(start_mouse_pos, to);
    };
    if (moving) {
        Show(arrow, true);
        if (hit && arrow) {
            arrow->transform().set_euler_angles({0, heading(hit->point), 0});
        }
    }
    if (began && hit) {
        // Kept in a member because the release comes in a later frame and needs this point again.
        start_mouse_pos = hit->point;
        if (arrow) {
            arrow->transform().set_position(start_mouse_pos);
        }
    }
    if (ended && hit) {
        // The squad goes to the point of the press, not of the release: pressed at (0, 0, 0) and
        // released at (5, 0, 0) it stands at the origin with heading 90.
        squad->SetPosition(start_mouse_pos, heading(hit->point));
        Show(arrow, false);
    }
}

void sc_squad_controll::TouchInput(float dt) {
    // The touch was stored at the end of the previous on_update, so it takes effect one frame
    // later.
    if (!has_touch_) {
        return;
    }
    const engine::Touch& t = touch_mobile;
    const float w = ScreenW(), h = ScreenH();
    const engine::Camera* cam = main_camera.get();
    const float s = cam ? cam->orthographic_size : 0;
    if (t.delta_position != Vec2(0) && InArea(t.position, current_limits_x, current_limits_y, w, h)) {
        // The minus makes the map follow the finger, and the view size keeps the pace in line with
        // the zoom. A raw move of 10 arrives here as 2; at size 20 and 0.02 s it shifts the camera
        // by 2 * 0.3 = 0.6. Without a camera nothing moves.
        Pan(Vec2{-t.delta_position.x * s / 20, -t.delta_position.y * s / 20} * (dt * kTouchPan));
    }
    // The target area is cut out of the normal one. In target mode panning works only inside that
    // cut, so one touch cannot pan and set a target at the same time.
    if (target_pos && InArea(t.position, limits_x, limits_y, w, h) &&
        !InArea(t.position, limits_target_x, limits_target_y, w, h)) {
        const engine::Input& in = engine().service<engine::Input>();
        TargetDrag(t.position, t.phase == engine::TouchPhase::Moved || in.mouse_held(engine::kMouseRight),
                   t.phase == engine::TouchPhase::Began || in.mouse_pressed(engine::kMouseRight),
                   t.phase == engine::TouchPhase::Ended || in.mouse_released(engine::kMouseRight));
    }
}

void sc_squad_controll::MouseInput(float dt) {
    const engine::Input& in = engine().service<engine::Input>();
    const Vec2 at = in.mouse_position();
    const float w = ScreenW(), h = ScreenH();
    const engine::Camera* cam = main_camera.get();
    const float s = cam ? cam->orthographic_size : 0;
    if (in.mouse_held(engine::kMouseLeft) && InArea(at, current_limits_x, current_limits_y, w, h)) {
        const Vec2 m{in.axis("Mouse X"), in.axis("Mouse Y")};
        // Same scaling as for touch, with its own factor because the mouse axes use other units
        // than the finger's movement.
        Pan(Vec2{-m.x * s / 20, -m.y * s / 20} * (dt * kMousePan));
    }
    if (target_pos && InArea(at, limits_x, limits_y, w, h) &&
        !InArea(at, limits_target_x, limits_target_y, w, h)) {
        // Either button can set the target, while panning is on the left button alone.
        const auto any = [&](auto test) { return test(engine::kMouseLeft) || test(engine::kMouseRight); };
        TargetDrag(at, any([&](int b) { return in.mouse_held(b); }),
                   any([&](int b) { return in.mouse_pressed(b); }),
                   any([&](int b) { return in.mouse_released(b); }));
    }
}

void sc_squad_controll::Clamp() {
    if (engine::Camera* cam = main_camera.get()) {
        engine::Transform& t = cam->transform();
        const Vec3 p = t.position();
        t.set_position(
            {std::clamp(p.x, std::min(size_max_x.x, size_max_x.y), std::max(size_max_x.x, size_max_x.y)), p.y,
             std::clamp(p.z, std::min(size_max_y.x, size_max_y.y), std::max(size_max_y.x, size_max_y.y))});
    }
}

void sc_squad_controll::ShowStrips(bool formation, bool engines) {
    Switch(list_squad_type.get(), formation);
    Switch(list_squad_command.get(), formation);
    Switch(list_catapult_command.get(), engines);
}

// Turns a press on the squad strip into the selected squad, made on its first press, and brings
// badge, marks and command strips in line with it.
void sc_squad_controll::StripChosen() {
    sc_squad_list* list = list_squad.get();
    if (!list || !list->select) {
        return;
    }
    // Cleared before the early returns below, so one press is handled once even if the slot turns
    // out to be missing.
    list->select = false;
    ClassSLObject* slot = Selected();
    if (!slot) {
        return;
    }
    if (!slot->squad) {
        sc_squad_new* builder = script_squad.get();
        // If no squad comes back the slot stays empty, and the next press on it tries again.
        slot->squad = engine::handle_of(builder ? builder->AddSquad(slot->index) : nullptr);
    }
    sc_squad_soldiers* squad = slot->squad.get();
    // The first texture stands for a slot with a squad, the second for one without. If the list is
    // too short the old picture stays.
    const std::size_t badge = squad ? 0 : 1;
    if (badge < texture.size()) {
        slot->image_active = texture[badge];
    }
    // Released soldiers leave the squad first so that they get no mark, and the old marks go
    // before the new ones are set below; the other way round SelectFalse would wipe those.
    CheckSquad();
    SelectFalse();
    SelectSquad();
    if (squad) {
        SelectSquad(squad);
        // The engine strip is offered only to a squad that has engines and no men.
        ShowStrips(true, AnyExisting(squad->siege) && !AnyExisting(squad->man));
        if (gui_list_squad_type* f = list_squad_type.get()) {
            // Both strips show the squad's own formation and command. Only the index is set, not
            // `select`, so IconsChosen does not take this for a press.
            f->select_index = static_cast<int>(squad->squad_type);
        }
        if (gui_list_squad_type* c = list_squad_command.get()) {
            c->select_index = squad->squad_command;
        }
    } else {
        ShowStrips(false, false);
    }
    // A target drag belongs to the squad it was begun for, so choosing from the strip ends target
    // mode.
    TargetPos(false);
}

void sc_squad_controll::IconsChosen() {
    // A strip's index is the icon's place in scene data; one past the kinds it stands
    // for is ignored.
    const auto take = [](gui_list_squad_type* strip, int kinds, const char* what) -> int {
        if (!strip || !strip->select) {
            return -1;
        }
        // The press is used up even when its index is refused, otherwise the same line would be
        // logged every frame.
        strip->select = false;
        if (strip->select_index < 0 || strip->select_index >= kinds) {
            engine::log("sc_squad_controll: " + std::string(what) + " icon " +
                        std::to_string(strip->select_index) + " is outside 0.." + std::to_string(kinds - 1) +
                        "; ignored");
            return -1;
        }
        return strip->select_index;
    };
    sc_squad_soldiers* squad = SelectedSquad();
    // All three strips are read before the squad is tested; a press made without a squad would
    // otherwise wait and reach the next one selected.
    const int formation = take(list_squad_type.get(), kFormations, "formation");
    const int command = take(list_squad_command.get(), kCommands, "command");
    const int kind = take(list_catapult_command.get(), kTargetKinds, "engine target");
    if (!squad) {
        return;
    }
    if (formation >= 0) {
        // The cast relies on `take` having kept the index within 0..4.
        squad->CreateSquad(static_cast<EnumSquadType>(formation));
        TargetPos(false);
    }
    if (command >= 0) {
        squad->Command(command);
        // Runs after the formation, so if both come in one frame the command decides the mode:
        // only going to a point leaves target mode on.
        TargetPos(command == kGoToPoint);
    }
    if (kind >= 0) {
        squad->CatapultCommand(1, kind);
    }
}

void sc_squad_controll::on_update() {
    const float dt = engine().time().delta_time;
    PointEnemyArrow();
    const gui_button2* in = button_zoom_plus.get();
    const gui_button2* out = button_zoom_minus.get();
    // Reads the buttons, not whether the zoom changed, so a button held at its limit still blocks
    // panning.
    const bool zooming = (in && in->pressed) || (out && out->pressed);
    Zoom(dt);
    // While a zoom button is held nothing else of the camera moves.
    if (!zooming) {
        const sc_camera2* c = script_camera.get();
        // Without a battle camera script the map falls back to touch.
        if (!c || c->mobile) {
            TouchInput(dt);
        } else {
            MouseInput(dt);
        }
        // Tested only outside zooming; a press made while a zoom button is held keeps its flag and
        // is handled afterwards.
        if (Down(but_target_close.get())) {
            TargetPos(false);
        }
        // Comes after the pan, so the camera is back within the limits before the frame ends.
        Clamp();
    }
    if (Down(but_back.get())) {
        Activate(false);
    }
    // The squad is settled first, so that an icon pressed in the same frame goes to the squad now
    // selected.
    StripChosen();
    IconsChosen();
    // Cleared before the new reading, so a lifted finger leaves no drag behind. Only the first
    // touch counts; a second finger is ignored.
    touch_mobile = {};
    touch_mobile.position = Vec2(0);
    touch_mobile.delta_position = Vec2(0);
    has_touch_ = false;
    const engine::Input& input = engine().service<engine::Input>();
    if (!input.touches().empty()) {
        touch_mobile = input.touches().front();
        // Scaled here, once, before it is stored; the pan factor in TouchInput expects the smaller
        // value.
        touch_mobile.delta_position /= 5.0f;
        has_touch_ = true;
    }
}
