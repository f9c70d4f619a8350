// Localises the canvas texts of a window when it opens, and every frame on request.
#include "widgets/gwnui_language_elements.h"

#include "engine/fields.h"

ENGINE_COMPONENT(gwnui_language_elements);

void gwnui_language_elements::Activate(sc_language* lang) {
    if (!lang) {
        return;
    }
    for (const ClassGWNUILangElement& e : element) {
        if (engine::Text* t = e.text.get()) {
            t->text = lang->GetLanguageType(static_cast<int>(e.language_type), e.language_index,
                                            e.language_type_index);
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
