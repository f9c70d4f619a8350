// The campaign window manager.
#include "campaign/windows/global_windows.h"

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

ENGINE_COMPONENT(global_windows);

void global_windows::SelectList(int row, int slot) {
    select_list_index = slot;
    if (slot == 0) {
        list_index_0 = row;
        select_list_0 = true;
    } else if (slot == 1) {
        list_index_1 = row;
        select_list_1 = true;
    }
}

engine::Handle<global_windows> global_windows::CampaignWindows() {
    return engine::handle_of(this);
}

sc_window* global_windows::ActivateWindow(bool active, int window, bool history) {
    (void)history;
    engine::log("global_windows.ActivateWindow: no window table; window " + std::to_string(window) +
                (active ? " not opened" : " not closed"));
    return nullptr;
}

void global_windows::Button(int button) {
    engine::log("global_windows.Button: no panel actions; button " + std::to_string(button) + " ignored");
}

sc_window* global_windows::OpenWindow(int window, bool history) {
    return ActivateWindow(true, window, history);
}

void global_windows::OpenDialog(EnumDialog dialog, sc_global_unit& unit, bool back) {
    (void)unit, (void)back;
    engine::log("global_windows.OpenDialog: no dialogue window; dialogue " +
                std::to_string(static_cast<int>(dialog)) + " not opened");
}
