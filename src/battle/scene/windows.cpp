// The battle and town window manager.
#include "battle/scene/windows.h"

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "save/sc_info_simple.h"

ENGINE_COMPONENT(windows);

void windows::SelectList(int index) {
    list_index = index;
    select_list = true;
}

void windows::SelectList(int row, int slot) {
    (void)slot;
    SelectList(row);
}

engine::Handle<windows> windows::BattleWindows() {
    return engine::handle_of(this);
}
