// The older map HUD's encounter panels: the fight panel with both sides' lists, the
// siege build that makes a building besieged after 10 s, the information on the met
// side, and the HUD's icon and button holder.
#pragma once

#include <string>
#include <vector>

#include "data/records_units.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_button;
class gui_button2;
class gui_label_scroll;
class sc_bar;
class sc_global_unit;
class sc_gui;
class sc_info;
class sc_language;

class sc_gui_fight : public engine::Component {
public:
    std::vector<engine::Handle<gui_button2>> button;  // fight, back
    engine::Handle<gui_label_scroll> label_0, label_1;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_info> script_info;

    /// Fills both sides' lists.
    void Active();
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button", button)("label_0", label_0)("label_1", label_1)("script_gui", script_gui)("script_info",
                                                                                                script_info);
    }
};

class sc_gui_buildsiege : public engine::Component {
public:
    static constexpr float kBuildSeconds = 10;

    engine::Handle<sc_bar> bar;
    engine::Handle<gui_button> button_back;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_info> script_info;
    float timer = 0;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("bar", bar)("button_back", button_back)("script_gui", script_gui)("script_info", script_info)("timer",
                                                                                                         timer);
    }
};

class sc_gui_menuinfo : public engine::Component {
public:
    engine::Handle<gui_label_scroll> label;
    engine::Handle<gui_button2> button_go, button_back;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_info> script_info;

    /// Fills the list of the met side.
    void Active();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("label", label)("button_go", button_go)("button_back", button_back)("script_gui", script_gui);
        v("script_info", script_info);
    }
};

class sc_gui_icon : public engine::Component {
public:
    engine::Vec2 _position{0, 0};
    float size = 0.5f;
    bool activate = false;

    template <class V>
    void fields(V& v) {
        v("_position", _position)("size", size)("activate", activate);
    }
};

class sc_gui1 : public engine::Component {
public:
    std::vector<engine::Handle<gui_button>> button;
    engine::Handle<sc_language> script_language;

    template <class V>
    void fields(V& v) {
        v("button", button)("script_language", script_language);
    }
};

namespace older_hud {
/// One side of an encounter as listed by the HUD: the word for all and the side's
/// total, then each map object and its soldier groups (a group of one without a count).
std::string SideList(sc_info& info, sc_language* language, const std::vector<engine::Handle<sc_global_unit>>& side,
                     const std::string& object_end);
/// Soldier groups of all the side's map objects.
int GroupCount(const std::vector<engine::Handle<sc_global_unit>>& side);
}  // namespace older_hud

class sc_gui_scroll;

/// With the developer switch on, F9 opens the older HUD's fight panel against the map
/// object nearest the player's army, F10 its army list and inventory, and F11 a list
/// of the panels to pick one from; a key pressed while the HUD is open closes it. No
/// window of the game opens the HUD.
class sc_gui_developer_key : public engine::Component {
public:
    // Rows of the panel list.
    static constexpr int kPanelArmy = 0, kPanelFight = 1, kPanelInfo = 2;

    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_gui_scroll> panels;  // the panel list; none: F11 does nothing

    void on_update() override;
    /// Opens the fight panel for the player's army against `met`.
    void OpenFight(sc_global_unit& met);
    /// Opens the information on `met`'s side.
    void OpenInfo(sc_global_unit& met);
    /// Opens the army list with the inventory and the first group on the stage.
    void OpenArmy();
    /// Hides every panel, lifts the pause and hides the HUD.
    void Close();

    template <class V>
    void fields(V& v) {
        v("script_gui", script_gui)("panels", panels);
    }

private:
    sc_global_unit* Nearest();
    void ShowPanels(bool shown);
    void CaptionPanels();
};

class sc_body_screen;
class sc_man_inventory;

/// A button of the older army list (kept as scene data; the list draws its own).
class ClassButtonUnit {
public:
    std::string name;
    int index = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("index", index);
    }
};

/// The list of the player's soldier groups; a press shows that group's soldier type.
class sc_gui_units : public engine::Component {
public:
    engine::Handle<engine::GameObject> inventory_man_ob, info_ob;
    engine::Handle<engine::SkinAsset> style_0;
    engine::GuiStyle button_style_0;
    engine::Handle<sc_global_unit> script_unit;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_body_screen> script_body_screen;
    ClassGlobalUnit unit;
    std::vector<ClassButtonUnit> button;
    engine::Vec2 scrollPosition{0, 0};

    void Activate(bool _activate);
    /// The list's caption of a group: its soldier type's name, and its count from two.
    static std::string Caption(const std::string& name, int count);
    void on_start() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("inventory_man_ob", inventory_man_ob)("info_ob", info_ob)("style_0", style_0)("button_style_0",
                                                                                       button_style_0);
        v("script_gui", script_gui)("button", button)("scrollPosition", scrollPosition);
    }
};

class sc_gui_inventory : public engine::Component {
public:
    engine::Handle<engine::GameObject> inventory_ob, inventory_man_ob;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_global_unit> script_unit;

    void Activate(bool _activate);
    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("inventory_ob", inventory_ob)("inventory_man_ob", inventory_man_ob)("script_gui", script_gui);
    }
};

/// The selected group's level.
class sc_gui_info : public engine::Component {
public:
    engine::Handle<sc_global_unit> script_unit;
    ClassGlobalUnit class_unit;
    engine::Handle<sc_gui> script_gui;
    engine::Handle<sc_body_screen> script_body_screen;
    engine::Vec2 scrollPosition{0, 0};

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_gui", script_gui)("scrollPosition", scrollPosition);
    }
};
