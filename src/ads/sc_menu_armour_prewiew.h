// The armour preview: one catalogue piece on the stand-in dummy with its name,
// price and, for helmets, body armour and boots, its defence. Window 82 on the
// campaign map, menu window 19 in the main menu.
#pragma once

#include <vector>

#include "data/records_catalogue.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "widgets/sc_window.h"

class gui_label;
class sc_body_screen;

class sc_menu_armour_prewiew : public sc_window {
public:
    engine::Handle<sc_body_screen> body_screen;
    engine::Handle<gui_label> label_object_name, label_object_price, label_object_info, label_product_name;
    std::vector<ClassObject> objects;  // what the preview buttons may show, by their index

    /// Shows entry `_object` of the list; an index past it shows nothing (one log line).
    void OpenPreview(int _object);
    /// Names reward product `_product` of the profile's catalogue.
    void SetProduct(int _product);
    /// Back to the reward window.
    void ClosePreview();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("body_screen", body_screen)("label_object_name", label_object_name);
        v("label_object_price", label_object_price)("label_object_info", label_object_info);
        v("label_product_name", label_product_name)("objects", objects);
    }
    static void methods(engine::Methods<sc_menu_armour_prewiew>& m) {
        m.add("OpenPreview", &sc_menu_armour_prewiew::OpenPreview);
        m.add("SetProduct", &sc_menu_armour_prewiew::SetProduct);
        m.add("ClosePreview", &sc_menu_armour_prewiew::ClosePreview);
    }
};
