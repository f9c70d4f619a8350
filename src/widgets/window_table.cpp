// The opening call shared by the window managers.
#include "widgets/window_table.h"

#include "widgets/sc_window.h"

namespace window_table {

sc_window* Open(engine::GameObject& o, sc_language* language, sc_info* info, sc_info_simple* info_simple,
                sc_windows* manager) {
    // An sc_window takes precedence: older scripts on the same object are then not activated.
    if (sc_window* w = o.get_component<sc_window>()) {
        w->Activate(language, info, info_simple, manager);
        return w;
    }
    gwn_activate* first = nullptr;
    for (gwn_activate* s : o.get_components<gwn_activate>()) {
        // The strict comparison keeps the earlier component when two ranks are equal, so ties
        // follow the order in which the object lists them.
        if (!first || s->rank() < first->rank()) {
            first = s;
        }
    }
    if (first) {
        first->Activate();
    }
    return nullptr;
}

}  // namespace window_table
