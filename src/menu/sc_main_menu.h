// The main menu's window manager; its screens and window table join it with the menu.
#pragma once

#include "widgets/sc_windows.h"

class sc_main_menu : public sc_windows {
public:
    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
    }
};
