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
