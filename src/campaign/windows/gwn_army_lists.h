// The army lists beside the recruiting window: the player's prisoners (recruit, sell,
// release), the soldier exchange with a garrison, and the armies met at one spot.
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/scene.h"

// Declares three windows that work on groups of soldiers, each a gwn_activate of rank 1 with
// Activate and on_update as its entry points. The two that move soldiers also declare private
// helpers that look up the army records. Widgets and shared script objects are reached through
// engine handles to forward-declared types, so a source file that dereferences one has to include
// that type's own header. The fields templates hand the handles and plain values to a visitor by
// name.
class gui_bar;
class gui_box;
class gui_button2;
class gui_label;
class gui_units;
class gui_units2;
class gui_units_info;
class sc_body_screen;
class sc_global_game;
class sc_global_player;
class sc_info;
class sc_language;

// Carries state from one update to the next: the two temp_ totals outlive a single move and wait
// here until they are applied, so an instance destroyed before that takes them with it.
class gwn_units2 : public gwn_activate {
public:
    // The sign is part of each constant, -5 and -10 against +5, so code that subtracted one of
    // them would turn a loss into a gain.
    static constexpr int kRecruitRespect = -5, kRecruitSpirit = -10, kReleaseRespect = 5;

    engine::Handle<gui_button2> button_back, button_recruit, button_sale, button_out;
    engine::Handle<gui_units2> list;
    engine::Handle<gui_label> label_level, label_money, label_price, label_count, lab_price;
    engine::Handle<gui_box> label_recruit, label_out;
    engine::Handle<gui_bar> bar_squad;
    // Nothing in this header sizes the vector, which starts empty, so indexes 0 to 3 exist only
    // once it has been filled.
    std::vector<engine::Handle<gui_label>> label;  // 0..3 used
    std::vector<engine::Handle<gui_bar>> bar;      // 0..3 used
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    engine::Handle<sc_body_screen> body_screen;
    int armor = 0;
    int temp_respect = 0;  // collected while open, applied on Back or when the list empties
    int temp_spirit = 0;

    int rank() const override { return 1; }
    void Activate() override;
    void on_update() override;
    void ColculateSolders();

    template <class V>
    void fields(V& v) {
        // The quoted names are plain literals: renaming a member leaves the name the visitor gets
        // unchanged, and a new member stays unknown to it until it is added here.
        v("button_back", button_back)("button_recruit", button_recruit)("button_sale", button_sale);
        v("button_out", button_out)("list", list)("label_level", label_level)("label_money", label_money);
        v("label_price", label_price)("label_count", label_count)("lab_price", lab_price);
        v("label_recruit", label_recruit)("label_out", label_out)("bar_squad", bar_squad)("label", label);
        v("bar", bar)("script_windows", script_windows)("script_info", script_info);
        v("script_game", script_game)("language", language)("body_screen", body_screen)("armor", armor);
        v("temp_respect", temp_respect)("temp_spirit", temp_spirit);
    }

private:
    // Left out of fields, so a visitor does not see it.
    window_kit::Once log_;
    // The player's prisoner groups: the army record's own list, which the window edits.
    std::vector<ClassGlobalTypeUnit>* Prisoners(window_kit::Context& c);
    // The manager's and the list widget's copies, written again after each move.
    void Publish(window_kit::Context& c);
    void Reselect(window_kit::Context& c);
    void TakeAway(window_kit::Context& c, int row);
    void ApplyCollected(window_kit::Context& c);
    void Display(window_kit::Context& c);
};

// Two sides face each other: the suffixes _0 and _1 tie a list to its own count label and squad
// bar, so a change to one side's soldiers concerns three widgets.
class gwn_units_town : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_give, button_give_type, button_give_all;
    engine::Handle<gui_button2> button_take, button_take_type, button_take_all;
    engine::Handle<gui_units> list_0, list_1;
    engine::Handle<gui_label> label_count_0, label_count_1;
    engine::Handle<gui_bar> bar_squad_0, bar_squad_1;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_body_screen> body_screen;
    engine::Handle<sc_global_player> script_player;
    int max_units = 0;

    int rank() const override { return 1; }
    void Activate() override;
    void on_update() override;
    void GiveSoldiers(int _index);
    void GiveSoldiersType(int _index);
    void GiveSoldiersAll();
    // Taking one soldier or one type reports a bool while the give methods return nothing, so a
    // loop over takes can stop at the first refusal.
    bool TakeSoldiers(int _index);
    bool TakeSoldiersType(int _index);
    void TakeSoldiersAll();
    void UpdateGiveList();
    void UpdateTeakeList();
    void CalculateSoldiers();

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_give", button_give)("button_give_type", button_give_type);
        v("button_give_all", button_give_all)("button_take", button_take)("button_take_type", button_take_type);
        v("button_take_all", button_take_all)("list_0", list_0)("list_1", list_1);
        v("label_count_0", label_count_0)("label_count_1", label_count_1)("bar_squad_0", bar_squad_0);
        v("bar_squad_1", bar_squad_1)("script_windows", script_windows)("script_info", script_info);
        v("language", language)("body_screen", body_screen)("script_player", script_player);
        v("max_units", max_units);
    }

private:
    window_kit::Once log_;
    // Neither record is stored in a member; both are asked for through the context, so no pointer
    // to an army outlives the call that looked it up.
    ClassGlobalMapUnit* Army(window_kit::Context& c);
    ClassGlobalMapUnit* Garrison(window_kit::Context& c);
    // A row that is a named character, or whose unit type is missing, never moves.
    bool Movable(window_kit::Context& c, const std::vector<ClassGlobalTypeUnit>& groups, int row);
};

// Has no counters or unit lists of its own to keep in step: what it shows between updates lives in
// the objects its handles point to.
class gwn_unit_info : public gwn_activate {
public:
    static constexpr int kSquadPrice = 5;

    engine::Handle<gui_button2> button_back, button_units, button_go;
    engine::Handle<gui_units_info> list_info;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_player> script_player;
    engine::Handle<sc_language> language;

    int rank() const override { return 1; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_units", button_units)("button_go", button_go);
        v("list_info", list_info)("script_windows", script_windows)("script_player", script_player);
        v("language", language);
    }
};
