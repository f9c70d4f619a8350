// The camp menu (window 74): make camp on the map, or start hunting, fishing,
// forging or reading, each after its skill, item and ground checks, with the
// refusal explained in the small help panel. And the generic button menu: a row of
// buttons whose captions come from one of the button-menu text tables and whose
// target windows are scene data.
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_language_elements.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class gui_button2;
class gui_label;
class sc_global_move;
class sc_info;
class sc_language;

class gwn_camp : public sc_window {
public:
    // What each activity needs.
    static constexpr int kHuntingSkill = 10;  // hunting/fishing, for both
    static constexpr int kForgingSkill = 10;
    static constexpr int kReadingIntelligence = 3;
    static constexpr int kBowSubKinds[2] = {7, 8};  // bow and crossbow
    static constexpr int kFishingRod = 139, kAnvil = 137, kInstruments = 138;  // catalogue objects

    engine::Handle<gui_button2> button_back, button_camp, button_hunting, button_fishing, button_forging,
        button_reading;
    engine::Handle<gui_label> lab_name, lab_info;

    using sc_window::Activate;
    void Activate() override {}
    void on_update() override;

    /// The player's army makes camp: it stops, shows the camp icon, and the window
    /// layer closes. Nothing but the windows without an army movement to stop.
    static void MakeCamp(global_windows& w, sc_global_game* game);
    /// The army's movement: the controller's, else the player's army object's.
    static sc_global_move* Move(sc_global_game* game);

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("button_back", button_back)("button_camp", button_camp)("button_hunting", button_hunting);
        v("button_fishing", button_fishing)("button_forging", button_forging)("button_reading", button_reading);
        v("lab_name", lab_name)("lab_info", lab_info);
    }

private:
    global_windows* Manager();
    // Each check shows its refusal and returns false.
    bool SkillAtLeast(global_windows& w, sc_language& l, int have, int need, const std::string& name);
    bool HasBow(sc_info& info) const;
    void Start(global_windows& w, sc_global_game* game, EnumGWindowFon activity);
};

class gwn_open_window : public gwn_activate {
public:
    static constexpr int kShowPlayerArmy = 1;  // the `function` step that shows the player's army

    engine::Handle<gui_button2> button_back;
    std::vector<engine::Handle<gui_button2>> button;
    std::vector<ClassGuiLabel> label;
    std::vector<int> window;          // per button, the window it opens
    std::vector<int> function;        // per button, a step run before opening
    std::vector<int> inventory_type;  // per button, the inventory section handed to the opened window
    int index = 0;                    // the button-menu text table of the captions
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;

    int rank() const override { return 1; }
    /// Localises the labels.
    void Activate() override;
    /// The optional step of a button: 1 makes the squad windows show the player's army.
    void Function(int _index);
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button", button)("label", label)("window", window)("function", function);
        v("inventory_type", inventory_type)("index", index)("script_windows", script_windows);
        v("language", language)("script_info", script_info);
    }

private:
    window_kit::Once once_;
};
