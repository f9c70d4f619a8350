// The main menu's window manager.
#include "menu/sc_main_menu.h"

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "save/sc_info_simple.h"

ENGINE_COMPONENT(sc_main_menu);
