// A picture sized by its own pixel size and centred on its placement (the loading
// screen's background).
#pragma once

#include "engine/gui.h"
#include "engine/scene.h"

class gui_image : public engine::Component {
public:
    engine::Texture texture;
    engine::Texture texture2;  // drawn over `texture`
    int depth = 0;

    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("texture2", texture2)("depth", depth);
    }
};
