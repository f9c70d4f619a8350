// The control layout editor of the battle scenes, as the window manager opens and
// leaves it.
#pragma once

#include "battle/scene/windows.h"
#include "widgets/window_table.h"

class win_button_opt : public gwn_activate {
public:
    bool editing = false;  // between Activate and DeActivate

    int rank() const override { return battle_window_rank::button_opt; }
    void Activate() override;
    /// Leaves the editor: run by the manager before any other window opens over it.
    void DeActivate();

    template <class V>
    void fields(V&) {}
};
