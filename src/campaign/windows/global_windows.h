// The campaign map's window manager. Here: what the widget kit uses of it, the
// rows list widgets report for the open campaign window, one slot per list.
#pragma once

#include <string>
#include <vector>

#include "data/records_units.h"
#include "widgets/sc_windows.h"

class sc_window;

class global_windows : public sc_windows {
public:
    int select_list_index = 0;  // the slot of the last report
    int list_index_0 = 0;
    bool select_list_0 = false;
    int list_index_1 = 0;
    bool select_list_1 = false;
    int help_index = 0;  // the text of gwn_help the help window shows
    std::string help_text_0, help_text_1;  // words shown before and after it
    std::vector<ClassGlobalTypeUnit> death_soldiers;  // starved soldiers, for their window
    std::vector<ClassInventoryItem> death_horses;
    std::vector<ClassGlobalTypeUnit> deserter;

    /// Records row `row` of the window's list `slot` (0 or 1); another slot only
    /// changes select_list_index.
    void SelectList(int row, int slot);
    /// Opens (active true) or closes campaign window `window`; returns the opened
    /// window's sc_window, or none. The window table comes with the manager's own
    /// part; until then nothing opens and one line is logged.
    sc_window* ActivateWindow(bool active, int window, bool history);

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("select_list_index", select_list_index)("list_index_0", list_index_0)("select_list_0",
                                                                                select_list_0);
        v("list_index_1", list_index_1)("select_list_1", select_list_1);
    }
};
