// The campaign map's claiming window: the list of pending reward entries, and an
// apply panel that pays the picked one into the campaign with the coin sound and
// the money display, then closes the window.
#pragma once

#include "campaign/windows/global_windows.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class gui_list_purchases;

class gwn_shop_purchase : public gwn_activate {
public:
    engine::Handle<global_windows> script_windows;
    engine::Handle<engine::GameObject> apply_window;
    engine::Handle<gui_button2> button_apply, button_close;
    engine::Handle<gui_label> label_info;
    engine::Handle<gui_list_purchases> list_purchases;

    int rank() const override { return 38; }
    /// Shows the pending entries; the note when there are none.
    void Activate() override;
    /// Shows the apply panel (the list switched off) or hides it.
    void OpenApplyWindow(bool _enabled);
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("apply_window", apply_window)("button_apply", button_apply);
        v("button_close", button_close)("label_info", label_info)("list_purchases", list_purchases);
    }
    static void methods(engine::Methods<gwn_shop_purchase>& m) {
        m.add("OpenApplyWindow", &gwn_shop_purchase::OpenApplyWindow);
    }

private:
    global_windows* Manager();
    void Sync();
};
