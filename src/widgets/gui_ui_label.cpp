// A canvas text and its shadow copy, filled and shown together.
#include "widgets/gui_ui_label.h"

#include "engine/fields.h"

ENGINE_COMPONENT(gui_ui_label);

void gui_ui_label::SetText(std::string value) {
    // Called every frame by the HUD; canvas texts are only rewritten on a change.
    if (value == text) {
        return;
    }
    text = std::move(value);
    if (engine::Text* l = label.get()) {
        l->text = text;
    }
    if (engine::Text* l = label_shadow.get()) {
        l->text = text;
    }
}

void gui_ui_label::Activate(bool value) {
    activate = value;
    if (engine::Text* l = label.get()) {
        l->object().set_active(value);
    }
    if (engine::Text* l = label_shadow.get()) {
        l->object().set_active(value);
    }
}

void gui_ui_label::SetColor(engine::Color value) {
    if (engine::Text* l = label.get()) {
        l->color = value;
    }
}
