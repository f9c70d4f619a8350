// The 3D unit preview stage that the campaign windows show beside a soldier type.
// The stage's figures come with the preview itself; the windows only switch it.
#pragma once

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_body_screen : public engine::Component {
public:
    bool activate = false;                       // the stage is shown
    engine::Handle<engine::GameObject> buttons;  // the stage's own controls

    /// Shows or hides the stage with GUI layout `gui`, camera point `camera`, banner
    /// `flag` (below 1 none) and backdrop `interior`.
    void Activate(bool _activate, int gui, int camera, int flag, int interior);

    template <class V>
    void fields(V& v) {
        v("activate", activate)("buttons", buttons);
    }
};
