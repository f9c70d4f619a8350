// The armour preview.
#include "ads/sc_menu_armour_prewiew.h"

#include <cstdio>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_label.h"

// Fills the preview window from one entry of its own object list: the piece goes on the body
// stage, and its name, price and defence into the labels. The stage is looked up at the first
// preview that needs it and kept in a handle for later ones. The reward product's name is set by a
// separate call and comes from the profile's catalogue, so the two can change independently.
// Closing hands control back to whichever owner is present, the campaign windows first.
ENGINE_COMPONENT(sc_menu_armour_prewiew);

namespace {

constexpr int kDefence = 0;  // object_info
// SetProduct cuts this text out of the product names it shows.
constexpr const char* kSettingTag = "(Varnholt 2: Tessmark)";

void SetLabel(const engine::Handle<gui_label>& l, const std::string& text) {
    if (gui_label* label = l.get()) {
        label->text = text;
    }
}

// General format with at most 7 significant digits: 12 as 12, 12.5 as 12.5.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

}  // namespace

void sc_menu_armour_prewiew::OpenPreview(int _object) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (_object < 0 || static_cast<std::size_t>(_object) >= objects.size()) {
        engine::log("sc_menu_armour_prewiew: no preview object " + std::to_string(_object) + " of " +
                    std::to_string(objects.size()) + "; nothing shown");
        return;
    }
    const ClassObject& o = objects[static_cast<std::size_t>(_object)];
    // Without a stage the labels below are still filled; only the dummy is left out.
    if (!body_screen) {
        // A window made from a template takes the map's stage, or finds the scene's by name.
        if (global_windows* w = script_global_windows.get()) {
            body_screen = w->body_screen;
        } else if (engine::GameObject* stage = engine().find_any("BodyScreen").get()) {
            body_screen = engine::handle_of(stage->get_component<sc_body_screen>());
        }
    }
    if (sc_body_screen* stage = body_screen.get()) {
        stage->Activate(true, 1, 0, 0, 0);
        stage->CreateUnitPreview(o);
    }
    sc_language* l = language.get();
    // With no language component the record's own name stands in for the translated one.
    SetLabel(label_object_name, l ? l->GetText(l->object_name, o.name_index) : o.name);
    SetLabel(label_object_price, std::to_string(o.price));
    const bool armour = o.type == static_cast<int>(EnumObjectType::Шлем) ||
                        o.type == static_cast<int>(EnumObjectType::Броня) ||
                        o.type == static_cast<int>(EnumObjectType::Сапоги);
    // A piece without a defence shows no line rather than the last armour's.
    SetLabel(label_object_info, armour ? (l ? l->GetText(l->object_info, kDefence) : std::string()) + "-" +
                                             Number(o.info.empty() ? 0.0f : o.info[0])
                                       : std::string());
}

void sc_menu_armour_prewiew::SetProduct(int _product) {
    const sc_info_simple* simple = script_info_simple.get();
    if (!simple || _product < 0 || static_cast<std::size_t>(_product) >= simple->p.size()) {
        engine::log_once("sc_menu_armour_prewiew: no reward product " + std::to_string(_product));
        SetLabel(label_product_name, "");
        return;
    }
    // A copy, so that cutting the tag leaves the profile's catalogue as it is.
    std::string name = simple->p[static_cast<std::size_t>(_product)].name;
    const std::string tag = kSettingTag;
    // After an erase the rest of the name moves to `at`, so the search resumes there and also
    // finds a tag that directly followed the removed one.
    for (std::size_t at = name.find(tag); at != std::string::npos; at = name.find(tag, at)) {
        name.erase(at, tag.size());
    }
    SetLabel(label_product_name, name);
}

void sc_menu_armour_prewiew::ClosePreview() {
    if (global_windows* w = script_global_windows.get()) {
        w->OpenWindow(EnumGWN::menu_purchases, true);
    } else if (sc_main_menu* menu = dynamic_cast<sc_main_menu*>(parent_windows.get())) {
        menu->CloseArmorPreview();
    }
}
