// The main menu's window manager.
#include "menu/sc_main_menu.h"

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "save/sc_info_simple.h"

ENGINE_COMPONENT(sc_main_menu);

void sc_main_menu::SelectList(int row, int slot) {
    list_index = row;
    select_list_index = slot;
    select_list = true;
}
