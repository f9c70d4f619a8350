// What the campaign's periodic checks took from the army (dead animals, starved
// soldiers, deserters), and the banners window in which the army's banner is
// bought and chosen.
#pragma once

#include <string>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class gui_button2;
class gui_inventory;
class gui_inventory_simple;
class gui_label;
class gui_list;
class sc_global_game;
class sc_info;
class sc_language;

/// The names of the groups' soldier types into `list` and the soldiers they count;
/// a group of a type the campaign lacks is logged and left out.
int FillLossNames(gui_list* list, sc_info& info, const std::vector<ClassGlobalTypeUnit>& groups,
                  window_kit::Once& log, const char* who);

/// What the two hunger reports share: the title and the close button, which closes all windows.
class gwn_hunger_report : public sc_window {
public:
    engine::Handle<gui_label> lab_name;
    engine::Handle<gui_button2> button_close;  // bound to ButtonClose

    void ButtonClose();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("lab_name", lab_name)("button_close", button_close);
    }

protected:
    global_windows* Manager();
    window_kit::Once log_;
};

/// Window 78: the pack and riding animals that died of hunger.
class gwn_death_horses : public gwn_hunger_report {
public:
    engine::Handle<gui_inventory> inventory;

    using sc_window::Activate;
    void Activate() override;
    static void methods(engine::Methods<gwn_death_horses>& m) {
        m.add("ButtonClose", &gwn_death_horses::ButtonClose);
    }

    template <class V>
    void fields(V& v) {
        gwn_hunger_report::fields(v);
        v("inventory", inventory);
    }
};

/// Window 79: the soldiers who starved.
class gwn_death_soldiers : public gwn_hunger_report {
public:
    engine::Handle<gui_list> list;

    using sc_window::Activate;
    void Activate() override;
    static void methods(engine::Methods<gwn_death_soldiers>& m) {
        m.add("ButtonClose", &gwn_death_soldiers::ButtonClose);
    }

    template <class V>
    void fields(V& v) {
        gwn_hunger_report::fields(v);
        v("list", list);
    }
};

/// Window 49: the soldiers who left the army.
class gwn_deserters : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> lab_deserters;
    engine::Handle<gui_label> lab_info;
    engine::Handle<gui_list> list;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    int rank() const override { return 49; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("lab_deserters", lab_deserters)("lab_info", lab_info)("list", list);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
    }

private:
    window_kit::Once log_;
};

/// Window 48: the banners of the catalogue, bought and carried.
class gwn_flags : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_buy;
    engine::Handle<gui_button2> button_use;
    engine::Handle<gui_label> lab_money;
    engine::Handle<gui_label> lab_fight_spirit;
    engine::Handle<gui_inventory_simple> inv_flags;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;

    int rank() const override { return 48; }
    void Activate() override;
    void on_update() override;
    void CheckFightSpirit();

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("button_use", button_use)("lab_money", lab_money);
        v("lab_fight_spirit", lab_fight_spirit)("inv_flags", inv_flags)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("script_game", script_game);
    }

private:
    window_kit::Once log_;
    /// The selected banner and its cell; none when the grid is empty or names no banner.
    ClassFlag* Selected(sc_info& info, ClassISObject** cell = nullptr);
};
