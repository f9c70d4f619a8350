// The localiser of immediate-mode windows.
#include "campaign/windows/gwn_language_elements.h"

#include "battle/scene/windows.h"
#include "campaign/windows/global_windows.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "menu/sc_main_menu.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_tumbler.h"

ENGINE_COMPONENT(gwn_language_elements);

namespace {

template <class Widget>
void Put(const engine::Handle<Widget>& w, const std::string& text) {
    if (Widget* widget = w.get()) {
        widget->text = text;
    }
}

// The main menu asks its screens after its other families: a screen localised
// this way takes the menu's language unless it names a manager or its own.
const bool kMenuActivation = sc_main_menu::AddActivation(
    sc_main_menu::kRankWindowTexts, "gwn_language_elements", [](engine::GameObject& w, sc_main_menu& menu) {
        auto* texts = w.get_component<gwn_language_elements>();
        if (!texts) {
            return false;
        }
        if (!texts->script_windows && !texts->script_windows2 && !texts->language) {
            texts->language = menu.language;
        }
        texts->Activate();
        return true;
    });

}  // namespace

void gwn_language_elements::on_start() {
    Activate();
}

void gwn_language_elements::Activate() {
    // A window made from a template cannot name the scene's objects: it takes the
    // map's manager, one per map.
    if (!script_windows && !script_windows2 && !language) {
        script_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    if (global_windows* w = script_windows.get()) {
        language = w->language;
    } else if (windows* w2 = script_windows2.get()) {
        language = w2->language;
    }
    sc_language* l = language.get();
    if (!l) {
        return;
    }
    for (const ClassGuiLabel& e : label) {
        const std::string& text =
            l->GetLanguageType(static_cast<int>(e.language_type), e.language_index, e.language_type_index);
        if (sc_language::Missing(text)) {
            continue;
        }
        Put(e.label, text);
        Put(e.button, text);
        Put(e.new_label, text);
        Put(e.new_button, text);
        Put(e.tumbler, text);
    }
}
