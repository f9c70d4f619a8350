// The window manager of the battle and town scenes. Here: what the widget kit uses
// of it, the row a list widget reports for the open battle window.
#pragma once

#include "widgets/window_host.h"

class windows : public WindowHost {
public:
    int list_index = 0;
    bool select_list = false;  // a row was reported; the open window reads list_index and clears it

    /// Records a row chosen in a list widget for the open battle window.
    void SelectList(int index);
    /// A list widget's report: the battle manager has one list slot.
    void SelectList(int row, int slot) override;
    engine::Handle<windows> BattleWindows() override;

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("list_index", list_index)("select_list", select_list);
    }
};
