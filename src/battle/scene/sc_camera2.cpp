// The battle camera rig: presets, targets, first-person hands, follow and turn,
// the wall cast, the shake and the swipe capture.
#include "battle/scene/sc_camera2.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "widgets/gui_attack_area.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/widget_layout.h"

// Splits a frame between two callbacks. on_update turns the swipe or mouse into `view`, eases the
// nodes toward the current preset, pulls the eye in front of walls and advances the shake;
// on_late_update then moves the rig to its target, turns it by `view` and captures a swipe. That
// swipe waits in `rotation` until the next on_update reads it. `camera_type` is a working copy of
// one entry of `camera_type_man`; NextCamera replaces it and moves the first-person state (head,
// gauntles, hands) along with it.
ENGINE_COMPONENT(sc_camera2);

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kHandsItem = 1440;  // catalogue item whose four models are the first-person hands
constexpr float kDefaultCameraDistance = 50;
constexpr float kMaxCameraDistance = 5000;
constexpr float kFlySpeed = 10;

// The far clip the settings ask for: missing is written as 50; nonsense reads 50.
float CameraDistance(engine::Settings& s) {
    if (!s.has_key("camera_distance")) {
        s.set_int("camera_distance", static_cast<int>(kDefaultCameraDistance));
    }
    const int d = s.get_int("camera_distance", static_cast<int>(kDefaultCameraDistance));
    // A bad value stays in the settings and is replaced just for this run: 5000 is kept, 5001
    // gives 50.
    if (d <= 0 || d > kMaxCameraDistance) {
        engine::log_once("sc_camera2: \"camera_distance\" " + std::to_string(d) + " is out of range; 50 is used");
        return kDefaultCameraDistance;
    }
    return static_cast<float>(d);
}

// Angle in degrees folded into [-180, 180].
float Fold180(float a) {
    while (a > 180) {
        a -= 360;
    }
    while (a < -180) {
        a += 360;
    }
    return a;
}

// Spherical interpolation of two position vectors: direction and length both eased.
Vec3 SlerpVector(Vec3 a, Vec3 b, float t) {
    // A long frame can ask for more than the whole way; without the clamp the result would swing
    // past `b`.
    t = engine::clamp01(t);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // A vector of almost no length has no direction to turn, and dividing by its length would blow
    // up, so the points are blended straight.
    if (la < engine::kEpsilon || lb < engine::kEpsilon) {
        return engine::lerp(a, b, t);
    }
    const Vec3 da = a / la;
    const Vec3 db = b / lb;
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    const float dot = engine::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // What remains of `db` once its part along `da` is removed: the perpendicular in the plane of
    // both, toward which the turn goes. It vanishes when the two are parallel.
    Vec3 rel = db - da * dot;
    if (glm::length(rel) < 1e-5f) {
        if (dot > 0) {
            return engine::lerp(a, b, t);
        }
        // Opposite directions: any perpendicular will do as the way round.
        rel = glm::cross(da, std::abs(da.y) < 0.9f ? engine::kUp : engine::kRight);
    }
    rel = engine::normalized(rel);
    // For a = (2,0,0), b = (0,4,0) and t = 0.5 the direction is turned by 45 degrees and the
    // length is 3, which gives about (2.12, 2.12, 0).
    const Vec3 dir = da * std::cos(theta) + rel * std::sin(theta);
    return dir * engine::lerp(la, lb, t);
}

bool Near(Vec2 touch, Vec2 held, float r) {
    // A control that holds no finger remembers the zero point: it claims nothing.
    if (held == Vec2(0, 0)) {
        return false;
    }
    return glm::length(touch - held) <= r;
}

}  // namespace

// Gates the Q and C keys in on_update and the free flight in Follow.
bool sc_camera2::DeveloperKeys() const {
    return engine::developer_aids(engine());
}

// ---- presets and targets -------------------------------------------------------------------

void sc_camera2::NextCamera(int _index, GameObject* _target) {
    const int count = static_cast<int>(camera_type_man.size());
    // An index past the end leaves the preset alone but still changes the target. Negative values
    // pass, as they ask for the next preset.
    if (count == 0 || _index >= count) {
        engine::log_once("sc_camera2: no camera preset " + std::to_string(_index) + " of " + std::to_string(count) +
                         "; the current preset is kept");
        SetTarget(_target);
        return;
    }
    index_old = index;
    int next = _index < 0 ? index_old + 1 : _index;
    // Stepping past the last preset wraps round: with three presets, index 2 is followed by 0.
    if (next >= count || next < 0) {
        next = 0;
    }
    index = next;
    // Must be read before `camera_type` is overwritten, or leaving first person would go
    // unnoticed.
    const bool was_fps = camera_type.type == EnumCameraType::FPS;
    // A copy, so the zoom by wheel in on_update alters this one and the list keeps its own
    // distance.
    camera_type = camera_type_man[static_cast<std::size_t>(index)];
    // Undoes first person on the old soldier, and so has to run before SetTarget replaces
    // `target_man`. The target goes from the head back to the body, which matters when `_target`
    // is null and the same soldier stays followed.
    if (sc_man* m = target_man.get(); m && was_fps) {
        target = m->object().handle();
        if (GameObject* head = m->head.get()) {
            head->transform().set_local_scale({1, 1, 1});
        }
        m->ActivateGauntles(true);
        SetHands(false);
    }
    // Comes after the preset is copied, because SetTarget decides by the new `target_type` whether
    // to look for a soldier.
    SetTarget(_target);
    // First person follows the head and scales it to nothing, so that it does not block the view
    // from inside. With a null `_target` this applies to the soldier already followed.
    if (sc_man* m = target_man.get(); m && camera_type.type == EnumCameraType::FPS) {
        if (GameObject* head = m->head.get()) {
            target = head->handle();
            head->transform().set_local_scale({0, 0, 0});
        }
        m->ActivateGauntles(false);
        SetHands(true);
    }
}

void sc_camera2::SetTarget(GameObject* _target) {
    if (!_target) {
        return;
    }
    target = _target->handle();
    // The rig glides to the new target first; Follow sets the flag again once it has arrived.
    snap_target = false;
    target_man = camera_type.target_type == EnumCameraTargetType::man
                     ? engine::handle_of(_target->get_component<sc_man>())
                     : engine::Handle<sc_man>();
}

// Without a target Follow leaves the rig where it is, unless the developer keys fly it.
void sc_camera2::SetTargetNull() {
    target.reset();
    target_man.reset();
}

// ---- first-person hands --------------------------------------------------------------------

void sc_camera2::SetHands(bool _set) {
    // Goes first because it makes missing models, which the loop below can then attach.
    ActivateHands(_set);
    engine::Handle<GameObject>* hands[] = {&hand_l, &hand_r, &fofearm_l, &fofearm_r};
    if (!_set) {
        for (engine::Handle<GameObject>* h : hands) {
            if (GameObject* o = h->get()) {
                o->set_parent(nullptr);
            }
        }
        return;
    }
    sc_man* m = target_man.get();
    if (!m) {
        return;
    }
    // Paired with `hands` by position, so both lists must keep the same order.
    const engine::Handle<GameObject>* bones[] = {&m->hand_l, &m->hand_r, &m->fofearm_l, &m->fofearm_r};
    for (int i = 0; i < 4; ++i) {
        GameObject* o = hands[i]->get();
        GameObject* bone = bones[i]->get();
        // A missing model or bone skips that pair; the others are still attached.
        if (o && bone) {
            o->set_parent(bone, false);
            // With no offset or turn of its own, the model sits exactly on the bone and moves with
            // the soldier's animation.
            o->transform().set_local_position({0, 0, 0});
            o->transform().set_local_rotation(engine::kIdentity);
        }
    }
}

void sc_camera2::ActivateHands(bool _activate) {
    GameObject* hands[] = {hand_l.get(), hand_r.get(), fofearm_l.get(), fofearm_r.get()};
    const bool missing = std::any_of(std::begin(hands), std::end(hands), [](GameObject* o) { return !o; });
    if (missing) {
        CreateHands();
    }
    // The handles are read a second time, since CreateHands may just have filled them.
    GameObject* made[] = {hand_l.get(), hand_r.get(), fofearm_l.get(), fofearm_r.get()};
    // A set with a model that would not load stays hidden as a whole.
    const bool whole = std::none_of(std::begin(made), std::end(made), [](GameObject* o) { return !o; });
    for (GameObject* o : made) {
        if (o) {
            o->set_active(_activate && whole);
        }
    }
}

// Fills the empty handles and keeps models that exist, so a later call retries just those that
// failed.
void sc_camera2::CreateHands() {
    create_hands = true;
    const sc_game* g = script_game.get();
    const sc_info* info = g ? g->script_info.get() : nullptr;
    // Stays null without a game or a catalogue, or when the catalogue is too short to hold the
    // item; each model then takes the failure path below.
    const ClassObject* item =
        info && kHandsItem < static_cast<int>(info->objects.size()) ? &info->objects[kHandsItem] : nullptr;
    engine::Handle<GameObject>* hands[] = {&hand_l, &hand_r, &fofearm_l, &fofearm_r};
    for (std::size_t i = 0; i < 4; ++i) {
        if (hands[i]->get()) {
            continue;
        }
        // Path 0 belongs to `hand_l`, 1 to `hand_r`, 2 to `fofearm_l` and 3 to `fofearm_r`. A
        // short list gives an empty path, handled like a model that fails to load.
        const std::string path = item && i < item->res_objects.path.size() ? item->res_objects.path[i] : "";
        GameObject* o = path.empty() ? nullptr : engine().instantiate(path);
        if (!o) {
            engine::log_once("sc_camera2: hand model " + std::to_string(i) + " of item 1440 cannot be made; the " +
                             "hands stay hidden");
            continue;
        }
        // Made hidden; ActivateHands shows the models once it knows the set is complete.
        o->set_active(false);
        *hands[i] = o->handle();
    }
}

// ---- look input, shake, dialogue turn ------------------------------------------------------

Vec2 sc_camera2::GetRotation() const {
    // Dividing by the screen size makes a swipe over the same share of the screen turn equally on
    // every display: 5 pixels across on a width of 2000 give 1. The minimum of 1 keeps a screen of
    // no size from dividing by zero.
    const auto w = static_cast<float>(std::max(1, WidgetLayout::ScreenWidth()));
    const auto h = static_cast<float>(std::max(1, WidgetLayout::ScreenHeight()));
    return {engine::clamp(rotation.x * 400 / w, -2.0f, 2.0f), engine::clamp(rotation.y * 100 / h, -2.0f, 2.0f)};
}

// The power is both the reach of the shake and its remaining strength, which on_update lowers by
// 0.1 a second: 0.2 shakes for about 2 s. A new blast replaces the running strength and does not
// add to it.
void sc_camera2::ExplosionEffect(float _power) {
    explosion_effect = _power;
    engine::Random& r = engine().random();
    explosion_target_pos = {r.range(-_power, _power), r.range(-_power, _power)};
}

void sc_camera2::LookToTarget(Vec3 _target, float _speed, float _offset) {
    GameObject* children = camera_children.get();
    if (!children) {
        return;
    }
    const Vec3 aim = _target + Vec3(0, _offset, 0);
    // Split over two nodes: the yaw goes to the rig and the pitch to the children node, so the rig
    // itself stays level.
    const Vec3 look = engine::to_euler(engine::look_rotation(aim - children->transform().position()));
    engine::Transform& rig = transform();
    const Vec3 own = rig.local_euler_angles();
    rig.set_local_rotation(engine::slerp(rig.local_rotation(), engine::euler(own.x, look.y, own.z), _speed));
    const Vec3 child = children->transform().local_euler_angles();
    children->transform().set_local_rotation(
        engine::slerp(children->transform().local_rotation(), engine::euler(look.x, child.y, child.z), _speed));
    // In free look Turn writes `rotate_y` back to the nodes, so without this the view would jump
    // back to the pitch from before the dialogue.
    rotate_y = look.x;
}

// ---- the frame -----------------------------------------------------------------------------

void sc_camera2::on_start() {
    if (!script_game) {
        if (GameObject* g = engine().find("Game").get()) {
            script_game = engine::handle_of(g->get_component<sc_game>());
        }
    }
    // Touch controls, unless the player came here with a mouse: on a desktop he looks,
    // strikes and guards with it (key M switches between the two).
    mobile = !engine().service<engine::Input>().mouse_present();
    engine::Settings& s = engine().settings();
    const float far_clip = CameraDistance(s);
    if (GameObject* rp = object().find_child("ray_point")) {
        ray_point = rp->handle();
    }
    // Children and boom take the stored `camera_type` at once; NextCamera below may swap in
    // another preset, to which on_update then eases them.
    if (GameObject* c = camera_children.get()) {
        c->transform().set_local_position({camera_type.flang, camera_type.height, 0});
    }
    if (GameObject* b = camera_transform.get()) {
        b->transform().set_local_position({0, 0, camera_type.distance});
    }
    start_position = transform().position();
    start_rotation = transform().euler_angles();
    const int sensitivity = s.get_int("sensitivity", 50);
    // Reports the value before the clamp below: 0 becomes 1 and 150 becomes 100, while the setting
    // keeps what it held.
    if (sensitivity < 1 || sensitivity > 100) {
        engine::log_once("sc_camera2: \"sensitivity\" " + std::to_string(sensitivity) + " is clamped to 1..100");
    }
    rotation_speed = static_cast<float>(std::clamp(sensitivity, 1, 100));
    if (engine::Camera* cam = main_camera.get()) {
        // A positive `distance` on the component wins over the player's setting.
        cam->far_clip_plane = distance > 0 ? distance : far_clip;
    }
    // Loads the starting preset; the null target keeps whichever target was already set.
    NextCamera(index, nullptr);
    if (look_target) {
        rotate_y = camera_type.look_angle.x;
    }
}

void sc_camera2::on_update() {
    const float dt = engine().time().delta_time;
    engine::Input& in = engine().service<engine::Input>();
    GameObject* children = camera_children.get();
    GameObject* boom = camera_transform.get();
    GameObject* eye = camera_main_transform.get();
    // Puts the start of the wall cast on the rig's own axis, slightly above the children node's
    // height. It leaves out the sideways `flang`, which could already reach into a wall.
    if (GameObject* rp = ray_point.get()) {
        rp->transform().set_local_position({0, (children ? children->transform().local_position().y : 0) + 0.05f, 0});
    }
    if (controll) {
        if (mobile) {
            view = GetRotation();
        } else if (!(DeveloperKeys() && in.key_held(engine::Key::Q))) {
            view = {in.axis("Mouse X"), in.axis("Mouse Y")};
        }
        if (DeveloperKeys() && in.key_held(engine::Key::C)) {
            if (in.mouse_wheel() > 0) {
                camera_type.distance += 0.5f;
            } else if (in.mouse_wheel() < 0) {
                camera_type.distance -= 0.5f;
            }
        }
    }
    // A preset change is eased, not cut: at 60 frames a second dt * 10 closes a sixth of the gap
    // each frame. The boom below moves at half that rate.
    if (children) {
        const Vec3 p = children->transform().local_position();
        children->transform().set_local_position(
            {engine::lerp(p.x, camera_type.flang, dt * 10), engine::lerp(p.y, camera_type.height, dt * 10), p.z});
    }
    if (boom) {
        const float z = boom->transform().local_position().z;
        boom->transform().set_local_position({0, 0, engine::lerp(z, camera_type.distance, dt * 5)});
    }
    if (eye) {
        std::optional<engine::RaycastHit> hit;
        GameObject* rp = ray_point.get();
        if (raycast && rp && boom) {
            engine::QueryOptions q;
            q.mask = static_cast<engine::LayerMask>(mask);
            // Cast to the boom and not to the eye: the eye is moved by the result, and testing it
            // would make the answer depend on the last one.
            hit = engine().service<engine::PhysicsWorld>().linecast(rp->transform().position(),
                                                                    boom->transform().position(), q);
        }
        if (hit) {
            // Set in world space, 0.3 ahead of the wall so that the eye does not sit in its
            // surface. The shake offset is not applied while a wall is hit.
            eye->transform().set_position(hit->point + eye->transform().forward() * 0.3f);
        } else {
            // With the way clear the eye glides back to the boom's depth, and its x and y carry
            // the shake.
            const float z = eye->transform().local_position().z;
            eye->transform().set_local_position({explosion_pos.x, explosion_pos.y, engine::lerp(z, 0.0f, dt * 10)});
        }
    }
    if (engine::Camera* cam = main_camera.get()) {
        cam->field_of_view = engine::lerp(cam->field_of_view, camera_type.zoom, dt * 5);
        if (engine::Camera* fon = fon_main_camera.get()) {
            // Both cameras need the same angle, or their pictures would not line up during a zoom.
            fon->field_of_view = cam->field_of_view;
        }
    }
    // The offset wanders at 10 units a second to a random point within the remaining strength and
    // picks a new one on arrival, so the swings shrink as the strength runs out.
    if (explosion_effect > 0) {
        explosion_effect = engine::move_towards(explosion_effect, 0.0f, dt * 0.1f);
        const Vec2 d = explosion_target_pos - explosion_pos;
        const float step = dt * 10;
        // Landing on the point when it is within one step avoids overshooting, and also a division
        // by zero when it is already reached.
        explosion_pos = glm::length(d) <= step ? explosion_target_pos : explosion_pos + d / glm::length(d) * step;
        if (glm::length(explosion_target_pos - explosion_pos) < 0.01f) {
            engine::Random& r = engine().random();
            explosion_target_pos = {r.range(-explosion_effect, explosion_effect),
                                    r.range(-explosion_effect, explosion_effect)};
        }
        // Ends the shake centred; otherwise the eye would keep its last offset.
        if (explosion_effect <= 0) {
            explosion_pos = {0, 0};
            explosion_target_pos = {0, 0};
        }
    }
}

void sc_camera2::on_late_update() {
    const float dt = engine().time().delta_time;
    Follow(dt);
    Turn(dt);
    CaptureSwipe();
}

void sc_camera2::Follow(float dt) {
    engine::Transform& rig = transform();
    if (GameObject* t = target.get()) {
        const Vec3 p = t->transform().position() + camera_type.position_offset;
        const float d = engine::distance(rig.position(), p);
        // Once this close the rig copies the target's position exactly each frame, with no lag,
        // until SetTarget clears the flag.
        if (d < 0.01f) {
            snap_target = true;
        }
        if (snap_target) {
            rig.set_position(p);
            return;
        }
        const sc_man* m = target_man.get();
        const float v = m ? glm::length(m->current_velocity) : 0;
        // The share of the way grows with the soldier's speed and as the gap closes: speed 5, gap
        // 2 and dt 0.02 give (10 / 2 + 5) * 0.02 = 0.2. The gap is at least 0.01 here, as a
        // smaller one has snapped above.
        rig.set_position(SlerpVector(rig.position(), p, ((v + 5) / d + 5) * dt));
        return;
    }
    if (!DeveloperKeys()) {
        return;
    }
    const engine::Input& in = engine().service<engine::Input>();
    Vec3 move{0, 0, 0};
    if (in.key_held(engine::Key::W)) {
        move += rig.forward();
    }
    if (in.key_held(engine::Key::S)) {
        move -= rig.forward();
    }
    if (in.key_held(engine::Key::D)) {
        move += rig.right();
    }
    if (in.key_held(engine::Key::A)) {
        move -= rig.right();
    }
    rig.set_position(rig.position() + move * kFlySpeed * dt);
}

void sc_camera2::Turn(float dt) {
    engine::Transform& rig = transform();
    GameObject* children = camera_children.get();
    GameObject* root = camera_root.get();
    GameObject* t = target.get();
    // The rig takes the target's whole rotation and ignores look input; the preset's
    // `look_angle.x` is added as pitch on the children node.
    if (camera_type.look == 1) {
        if (!t) {
            return;
        }
        const Vec3 te = t->transform().euler_angles();
        rig.set_euler_angles(te);
        if (children) {
            const Vec3 ce = children->transform().euler_angles();
            children->transform().set_euler_angles({te.x + camera_type.look_angle.x, ce.y, ce.z});
            // Setting world angles can leave a yaw relative to the rig, so the local yaw is
            // cleared afterwards.
            const Vec3 le = children->transform().local_euler_angles();
            children->transform().set_local_euler_angles({le.x, 0, le.z});
        }
        return;
    }
    if (camera_type.look != 0) {
        return;
    }
    // Capped at 1 so that a long frame cannot spin the view. Speed 50 and dt 0.02 give 0.3; with
    // `view.x` 1 and `rotate_speed` 50 that is a turn of 15 degrees.
    const float k = std::min(rotation_speed * dt * 0.3f, 1.0f);
    // While riding, the rig eases to the target's yaw and swipes go into `lt_angle` on the root
    // node, so the player looks around relative to the mount.
    if (look_target) {
        lt_angle += k * view.x * camera_type.rotate_speed;
        if (cam_clamp) {
            lt_angle = engine::clamp(lt_angle, -180.0f, 90.0f);
        }
        if (t) {
            const Vec3 own = rig.euler_angles();
            const float yaw = engine::to_euler(engine::slerp(rig.rotation(), t->transform().rotation(), dt * 10)).y;
            rig.set_euler_angles({own.x, yaw, own.z});
        }
    } else {
        rig.rotate(engine::kUp, k * view.x * camera_type.rotate_speed, engine::Transform::Space::World);
    }
    // Folding has to come before the clamp: a pitch of 350 means -10, but clamped directly it
    // would become 90.
    rotate_y = engine::clamp(Fold180(rotate_y - k * view.y * camera_type.rotate_speed), -90.0f, 90.0f);
    // Keeps the rig level; pitch belongs to the nodes below it.
    rig.set_euler_angles({0, rig.euler_angles().y, 0});
    // Such presets carry pitch and yaw together on the root and leave the children node alone; the
    // others put the pitch on the children and `lt_angle` on the root.
    if (camera_type.rotate_root) {
        if (root) {
            const Vec3 re = root->transform().local_euler_angles();
            root->transform().set_local_euler_angles({rotate_y, lt_angle, re.z});
        }
        return;
    }
    if (children) {
        const Vec3 ce = children->transform().local_euler_angles();
        children->transform().set_local_euler_angles({rotate_y, ce.y, ce.z});
    }
    if (root) {
        const Vec3 re = root->transform().local_euler_angles();
        root->transform().set_local_euler_angles({re.x, lt_angle, re.z});
    }
}

void sc_camera2::CaptureSwipe() {
    // Cleared first, so a frame with no free moving finger does not repeat the last swipe.
    rotation = {0, 0};
    const sc_game* g = script_game.get();
    const sc_input* hud = g ? g->script_input.get() : nullptr;
    std::vector<Vec2> held;
    // Collects where the HUD controls are being held, so that a finger on the joystick or a button
    // does not also turn the camera.
    if (hud) {
        if (const gui_convas_button* b = hud->ui_but_zoom.get()) {
            held.push_back(b->in_side_touch_position);
        }
        if (const in_joystick* j = hud->joystick.get()) {
            held.push_back(j->in_side_touch_position);
        }
        if (const gui_attack_area* a = hud->attack_area.get()) {
            held.push_back(a->in_side_touch_position);
        }
        if (const gui_button_fire* f = hud->but_fire.get()) {
            held.push_back(f->in_side_touch_position);
        }
        if (const gui_button_fire* f = hud->but_defence.get()) {
            held.push_back(f->in_side_touch_position);
        }
    }
    // The claim radius scales with the screen: 1920 by 1080 gives 60.
    const float r = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 50);
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (touch.phase != engine::TouchPhase::Moved) {
            continue;
        }
        // Converted to compare with the controls' positions; the movement itself stays in pixels,
        // as GetRotation expects.
        const Vec2 at = WidgetLayout::TouchToGui(touch.position);
        // The first moving finger that no control claims does the turning; further ones are
        // ignored.
        if (std::none_of(held.begin(), held.end(), [&](Vec2 h) { return Near(at, h, r); })) {
            rotation = touch.delta_position;
            return;
        }
    }
}
