// The battle soldier's operations that its other parts bring: until then each
// leaves a developer line. The weapon trigger collects what it touches.
#include <algorithm>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_bomb.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "battle/unbuilt.h"
#include "engine/animator.h"
#include "engine/fields.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"

ENGINE_COMPONENT(sc_weapon_controller);

using battle::Unbuilt;

void sc_weapon_controller::on_trigger_enter(engine::Collider& other) {
    on_trigger_stay(other);
}

void sc_weapon_controller::on_trigger_stay(engine::Collider& other) {
    const engine::Handle<engine::GameObject> h = other.object().handle();
    if (std::find(hit_objects.begin(), hit_objects.end(), h) == hit_objects.end()) {
        hit_objects.push_back(h);
    }
}

