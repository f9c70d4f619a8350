// The chat window's refill and send.
#include "battle/windows/win_chat.h"

#include "battle/scene/sc_game.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_text_lists.h"
#include "widgets/window_widgets.h"

// Copies the battle's chat lines into the scrolling list on each Activate, which on_update calls
// again after a send and whenever the timer reaches kRefill. The battle and the language are both
// reached through Windows(), which searches the scene while its handle is empty and then keeps
// what it found.
ENGINE_COMPONENT(win_chat);

using window_kit::SetText;
using window_kit::Take;

namespace {
constexpr int kBack = 2;  // menu_button
}  // namespace

windows* win_chat::Windows() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    return script_windows.get();
}

void win_chat::Activate() {
    gui_info_scroll* list = list_chat.get();
    windows* w = Windows();
    const sc_game* game = w ? w->script_game.get() : nullptr;
    if (sc_language* l = w ? w->language.get() : nullptr) {
        SetText(but_back, l->GetText(l->menu_button, kBack));
    }
    if (!list) {
        return;
    }
    // Emptied before the battle is checked, so with no battle the list is blank instead of keeping
    // old lines.
    list->Reset();
    if (!game) {
        return;
    }
    for (const std::string& line : game->chat) {
        ClassGLS row;
        row.text = line;
        row.color = engine::Color::white();
        list->element.push_back(std::move(row));
    }
}

void win_chat::on_update() {
    windows* w = Windows();
    if (Take(but_back)) {
        if (w) {
            w->ActivateWindow(EnumWindow::none);
        }
        return;
    }
    if (Take(but_send)) {
        gui_mobile_label* input = label_input.get();
        sc_game* game = w ? w->script_game.get() : nullptr;
        // The typed text is cleared only once a battle has taken it; otherwise it stays in the
        // field.
        if (input && !input->text.empty() && game) {
            game->AddChatMessage(input->text);
            input->text.clear();
            Activate();
        }
    }
    update_timer += engine().time().delta_time;
    if (update_timer >= kRefill) {
        Activate();
        // Set to zero, not reduced by kRefill: a 3 second frame gives one refill, not three.
        update_timer = 0;
    }
}
