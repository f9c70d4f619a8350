// The scroll container that widgets name in their scroll_window field. Members
// read only its scroll offset and its tap filter; the container's own layout,
// drawing and touch scrolling come with the scroll window itself.
#pragma once

#include "data/widget_records.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_scroll_window : public engine::Component {
public:
    engine::Vec2 global_position{0, 0};  // scroll offset in pixels; members subtract it
    ClassUpdateScroll update_scroll;     // a member's tap is cancelled while can_press is false

    template <class V>
    void fields(V& v) {
        v("global_position", global_position)("update_scroll", update_scroll);
    }
};
