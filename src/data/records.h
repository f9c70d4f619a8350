// The game's plain records and shared enumerations, exchanged by every subsystem.
// Include this header to use any of them.
#pragma once

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_basic.h"
#include "data/records_battle.h"
#include "data/records_catalogue.h"
#include "data/records_menu.h"
#include "data/records_rules.h"
#include "data/records_units.h"
#include "data/widget_records.h"

// The components the records hold handles to, complete here so that the field
// declarations of those records can be read and written.
#include "battle/scene/sc_flag.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_unit.h"
#include "menu/sc_player_info.h"
