// What the widgets ask of their scene's window manager. The three managers (battle
// and town, campaign map, main menu) implement it, so a widget reaches whichever one
// holds it without knowing the manager's own header.
#pragma once

#include "engine/handle.h"
#include "widgets/sc_windows.h"

class windows;
class global_windows;

class WindowHost : public sc_windows {
public:
    /// A list widget reports row `row` of its list slot `slot` (0 or 1) for the open
    /// window. A manager with one list slot ignores `slot`.
    virtual void SelectList(int row, int slot) = 0;
    /// Leaves the open window for the one before it in the manager's history. The
    /// battle manager keeps no history: there it does nothing.
    virtual void Back() {}
    /// The manager as the popups keep it: the battle manager gives itself here,
    /// the others none.
    virtual engine::Handle<windows> BattleWindows() { return {}; }
    /// The campaign manager gives itself here, the others none.
    virtual engine::Handle<global_windows> CampaignWindows() { return {}; }
};
