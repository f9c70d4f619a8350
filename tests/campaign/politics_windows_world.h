// The politics windows in a headless campaign: the clans and relations of the
// politics tests, a window table whose entries count their openings, the battle
// record, the texts the windows show, and windows built in code with their widgets
// as children.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "campaign/sc_fight_info.h"
#include "campaign/windows/global_windows.h"
#include "test_war_world.h"
#include "widgets/gui_button2.h"
#include "window_table.h"

class PoliticsWindowsWorld : public PoliticsWorld {
protected:
    sc_fight_info& record = world->create_object("FightInfo").add_component<sc_fight_info>();

    PoliticsWindowsWorld() {
        engine::clear_log();
        FillWindowTable(world, windows);
        windows.script_game = engine::handle_of(&game);
        windows.script_info = engine::handle_of(&info);
        windows.language = engine::handle_of(&lang);
        game.script_fight = engine::handle_of(&record);
        // The map's own periodic rules (random wars, demands) stay out of the windows' way.
        game.set_enabled(false);
        Put(lang.menu_button, {{0, "Yes"}, {2, "Back"}});
        Put(lang.gwn_king, {{0, "Army"}, {1, "Declare a war"}, {2, "Make peace"}, {5, "Become king"}});
        Put(lang.gwn_war, {{0, "declares war"}, {1, "makes peace with"}});
        Put(lang.gwn_other, {{3, "union"},
                             {4, "truce"},
                             {5, "war"},
                             {25, "You will have to pay."},
                             {28, " is at war with"},
                             {46, " do not want to make peace with you"},
                             {57, "want tribute"},
                             {99, "King's Menu"},
                             {100, "Warlord Menu"}});
        Put(lang.gwn_help_simple, {{0, "No money."}});
        Put(lang.gwn_army, {{3, "Enemy castles"}, {7, "Your castles"}});
    }

    static void Put(ClassLanguage& table, std::vector<std::pair<int, std::string>> texts) { PutTexts(table, texts); }

    /// Window script T as table entry `n`, on an inactive object.
    template <class T>
    T& Window(EnumGWN n) {
        return TableWindow<T>(world, windows, n, "Politics");
    }
    /// A widget of window `script`, on a child of its object.
    template <class W, class S>
    engine::Handle<W> Widget(S& script, const std::string& name = "widget") {
        return ChildWidget<W>(world, script, name);
    }
    /// The counted window of entry `n` (those not replaced by a real one).
    int Opened(EnumGWN n) { return CountedOpenings(windows, n); }
    /// Presses the button and runs the frame that handles it.
    void Press(const engine::Handle<gui_button2>& b) {
        b->down_pressed = true;
        world.step();
    }
    int Shown() const { return windows.window_num; }
    bool Open() const { return windows.window_num > 0 || !windows.history.empty(); }
};
