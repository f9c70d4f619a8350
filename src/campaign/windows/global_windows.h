// The campaign map's window manager. Here: what the widget kit uses of it, the
// rows list widgets report for the open campaign window, one slot per list.
#pragma once

#include <string>
#include <vector>

#include "data/records_units.h"
#include "engine/handle.h"
#include "widgets/window_host.h"

class sc_window;
class sc_global_unit;
class sc_global_build;

/// Who the letter window (25) is about.
class ClassMail {
public:
    int clan = 0;
    engine::Handle<sc_global_unit> unit;
};

/// What the tribute demand window (66) shows: the weekly amount, the percentage and
/// the demanding clan.
class ClassTributeAply {
public:
    int money = 0;
    int tribute = 0;
    int clan = -1;
};

class global_windows : public WindowHost {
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
    int clan_0 = 0, clan_1 = 0;  // the war window: the two clans,
    int war_index = 0;           // 0 declares war, 1 makes peace,
    int war_reason = 0;          // the reason shown when war_reason_text is empty
    std::string war_reason_text;
    ClassMail mail;  // the letter window
    int mail_index = 0;
    ClassTributeAply tribute_aply;  // the tribute demand window
    bool help = false;  // a help overlay is open; the map takes no input meanwhile
    std::vector<engine::Handle<sc_global_unit>> unit_0;  // the player's side, or the objects a tap found
    std::vector<engine::Handle<sc_global_unit>> unit_1;  // the other side
    std::vector<engine::Handle<sc_global_unit>> unit_all_0;  // both sides again, kept whole through an automatic battle
    std::vector<engine::Handle<sc_global_unit>> unit_all_1;
    bool player_hit_unit = false;                   // the player's army was the one that arrived
    engine::Handle<sc_global_unit> global_unit_0;   // the two leaders of an encounter
    engine::Handle<sc_global_unit> global_unit_1;
    engine::Handle<sc_global_build> shop_build;     // the building met; none for an army
    int level = 1;                                  // the battle level the encounter chose
    int apply_index = 0;                            // what the question window's OK does
    engine::Handle<sc_global_unit> global_town_loss;  // the captured-town notice
    int town_loss_clan = 0;
    std::vector<int> history;  // windows to go back to

    /// Records row `row` of the window's list `slot` (0 or 1); another slot only
    /// changes select_list_index.
    void SelectList(int row, int slot) override;
    engine::Handle<global_windows> CampaignWindows() override;
    /// Opens (active true) or closes campaign window `window`; returns the opened
    /// window's sc_window, or none. The window table comes with the manager's own
    /// part; until then nothing opens and one line is logged.
    sc_window* ActivateWindow(bool active, int window, bool history);
    /// The map panel's button actions; they come with the manager's own part.
    void Button(int button);
    /// ActivateWindow(true, window, history).
    sc_window* OpenWindow(int window, bool history);
    /// The dialogue `dialog` about the map object `unit`; comes with the dialogue window.
    void OpenDialog(EnumDialog dialog, sc_global_unit& unit, bool back);

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("select_list_index", select_list_index)("list_index_0", list_index_0)("select_list_0",
                                                                                select_list_0);
        v("list_index_1", list_index_1)("select_list_1", select_list_1);
    }
};
