// Army icon animation: a walking frame every 0.4 / speed seconds of visible motion.
#include "campaign/sc_global_anim.h"

#include "engine/engine.h"

ENGINE_COMPONENT(sc_global_anim);

void sc_global_anim::on_update() {
    if (!run || hide) {
        return;
    }
    timer += engine().time().delta_time;
    // A stopped army (speed 0) never reaches the next frame.
    if (speed > 0 && timer > 0.4f / speed) {
        timer = 0;
        Run();
    }
}

void sc_global_anim::Run() {
    if (run_mesh.empty()) {
        return;
    }
    if (run_frame < 0 || static_cast<std::size_t>(run_frame) >= run_mesh.size()) {
        run_frame = 0;
    }
    mesh_filter = run_mesh[static_cast<std::size_t>(run_frame)];
    run_frame = (run_frame + 1) % static_cast<int>(run_mesh.size());
}

void sc_global_anim::Idle() {
    mesh_filter = idle_mesh;
    run = false;
}

void sc_global_anim::Hide(bool visible) {
    if (engine::GameObject* r = mesh_renderer.get()) {
        r->set_active(visible);
    }
    hide = !visible;
}
