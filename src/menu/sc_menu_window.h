// The menu's plain button pages (sc_menu_window, driven by a table of rows), the
// main panel's profile corner and shop badge (sc_menu), the language screen
// (sc_menu_language), the what's-new screen (sc_menu_whatsnew) and the link buttons (sc_link).
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "menu/sc_main_menu.h"

class gui_button2;
class gui_label;
class sc_language;

/// One row of a generic menu window: a button that opens a menu window.
class ClassButton {
public:
    engine::Handle<gui_button2> button;  // rows without one are skipped
    sc_main_menu::EnumMenuWindow window = sc_main_menu::EnumMenuWindow::menu;
    int text = 0;      // caption: row of the menu_window table; negative: the caption stays as set
    int function = 0;  // run after the switch: 0 none, 1 online play, 2 single play

    template <class V>
    void fields(V& v) {
        v("button", button)("window", window)("text", text)("function", function);
    }
};

class sc_menu_window : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    std::vector<ClassButton> button;
    engine::Handle<gui_button2> but_back;  // optional
    engine::Handle<gui_button2> but_next;  // optional
    sc_main_menu::EnumMenuWindow next_window = sc_main_menu::EnumMenuWindow::menu;
    bool can_next_window = true;     // screens that gate Next clear it
    bool save_main_options = false;  // Back and Next also save the battle values

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("button", button);
        v("but_back", but_back)("but_next", but_next)("next_window", next_window);
        v("can_next_window", can_next_window)("save_main_options", save_main_options);
    }
};

/// The main panel's profile corner and the shop button's badge.
class sc_menu : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<engine::Text> text_name;
    engine::Handle<engine::Image> image_avatar;
    engine::Handle<engine::GameObject> purchases_count;  // the badge
    int purchases_count_version = 0;                     // a new version shows the badge again

    /// The settings key that marks this badge version's shop as opened once.
    std::string BadgeKey() const;
    /// Opens the shop (window 16) without history and hides the badge for good.
    void OpenShop();

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("text_name", text_name)("image_avatar", image_avatar);
        v("purchases_count", purchases_count)("purchases_count_version", purchases_count_version);
    }

    static void methods(engine::Methods<sc_menu>& m) { m.add("OpenShop", &sc_menu::OpenShop); }
};

/// The language screen: one button per language with text tables.
class sc_menu_language : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    std::vector<engine::Handle<gui_button2>> button;  // button i stands for language i
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> label;  // the current language's name

    /// Slides the buttons out, goes back and shows the menu's objects of the language.
    void Back();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("button", button);
        v("button_back", button_back)("label", label);
    }

    static void methods(engine::Methods<sc_menu_language>& m) { m.add("Back", &sc_menu_language::Back); }
};

/// The what's-new screen: its list draws itself; the screen runs Back.
class sc_menu_whatsnew : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<gui_button2> button_back;

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("button_back", button_back);
    }
};

/// Buttons bound in scene data open one of these addresses in the system browser.
class sc_link : public engine::Component {
public:
    std::vector<std::string> link;

    /// Opens link[_index] when it is a web address; any other index or address opens nothing.
    void OpenURL(int _index);

    template <class V>
    void fields(V& v) {
        v("link", link);
    }

    static void methods(engine::Methods<sc_link>& m) { m.add("OpenURL", &sc_link::OpenURL); }
};
