// What the unit window and the battle shop share: the manager, the controller, the
// preview stage both show the soldier on, and the phase timer.
#pragma once

#include "battle/scene/windows.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "widgets/window_table.h"

class gui_label;
class sc_body_screen;
class sc_game;

/// While alive, the preview's random looks and armour picks leave the battle's draws as
/// they were: a seeded match replays the same whether a window showed a soldier or not.
class PreviewDraws {
public:
    explicit PreviewDraws(engine::Random& random) : random_(random), kept_(random) {}
    ~PreviewDraws() { random_ = kept_; }
    PreviewDraws(const PreviewDraws&) = delete;
    PreviewDraws& operator=(const PreviewDraws&) = delete;

private:
    engine::Random& random_;
    engine::Random kept_;
};

class win_choice : public gwn_activate {
public:
    engine::Handle<windows> script_windows;

    /// Hides the stage when the window closes, unless the other choice window took over.
    void on_disable() override;

protected:
    windows* Windows();
    sc_game* Game();
    sc_body_screen* Stage();
    /// Shows the timer online while the phase runs, with its whole seconds; hidden otherwise.
    void ShowTimer(const engine::Handle<gui_label>& label);
    /// The stage away and every window closed: the choice is over.
    void Close();
    /// A pointer the battle had locked is free for the window.
    void ReleaseCursor();
};
