// The main menu's window manager; its screens and window table join it with the menu.
#pragma once

#include "widgets/window_host.h"

class sc_main_menu : public WindowHost {
public:
    int list_index = 0;         // the row last reported by a list widget
    int select_list_index = 0;  // the slot of that report
    bool select_list = false;   // a row was reported; the open screen reads it and clears the flag

    /// Records row `row` of list slot `slot` for the open menu screen.
    void SelectList(int row, int slot) override;

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("list_index", list_index)("select_list_index", select_list_index)("select_list", select_list);
    }
};
