// Small battle and town scene components.
#include "battle/scene/scene_scripts.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/platform_services.h"
#include "engine/render.h"

// Gives small scene parts their behaviour, each working apart from the others. Rotators turn by
// speed times the frame time, a bar computes its rectangles from its transform and draws them, and
// an arrow turns to its target or hides. sc_area runs nothing per frame and returns random points
// on request.
ENGINE_COMPONENT(sc_area);
ENGINE_COMPONENT(sc_place_rotate);
ENGINE_COMPONENT(sc_point_radius);
ENGINE_COMPONENT(sc_rotate_object);
ENGINE_COMPONENT(sc_bar);
ENGINE_COMPONENT(sc_draw_point);
ENGINE_COMPONENT(sc_enemy_point);
ENGINE_COMPONENT(sc_exit_arrow);

namespace {

constexpr float kArrowNearDistance = 20;

}  // namespace

engine::Vec3 sc_area::RandomPoint() const {
    engine::Random& r = engine().random();
    // Offsets run along the world axes, whatever the object's rotation; a width of 50 allows x
    // from -50 to +50 around the object.
    return transform().position() + engine::Vec3{r.range(-width, width), 0, r.range(-height, height)};
}

void sc_place_rotate::on_update() {
    transform().set_local_euler_angles(transform().local_euler_angles() +
                                       engine::Vec3{0, speed, 0} * engine().time().delta_time);
}

void sc_rotate_object::on_update() {
    transform().rotate(axis * speed * engine().time().delta_time, engine::Transform::Space::Self);
}

// On a 1920 by 1080 screen a scale of (0.5, 0.1) gives 480 by 54, as half the screen is 960 by
// 540.
engine::Rect sc_bar::Background(int screen_width, int screen_height) const {
    const engine::Vec3 p = transform().position();
    const engine::Vec3 s = transform().local_scale();
    return {p.x * screen_width, p.y * screen_height, s.x * static_cast<float>(screen_width / 2),
            s.y * static_cast<float>(screen_height / 2)};
}

engine::Rect sc_bar::Fill(int screen_width, int screen_height) const {
    engine::Rect r = Background(screen_width, screen_height);
    // A background 480 wide with count_1 at 25 and count_0 at 100 gives 480 / 100 * 25 = 120.
    r.width = count_0 != 0 ? r.width / count_0 * count_1 : 0;  // an empty total draws no fill
    return r;
}

void sc_bar::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const int w = engine::screen_width();
    const int h = engine::screen_height();
    if (!texture_0.empty()) {
        gui.draw_texture(Background(w, h), texture_0);
    }
    // Drawn second so that the fill lies over the background.
    if (!texture_1.empty()) {
        gui.draw_texture(Fill(w, h), texture_1);
    }
}

void sc_enemy_point::on_update() {
    if (engine::GameObject* p = plane.get()) {
        p->transform().set_local_euler_angles(p->transform().local_euler_angles() +
                                              engine::Vec3{0, speed, 0} * engine().time().delta_time);
    }
}

void sc_exit_arrow::on_update() {
    engine::MeshRenderer* m = mesh.get();
    const engine::GameObject* t = target.get();
    const engine::Vec3 from = transform().position();
    // The distance test also keeps the direction below from having zero length, which would give
    // no usable rotation.
    if (t && glm::distance(from, t->transform().position()) > kArrowNearDistance) {
        if (m && !m->enabled()) {
            m->set_enabled(true);
        }
        const engine::Vec3 to = t->transform().position() - from;
        transform().set_rotation(engine::look_rotation(to));
    } else if (m && m->enabled()) {
        m->set_enabled(false);
    }
}
