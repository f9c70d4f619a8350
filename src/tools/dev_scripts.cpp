/*
 * Runs a set of small scene components for trying things out: a projectile launcher with a ruler,
 * a font browser, a clickable object and a camera turned by dragging. The per-frame hooks read
 * input and pass the work to helpers, so the launcher's click goes through `LaunchAngle` and the
 * font keys through `Step`. State that must outlast a frame, such as the drag's last position or
 * the joints already reported, stays in the component's fields. Where a needed object is not set,
 * the code stops early, usually with a log line.
 */
#include "tools/dev_scripts.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "tools/gizmos.h"
#include "widgets/gui_label.h"

ENGINE_COMPONENT(sc_test);
ENGINE_COMPONENT(sc_test2);
ENGINE_COMPONENT(sc_test3);
ENGINE_COMPONENT(sc_test_0);
ENGINE_COMPONENT(sc_test_empty);
ENGINE_COMPONENT(sc_test_point);
ENGINE_COMPONENT(sc_font_view);
ENGINE_COMPONENT(Tutoreal);
ENGINE_COMPONENT(AppControls);
ENGINE_COMPONENT(Versions);
ENGINE_COMPONENT(sc_resources_controller);
ENGINE_COMPONENT(sc_utils);

namespace {

constexpr int kDeveloperFrameRate = 60;
constexpr const char* kTestLevel = "SomeLevel";

// Uses the stream's default format of six significant digits without trailing zeros: 5 gives "5"
// and 1234567 gives "1.23457e+06".
std::string Decimal(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// ---- sc_test -----------------------------------------------------------------------

float sc_test::LaunchAngle(float y) const {
    float a = distance * force_index;
    // The square and height terms divide by the divisor and by the distance's root:
    // without a positive one they would turn the launcher to a NaN angle.
    if (sqr_index != 0) {
        a += distance * distance / sqr_index;
    }
    if (distance > 0) {
        a -= (y * delta / std::sqrt(distance)) * delta2;
    } else {
        engine::log_once("sc_test: a distance of 0 or less has no height term");
    }
    return a;
}

// Stretches the marker to the current distance every frame, but fires only on a press. Without a
// marker it returns before reading the mouse, so nothing fires either.
void sc_test::on_update() {
    engine::GameObject* marker = cube.get();
    if (!marker) {
        engine::log_once("sc_test: no cube set");
        return;
    }
    marker->transform().set_local_scale({1, 1, distance});
    if (!engine().service<engine::Input>().mouse_pressed(0)) {
        return;
    }
    engine::Transform& t = transform();
    // The turn must come before the copy is made: the shot takes this rotation, and its forward
    // direction then sets where the force pushes. It also happens when no template is set.
    t.set_euler_angles({-LaunchAngle(t.position().y), 0, 0});
    engine::GameObject* original = target.get();
    if (!original) {
        engine::log_once("sc_test: no projectile template set");
        return;
    }
    engine::GameObject* shot = engine().instantiate(*original, t.position(), t.rotation());
    engine::Rigidbody* body = shot ? shot->get_component<engine::Rigidbody>() : nullptr;
    if (!body) {
        engine::log_once("sc_test: the projectile template has no rigid body");
        return;
    }
    body->add_force(shot->transform().forward() * force);
}

// Returns one of two things in the same type: the raised aim point when `_angle` is false, or the
// Euler angles that look at it from `_position1` when true.
engine::Vec3 sc_test::CalcArrow(engine::Vec3 _position1, engine::Vec3 _position2, bool _angle) const {
    const float d = engine::distance(_position1, _position2);
    const float dy = _position2.y - _position1.y;
    float h = 0;
    if (delta != 0) {
        // The lift grows with the square of the distance: with delta 1 and d 87 it is 7569 / 870 =
        // 8.7. A target 41 higher multiplies that by 1.1 to 9.57, and one 45 lower divides it by
        // 1.1 to about 7.91. Height differences from -5 to 15 leave it unchanged.
        h = d * d / (delta * 870);
        if (dy > 15) {
            h *= std::abs(dy) / (delta * 410) + 1;
        } else if (dy < -5) {
            h /= std::abs(dy) / (delta * 450) + 1;
        }
    } else {
        engine::log_once("sc_test: CalcArrow needs a delta other than 0; aiming straight");
    }
    const engine::Vec3 aim = _position2 + engine::Vec3(0, h, 0);
    if (!_angle) {
        return aim;
    }
    return engine::to_euler(engine::look_rotation(aim - _position1, engine::kUp));
}

std::vector<float> sc_test::RulerTicks() const {
    std::vector<float> ticks;
    // Rounding up and adding one puts the last tick at or past the end: a distance of 25 gives 0,
    // 10, 20 and 30, while 20 gives 0, 10 and 20. A distance of -10 or less gives no ticks.
    const float count = std::ceil(distance / 10) + 1;
    // The fixed cap ends the loop even for a huge or infinite distance.
    for (int k = 0; static_cast<float>(k) < count && k < 100000; ++k) {
        ticks.push_back(static_cast<float>(k) * 10);
    }
    return ticks;
}

// ---- small test components ----------------------------------------------------------

void sc_test2::on_update() {
    angle = transform().local_euler_angles();
}

void sc_test_0::on_start() {
    engine::NavAgent* agent = object().get_component<engine::NavAgent>();
    engine::GameObject* goal = target.get();
    if (!agent || !goal) {
        engine::log("sc_test_0: needs a navigation agent and a target");
        return;
    }
    // The goal's position is read once at the start; this component does not send the agent after
    // a goal that moves later.
    agent->set_destination(goal->transform().position());
}

std::vector<std::int32_t> sc_test_empty::st_list;
float sc_test_empty::UpdateCount = 0;

void sc_test_empty::on_start() {
    engine().set_target_frame_rate(kDeveloperFrameRate);
}

float sc_utils::Functions::Angle180Single(float) {
    return 0;
}

// ---- sc_font_view ------------------------------------------------------------------

void sc_font_view::Step(int by) {
    if (fonts.empty()) {
        engine::log_once("sc_font_view: no fonts to show");
        return;
    }
    index += by;
    const int count = static_cast<int>(fonts.size());
    if (index >= count) {
        index = count - 1;
    }
    if (index < 0) {
        index = 0;
    }
    gui_label* label = object().get_component<gui_label>();
    if (!label) {
        engine::log_once("sc_font_view: no label on its object");
        return;
    }
    if (!label->gui_style) {
        label->gui_style.emplace();  // a label on the skin's style gets one of its own
    }
    label->gui_style->font = fonts[static_cast<std::size_t>(index)];
}

void sc_font_view::on_update() {
    const engine::Input& in = engine().service<engine::Input>();
    if (in.key_released(engine::Key::RightArrow)) {
        Step(1);
    }
    if (in.key_released(engine::Key::LeftArrow)) {
        Step(-1);
    }
}

// ---- Tutoreal ----------------------------------------------------------------------

void Tutoreal::on_enable() {
    engine::log("script was enabled");
}

void Tutoreal::on_disable() {
    engine::log("script was removed");
}

// True only if the hit reported for the ray through the mouse pointer belongs to this object. No
// main camera or no hit counts as not over it.
bool Tutoreal::PointerOverMe() const {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) {
        return false;
    }
    const engine::Ray ray = camera->screen_point_to_ray(engine().service<engine::Input>().mouse_position());
    const auto hit = engine().service<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, 1e9f);
    return hit && hit->object.get() == &object();
}

// Logs a broken joint once, although both update hooks call this, by remembering the joint's
// pointer.
void Tutoreal::ReportBrokenJoints() {
    const std::vector<engine::HingeJoint*> joints = object().get_components<engine::HingeJoint>();
    // Forget joints that have left the object first. Otherwise a new joint placed at an old
    // address would be taken as already reported. The remembered pointers are only compared, never
    // followed.
    std::erase_if(reported_joints_, [&](const void* j) {
        return std::find(joints.begin(), joints.end(), j) == joints.end();
    });
    for (const engine::HingeJoint* j : joints) {
        if (j->broken() &&
            std::find(reported_joints_.begin(), reported_joints_.end(), j) == reported_joints_.end()) {
            reported_joints_.push_back(j);
            engine::log("Joint Broke!, force: " + Decimal(j->break_force));
        }
    }
}

void Tutoreal::on_fixed_update() {
    ReportBrokenJoints();
}

void Tutoreal::on_update() {
    ReportBrokenJoints();
    const engine::Input& in = engine().service<engine::Input>();
    if (in.mouse_pressed(0) && PointerOverMe()) {
        pressed_ = true;
        engine().load_scene(kTestLevel);
    }
    // The release counts only after a press that began on this object, wherever the pointer is by
    // then; the scene load additionally needs the pointer to be over it again.
    if (in.mouse_released(0) && pressed_) {
        pressed_ = false;
        engine::log("Drag ended!");
        if (PointerOverMe()) {
            engine().load_scene(kTestLevel);
        }
    }
    // Seen by a camera or hidden from all: either change switches the script off.
    if (const engine::Renderer* r = object().get_component<engine::Renderer>()) {
        const bool visible = r->is_visible();
        if (visible != was_visible_) {
            // Stored before switching off, so once enabled again the script stays on until the
            // visibility next changes.
            was_visible_ = visible;
            set_enabled(false);
        }
    }
}

void Tutoreal::OnParticleCollision(engine::GameObject& other) {
    engine::Rigidbody* body = other.get_component<engine::Rigidbody>();
    if (!body) {
        return;
    }
    // The direction runs from this object to the other one, so the body is pushed away.
    // Normalizing keeps the push at strength 5 whatever the distance.
    const engine::Vec3 towards = engine::normalized(other.transform().position() - transform().position());
    body->add_force(towards * 5.0f);
}

// ---- AppControls -------------------------------------------------------------------

void AppControls::on_create() {
    engine().set_target_frame_rate(kDeveloperFrameRate);
}

// Turns the camera object by the pointer's movement since the last frame while a drag is on. A
// `lastPosition` of all zeros means no drag.
void AppControls::on_update() {
    if (!cameraControl) {
        return;
    }
    const engine::Input& in = engine().service<engine::Input>();
    const engine::Vec2 pointer = in.mouse_position();
    if (in.mouse_pressed(0)) {
        // A press that lands on the screen's controls is theirs, not a drag.
        if (!engine().service<engine::CanvasSystem>().raycast(pointer)) {
            // On the press frame the movement is therefore zero, so the camera does not jump. A
            // press on a control leaves `lastPosition` at zero, and the frames that follow turn
            // nothing.
            lastPosition = {pointer, 0};
        }
    } else if (in.mouse_released(0)) {
        lastPosition = {0, 0, 0};
    }
    if (lastPosition == engine::Vec3(0, 0, 0)) {
        return;
    }
    engine::GameObject* turned = camera.get();
    if (!turned) {
        engine::log_once("AppControls: no camera set");
        return;
    }
    const engine::Vec2 screen = engine().service<engine::Platform>().screen_size();
    const engine::Vec2 d = pointer - engine::Vec2(lastPosition);
    engine::Transform& t = turned->transform();
    // Movement is taken as a share of the screen, so 192 pixels to the right on a width of 1920
    // pass -0.1 as the angle. The axis is this component's own up, not the turned object's.
    t.set_rotation(engine::angle_axis(-d.x / screen.x, transform().up()) * t.rotation());
    // The right axis is read after the sideways turn, so the order of these two lines matters.
    t.set_rotation(engine::angle_axis(d.y / screen.y, t.right()) * t.rotation());
    lastPosition = {pointer, 0};
}

void AppControls::LoadNextScene() {
    engine().load_scene(sceneName);
}

// ---- gizmos -----------------------------------------------------------------------------

void sc_test::OnDrawGizmos(Gizmos& g) const {
    g.color = engine::Color::white();
    g.DrawLine({0, 0, 0}, {0, 0, distance});
    g.color = engine::Color::red();
    // The red bars cross the white line at the tick positions, and the last one may lie beyond its
    // end.
    for (float z : RulerTicks()) {
        g.DrawLine({0, 1, z}, {0, -1, z});
    }
}

void sc_test_point::OnDrawGizmos(Gizmos& g) const {
    g.color = engine::Color::white();
    g.DrawWireSphere(transform().position(), 1);
}
