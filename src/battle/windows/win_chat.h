// The battle chat window: the room's chat lines, refilled every second and right
// after a send, and the line the player types.
#pragma once

#include "battle/scene/windows.h"
#include "engine/handle.h"
#include "widgets/window_table.h"

class gui_button2;
class gui_info_scroll;
class gui_mobile_label;

class win_chat : public gwn_activate {
public:
    static constexpr float kRefill = 1;  // seconds

    engine::Handle<windows> script_windows;
    engine::Handle<gui_info_scroll> list_chat;
    engine::Handle<gui_button2> but_back, but_send;
    engine::Handle<gui_mobile_label> label_input;
    float update_timer = 0;

    int rank() const override { return battle_window_rank::chat; }
    /// Refills the list from the battle's chat lines, oldest first.
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("list_chat", list_chat)("but_back", but_back)("but_send", but_send);
        v("label_input", label_input)("update_timer", update_timer);
    }

private:
    windows* Windows();
};
