// Health bars of the self-driving engine and the older gates: the 3D bar whose holder
// faces the battle camera, and the flat bar drawn above an object in the GUI pass.
#pragma once

#include <algorithm>
#include <vector>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace siege_bar {

/// The holder copies the battle camera's turn; the bar's x scale is the health share.
inline void Face(const sc_game* game, engine::GameObject* holder, engine::GameObject* bar, int health,
                 int health_max) {
    if (holder) {
        const sc_camera2* cam = game ? game->script_camera.get() : nullptr;
        if (const engine::GameObject* c = cam ? cam->camera_main_transform.get() : nullptr) {
            holder->transform().set_rotation(c->transform().rotation());
        }
    }
    if (bar) {
        const engine::Vec3 s = bar->transform().local_scale();
        const float f = health_max > 0 ? static_cast<float>(health) / static_cast<float>(health_max) : 0.0f;
        bar->transform().set_local_scale({std::max(0.0f, f), s.y, s.z});
    }
}

/// The flat bar at the screen point of `anchor`: `textures[0]` as the white frame,
/// `textures[1]` as the fill in `fill`; nothing without health, a maximum, a main
/// camera in front, or both textures. `depth` < 0 leaves the GUI depth alone. The
/// GUI colour and depth are put back.
inline void Draw(engine::Engine& e, engine::Vec3 anchor, const std::vector<engine::Texture>& textures,
                 engine::Color fill, int health, int health_max, int depth) {
    if (health <= 0 || health_max <= 0 || textures.size() < 2) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main(e);
    if (!camera) {
        return;
    }
    const engine::Vec3 p = camera->world_to_screen_point(anchor);
    if (p.z < 0) {
        return;  // behind the camera
    }
    const int sw = engine::screen_width();
    const int sh = engine::screen_height();
    const int w = (sw + sh) / 30;
    const float left = p.x - static_cast<float>(w / 2);
    const float top = static_cast<float>(sh) - p.y - static_cast<float>(w / 5);
    const float height = static_cast<float>(w / 10);
    engine::Gui& gui = e.service<engine::Gui>();
    const engine::Color before = gui.color();
    const int depth_before = gui.depth();
    if (depth >= 0) {
        gui.set_depth(depth);
    }
    gui.set_color(engine::Color::white());
    gui.draw_texture({left, top, static_cast<float>(w), height}, textures[0]);
    gui.set_color(fill);
    const float share = static_cast<float>(w) / static_cast<float>(health_max) * static_cast<float>(health);
    gui.draw_texture({left, top, std::min(share, static_cast<float>(w)), height}, textures[1]);
    gui.set_color(before);
    gui.set_depth(depth_before);
}

}  // namespace siege_bar
