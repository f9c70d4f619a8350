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

void sc_man::Mount() { Unbuilt("sc_man.Mount"); }
void sc_man::Dismount() { Unbuilt("sc_man.Dismount"); }
void sc_man::Mounting(sc_horse*) { Unbuilt("sc_man.Mounting"); }
void sc_man::Dismounting() { Unbuilt("sc_man.Dismounting"); }
void sc_man::SetHorse(sc_horse*, bool) { Unbuilt("sc_man.SetHorse"); }
void sc_man::HorseDamage(int) { Unbuilt("sc_man.HorseDamage"); }
void sc_man::HorseDeath() { Unbuilt("sc_man.HorseDeath"); }
void sc_man::HorseFalse() { Unbuilt("sc_man.HorseFalse"); }
void sc_man::UseSiege(sc_siege*) { Unbuilt("sc_man.UseSiege"); }
void sc_man::UnuseSiege() { Unbuilt("sc_man.UnuseSiege"); }
void sc_man::DismountEnd() { Unbuilt("sc_man.DismountEnd"); }
// The least of the body activities: the activity is recorded; its animations come
// with the soldier's activities.
void sc_man::Doing(EnumDoing _doing, int) { doing = _doing; }
