// A shared text setting: widgets that name it in their font_setting field take its
// style, size factor and shadow size instead of their own, so many widgets change
// together.
#pragma once

#include "data/widget_records.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_gui_setting_font : public engine::Component {
public:
    float font_size = 1;
    float shadow_size = 0.5f;
    ClassTextParams text_params;  // read by the anchored widgets
    WidgetStyle gui_style;

    template <class V>
    void fields(V& v) {
        v("font_size", font_size)("shadow_size", shadow_size)("text_params", text_params)("gui_style",
                                                                                          gui_style);
    }
};
