// The older town dialogue window: pages of buttons for a townsperson, whose numbered
// functions (talk, fame, hiring) are its own. Battle window 8 of a scene carries it
// where the dialogue engine is not used.
#pragma once

#include <vector>

#include "dialogue/older/gwn_dialog.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/window_table.h"

class gui_box;
class gui_button2;
class gui_label;
class windows;

class win_dialog : public gwn_activate {
public:
    engine::Handle<windows> script_windows;
    engine::Handle<gui_button2> button_back;
    engine::Handle<engine::GameObject> button_ui;  // the page buttons' template
    engine::Handle<gui_box> gui_text;
    engine::Handle<gui_label> lab_money;
    std::vector<gwn_dialog::ClassDialog> dialog;
    int index = 0;
    float button_step = 0.1f;
    engine::Vec2 button_pos{0.5f, 0.5f};
    engine::Vec2 button_scale{0.4f, 0.07f};
    std::vector<engine::Handle<gui_button2>> button;

    int rank() const override;
    void Activate() override;
    void LoadDialog(int _index);
    void ResetDialog();
    /// Runs function `_num` for the townsperson spoken to: the page it leads to, or 0.
    int DialogFunction(int _num);
    /// What the townsperson asks to join: the whole part of price index × level × 2.5.
    int HirePrice() const;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("button_back", button_back)("button_ui", button_ui);
        v("gui_text", gui_text)("lab_money", lab_money)("dialog", dialog)("index", index);
        v("button_step", button_step)("button_pos", button_pos)("button_scale", button_scale);
    }

private:
    windows* Windows();
    int Hire(int due_before);
    int depth_ = 0;  // pages loaded by page functions, nested
};
