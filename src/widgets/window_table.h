// What the battle and campaign window managers share of their window tables: one
// row's object shown and every other hidden, and the opening call of the window
// shown, whichever script its object carries.
#pragma once

#include <cstddef>

#include "engine/scene.h"

class sc_info;
class sc_info_simple;
class sc_language;
class sc_window;
class sc_windows;

/// The older window scripts that fill themselves in an Activate() without the
/// hand-over of sc_window. `rank` orders them when one object carries several;
/// the lowest is opened.
class gwn_activate : public engine::Component {
public:
    virtual int rank() const = 0;
    virtual void Activate() = 0;
};

namespace window_table {

/// Walks the rows in table order: every row but `open` gets its object hidden, row
/// `open` gets it shown (`shown` true) or hidden, and `opened` runs on it right
/// there, so the rows after it are still hidden after an opening call that opens
/// another window. Rows without an object are skipped.
template <class Rows, class Opened>
void ShowOnly(Rows& rows, std::size_t open, bool shown, Opened&& opened) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* o = rows[i].window.get();
        if (!o) {
            continue;
        }
        if (i != open) {
            if (o->active_self()) {
                o->set_active(false);
            }
            continue;
        }
        o->set_active(shown);
        if (shown) {
            opened(*o);
        }
    }
}

/// The opening call of window object `o`: the four-argument hand-over of its
/// sc_window, else the Activate() of its lowest-ranked older script. Returns the
/// sc_window, none for an older script or an object with neither.
sc_window* Open(engine::GameObject& o, sc_language* language, sc_info* info, sc_info_simple* info_simple,
                sc_windows* manager);

}  // namespace window_table
