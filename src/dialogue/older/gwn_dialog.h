// The older dialogue windows: pages of buttons whose presses open other pages or run
// numbered functions. `gwn_dialog` talks with a lord met on the campaign map; its
// functions are the map window manager's. The page record and the page building
// are shared with the town's `win_dialog`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/records_menu.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/window_table.h"

class global_windows;
class gui_button2;
class gui_label;
class sc_body_screen;
class sc_info;
class sc_language;

class gwn_dialog : public gwn_activate {
public:
    /// One page: its buttons top to bottom, its text line and, in the town's window,
    /// the Back rule, the function run on loading and the amount shown.
    class ClassDialog {
    public:
        std::string name_text;
        std::vector<ClassDialogButton> button;
        bool back = false;
        int text = 0;
        int function = 0;
        int money = 0;

        template <class V>
        void fields(V& v) {
            v("name_text", name_text)("button", button)("back", back)("text", text)("function", function);
            v("money", money);
        }
    };

    engine::Handle<gui_button2> button_back;
    engine::Handle<engine::GameObject> button_ui;  // the page buttons' template
    engine::Handle<gui_label> gui_text;
    engine::Handle<gui_label> gui_name;
    std::vector<ClassDialog> dialog;
    int index = 0;
    float button_step = 0.1f;
    engine::Vec2 button_pos{0.5f, 0.5f};
    engine::Vec2 button_scale{0.4f, 0.07f};
    std::vector<engine::Handle<gui_button2>> button;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_body_screen> body_screen;

    int rank() const override { return 13; }
    void Activate() override;
    void LoadDialog(int _index);
    void ResetDialog();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_ui", button_ui)("gui_text", gui_text)("gui_name", gui_name);
        v("dialog", dialog)("index", index)("button_step", button_step)("button_pos", button_pos);
        v("button_scale", button_scale)("script_windows", script_windows)("language", language);
        v("script_info", script_info)("body_screen", body_screen);
    }

private:
    global_windows* Windows();
};

/// What both older windows do with their pages.
namespace older_dialog {

using ClassDialog = gwn_dialog::ClassDialog;

/// The page `index`, or page 0 (with one log line) for a number outside the pages;
/// null when there are no pages at all.
const ClassDialog* Page(const std::vector<ClassDialog>& pages, int& index, const char* who);
/// Destroys the page's buttons and empties the list.
void ClearButtons(std::vector<engine::Handle<gui_button2>>& buttons);
/// Copies `button_template` once per button of `page` under `parent`, placed from `pos`
/// down by `step`, each captioned by `caption`; without a template, none.
void MakeButtons(engine::GameObject& parent, engine::GameObject* button_template, const ClassDialog& page,
                 engine::Vec2 pos, float step, engine::Vec2 scale,
                 const std::function<std::string(const ClassDialogButton&)>& caption,
                 std::vector<engine::Handle<gui_button2>>& buttons);
/// The button of `page` whose press is waiting (the press is taken), or null.
const ClassDialogButton* TakePress(const ClassDialog& page, const std::vector<engine::Handle<gui_button2>>& buttons);
/// A line of the dialogue lines table, empty for line 0 or without a language.
std::string Line(sc_language* language, int line);

}  // namespace older_dialog
