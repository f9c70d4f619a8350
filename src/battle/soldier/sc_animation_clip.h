// One baked clip of the distant soldiers' player: frames of bone poses sampled at
// 60 per second and an event table of evenly spread time slots.
#pragma once

#include <vector>

#include "data/records_anim.h"
#include "engine/scene.h"

class sc_animation_clip : public engine::Component {
public:
    float speed = 1;
    bool loop = false;
    std::vector<ClassAnimFrame> frame;
    std::vector<int> event_frame;  // event id 1..9 per slot, 0 none

    template <class V>
    void fields(V& v) {
        v("speed", speed)("loop", loop)("frame", frame)("event_frame", event_frame);
    }

    /// True the first time it is asked: a clip reports its faults once.
    bool FirstFault() {
        const bool first = !faulted_;
        faulted_ = true;
        return first;
    }

private:
    bool faulted_ = false;
};
