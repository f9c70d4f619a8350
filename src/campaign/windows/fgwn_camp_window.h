// What the camp's background windows share: the map's manager and controller, the
// frame step that closes the window once the army breaks camp and rests while the
// map is paused, and the bars whose horizontal scale is the share shown.
#pragma once

#include "engine/canvas.h"
#include "engine/handle.h"
#include "widgets/sc_window.h"

class global_windows;
class sc_global_game;

class fgwn_camp_window : public sc_window {
public:
    /// Closes the background window; also when the camp ends.
    virtual void ButtonClose();

protected:
    global_windows* Manager();
    sc_global_game* Game();
    /// Takes the language and the campaign data from the manager where the window has none.
    void Adopt();
    /// The controller while the army camps and the map runs; none otherwise. A camp
    /// that ended closes the window first.
    sc_global_game* Running();
    static void ScaleX(const engine::Handle<engine::RectTransform>& bar, float x);
    static float ScaleXOf(const engine::Handle<engine::RectTransform>& bar);
};
