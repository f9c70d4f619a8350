// The vote window: the player proposes to kick or ban the seat chosen in a player
// list and gives a reason; the battle controller runs the vote.
#pragma once

#include <string>

#include "battle/scene/windows.h"
#include "engine/handle.h"
#include "widgets/window_table.h"

class gui_button2;
class gui_mobile_label;
class gui_new_label;

class win_vote : public gwn_activate {
public:
    engine::Handle<windows> script_windows;
    engine::Handle<gui_button2> but_back;
    engine::Handle<gui_button2> but_apply;
    engine::Handle<gui_new_label> label_info;
    engine::Handle<gui_new_label> label_reason;
    engine::Handle<gui_mobile_label> input_reason;  // the reason typed

    int rank() const override { return battle_window_rank::vote; }
    /// The question about the manager's chosen seat; without one the texts stay as they were.
    void Activate() override;
    /// "Kick <name>?" or "Ban <name> for 10 minutes?", the name escaped for the label.
    static std::string Question(sc_language& l, EnumVoteType type, const std::string& name);

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("but_back", but_back)("but_apply", but_apply)("label_info", label_info);
        v("label_reason", label_reason)("input_reason", input_reason);
    }

private:
    windows* Windows();
};
