// The soldier's companions as far as the battle needs them today. Their operations
// leave a developer line until their own parts arrive.
#include <algorithm>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/gui_attack_area.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_squad_soldiers.h"
#include "battle/unbuilt.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_player);
ENGINE_COMPONENT(sc_squad_soldiers);
ENGINE_COMPONENT(gui_attack_area);

using battle::Unbuilt;

// ---- sc_player ----

void sc_player::SetPlayer(sc_man*) { Unbuilt("sc_player.SetPlayer"); }
void sc_player::UpdateWeaponIcon() { Unbuilt("sc_player.UpdateWeaponIcon"); }
void sc_player::SetHorse(bool) { Unbuilt("sc_player.SetHorse"); }
void sc_player::ResetPlayer() { Unbuilt("sc_player.ResetPlayer"); }
void sc_player::ExperienceEffect() { Unbuilt("sc_player.ExperienceEffect"); }
void sc_player::PlayerDeath() { Unbuilt("sc_player.PlayerDeath"); }
void sc_player::OpenLevel() { Unbuilt("sc_player.OpenLevel"); }
void sc_player::NextCameraTarget() { Unbuilt("sc_player.NextCameraTarget"); }
void sc_player::PrevCameraTarget() { Unbuilt("sc_player.PrevCameraTarget"); }
