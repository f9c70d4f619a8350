// The strategic map's player icon.
#include "campaign/sc_icon_player.h"

#include "engine/engine.h"

// Each update places the icon kHeight above its target with the target's rotation, or leaves it
// untouched without one.
ENGINE_COMPONENT(sc_icon_player);

void sc_icon_player::on_update() {
    if (engine::GameObject* followed = target.get()) {
        transform().set_position(followed->transform().position() + engine::Vec3(0, kHeight, 0));
        transform().set_rotation(followed->transform().rotation());
    }
}
