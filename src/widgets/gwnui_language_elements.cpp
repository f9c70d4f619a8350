// Localises the canvas texts of a window when it opens, and every frame on request.
#include "widgets/gwnui_language_elements.h"

#include "engine/fields.h"
#include "widgets/gui_button2.h"

// Fetches each element's text from the language tables and writes it into its canvas text, its
// touch button or both. Activate does the work: on_start runs it once, and on_update repeats it
// while the update flag is set.
ENGINE_COMPONENT(gwnui_language_elements);

void gwnui_language_elements::Activate(sc_language* lang) {
    if (!lang) {
        return;
    }
    for (const ClassGWNUILangElement& e : element) {
        engine::Text* t = e.text.get();
        gui_button2* b = e.button.get();
        // An element with neither target is passed over before the table lookup.
        if (!t && !b) {
            continue;
        }
        const std::string& text =
            lang->GetLanguageType(static_cast<int>(e.language_type), e.language_index, e.language_type_index);
        if (t) {
            t->text = text;
        }
        if (b) {
            b->text = text;
        }
    }
}

void gwnui_language_elements::on_start() {
    Activate(language.get());
}

void gwnui_language_elements::on_update() {
    if (update) {
        Activate(language.get());
    }
}
