#include "tools/small_components.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"

ENGINE_COMPONENT(sc_texture);
ENGINE_COMPONENT(sc_trigger);
ENGINE_COMPONENT(sc_hitarea);
ENGINE_COMPONENT(sc_training);
ENGINE_COMPONENT(LookAt);

engine::Rect OverlayRect(const ClassGUITexture& t, engine::Vec2 screen) {
    return {t._position.x * screen.x, t._position.y * screen.y, t.size.x * screen.x, t.size.y * screen.y};
}

void sc_texture::on_gui() {
    const engine::Vec2 screen = engine().service<engine::Platform>().screen_size();
    engine::Gui& gui = engine().service<engine::Gui>();
    for (const ClassGUITexture& t : texture) {
        if (!t.texture.empty()) {
            gui.draw_texture(OverlayRect(t, screen), t.texture);
        }
    }
}

void sc_trigger::on_trigger_stay(engine::Collider& other) {
    hit_object = other.object().handle();
    hit_timer = 0;
}

void sc_trigger::on_trigger_exit(engine::Collider&) {
    hit_object = nullptr;
}

void sc_trigger::on_update() {
    if (!hit_object) {
        return;
    }
    hit_timer += engine().time().delta_time;
    if (hit_timer > 1) {
        hit_timer = 0;
        hit_object = nullptr;
    }
}

void sc_hitarea::on_trigger_exit(engine::Collider&) {
    hit = false;
}

void LookAt::on_update() {
    engine::GameObject* t = target.get();
    if (!t) {
        return;
    }
    const engine::Vec3 to = t->transform().position() - transform().position();
    if (glm::length(to) > 1e-6f) {
        transform().set_rotation(engine::look_rotation(glm::normalize(to)));
    }
}

bool SetBool::AttachTo(engine::AnimatorControllerData& controller, std::string_view state) const {
    if (bool_name.empty()) {
        engine::log("SetBool: no bool named; state \"" + std::string(state) + "\" is left without it");
        return false;
    }
    bool attached = false;
    for (engine::AnimatorLayerData& layer : controller.layers) {
        for (engine::AnimatorStateData& s : layer.states) {
            if (s.name == state) {
                s.on_exit.push_back(Behaviour());
                attached = true;
            }
        }
    }
    if (!attached) {
        engine::log("SetBool: no state \"" + std::string(state) + "\" to set " + bool_name + " on leaving");
    }
    return attached;
}
