// The window manager of the battle and town scenes. Here: what the widget kit uses
// of it, the row a list widget reports for the open battle window.
#pragma once

#include "widgets/window_host.h"

/// The battle windows by their place in the window table.
enum class EnumWindow : int {
    none = 0,
    level = 1,
    button_opt = 2,
    player_list = 3,
    winner = 4,
    units = 5,
    chat = 6,
    shop = 7,
    dialog = 8,
    menu = 9,
    fight_loss = 10,
    fight_soldiers = 11,
    vote = 12,
};

class windows : public WindowHost {
public:
    int list_index = 0;
    bool select_list = false;  // a row was reported; the open window reads list_index and clears it

    EnumWindow current_window = EnumWindow::none;  // the window opened last

    /// Records a row chosen in a list widget for the open battle window.
    void SelectList(int index);
    /// Opens `_window` (none closes every window).
    void ActivateWindow(EnumWindow _window);
    /// A list widget's report: the battle manager has one list slot.
    void SelectList(int row, int slot) override;
    engine::Handle<windows> BattleWindows() override;

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("list_index", list_index)("select_list", select_list);
    }
};
