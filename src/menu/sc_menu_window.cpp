// Generic menu pages, the main panel's corner and badge, the language screen and links.
#include "menu/sc_menu_window.h"

#include <string>

#include "data/functions.h"
#include "data/settings_keys.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "menu/menu_refs.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_animation.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_label.h"

// Runs the plainer menu pages by polling: in on_update they spend button presses, ask sc_main_menu
// to switch windows and refresh their texts. The generic page takes its behaviour from a table of
// rows plus optional Back and Next buttons. The main panel mirrors the profile's name and picture,
// and remembers in the settings that the shop was opened. The language page changes the language
// first and reads its captions afterwards, so a choice shows in the same frame. Link buttons pass
// an address to the platform after checking it.
ENGINE_COMPONENT(sc_menu_window);
ENGINE_COMPONENT(sc_menu);
ENGINE_COMPONENT(sc_menu_language);
ENGINE_COMPONENT(sc_menu_whatsnew);
ENGINE_COMPONENT(sc_link);

namespace k = settings_keys;
using menu_refs::Take;

// ---- generic page ---------------------------------------------------------------------

void sc_menu_window::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
}

// Captions are set again on each update, so a change of language reaches an open page without a
// separate call.
void sc_menu_window::on_update() {
    sc_main_menu* menu = script_menu.get();
    sc_language* lang = script_language.get();
    for (const ClassButton& row : button) {
        gui_button2* b = row.button.get();
        if (!b) {
            continue;
        }
        if (lang && row.text >= 0) {
            b->text = lang->GetText(lang->menu_window, row.text);
        }
        if (b->down_pressed) {
            // The press is cleared before the menu is tested, so it is spent even without a menu
            // and cannot open the window again in the next frame.
            b->down_pressed = false;
            if (menu) {
                menu->ActivateWindow(row.window, row.function, true);
            }
        }
    }
    if (gui_button2* back = but_back.get()) {
        // Take stands first in the condition so that the press is used up even when there is no
        // menu to go back in.
        if (Take(but_back) && menu) {
            menu->ActivateWindow(-1, 0, true);
            if (save_main_options) {
                menu->SaveMainOptions();
            }
        }
        if (lang) {
            back->text = lang->GetText(lang->menu_button, 2);
        }
    }
    if (gui_button2* next = but_next.get()) {
        if (Take(but_next)) {
            if (!can_next_window) {
                return;  // the press is spent; the window stays
            }
            if (menu) {
                menu->ActivateWindow(next_window, 0, true);
                if (save_main_options) {
                    menu->SaveMainOptions();
                }
            }
        }
        if (lang) {
            next->text = lang->GetText(lang->gwn_other, 18);
        }
    }
}

// ---- main panel -----------------------------------------------------------------------

std::string sc_menu::BadgeKey() const {
    // The version is part of the key: raising it from 3 to 4 looks for a key ending in 4, which is
    // not set until the shop is opened again.
    return k::kShopBadgePrefix + std::to_string(purchases_count_version);
}

void sc_menu::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
}

void sc_menu::on_start() {
    if (engine::GameObject* badge = purchases_count.get()) {
        // The presence of the key decides, not its value, so a stored 0 would hide the badge too.
        badge->set_active(!engine().settings().has_key(BadgeKey()));
    }
}

void sc_menu::on_update() {
    sc_main_menu* menu = script_menu.get();
    sc_info_simple* info = menu ? menu->script_info_simple.get() : nullptr;
    // Without the info object the name and picture keep what they last showed.
    if (!info) {
        return;
    }
    if (engine::Text* name = text_name.get()) {
        // The name is escaped so that markup inside it is shown as text instead of changing the
        // format.
        name->text = Functions::EscapeRichText(info->prifile_info.name);  // as the player typed it
    }
    if (engine::Image* image = image_avatar.get()) {
        ResourcesSprite sprite = info->GetAvatar().sprite;
        // A missing path, asset or texture each ends in a null texture and so in an empty sprite.
        // The lookup repeats on each update, so a changed avatar is picked up without a notice.
        engine::SpriteAsset* asset = sprite.path.empty() ? nullptr : sprite.LoadAsync().get();
        engine::TextureAsset* texture = asset ? asset->texture.get() : nullptr;
        image->sprite =
            texture ? engine::Sprite{texture->texture(), asset->rect, asset->pivot} : engine::Sprite{};
        image->set_enabled(!image->sprite.empty());  // no white square for a profile without a picture
    }
}

void sc_menu::OpenShop() {
    if (sc_main_menu* menu = script_menu.get()) {
        menu->ActivateWindow(sc_main_menu::EnumMenuWindow::shop, 0, false);
    }
    // The key keeps the badge hidden from the next on_start onwards; the call below hides it in
    // the current scene.
    engine().settings().set_int(BadgeKey(), 1);
    if (engine::GameObject* badge = purchases_count.get()) {
        badge->set_active(false);
    }
}

// ---- language screen ------------------------------------------------------------------

void sc_menu_language::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
}

void sc_menu_language::on_update() {
    sc_language* lang = script_language.get();
    if (!lang) {
        return;
    }
    // The names come from the table's first entry whatever language is set, so the captions of the
    // language buttons do not change with the choice.
    const std::vector<std::string>* names =
        lang->menu_language.language.empty() ? nullptr : &lang->menu_language.language[0].text;
    const auto name = [&](int i) {
        // An index without a name gives an empty caption, so a table shorter than the list of
        // buttons is tolerated.
        return names && i >= 0 && i < static_cast<int>(names->size()) ? (*names)[static_cast<std::size_t>(i)]
                                                                      : std::string();
    };
    // Back ends the update, so a language button pressed in the same frame is not applied in this
    // call.
    if (Take(button_back)) {
        Back();
        return;
    }
    // Only languages with text tables get a button; further buttons are left alone. A
    // choice shows at once: the captions below are read after it.
    const int count = std::min(static_cast<int>(button.size()), sc_language::kLanguageCount);
    // Each button is polled without leaving the loop; if buttons 1 and 3 are pressed in one frame,
    // 3 is set last and stays.
    for (int i = 0; i < count; ++i) {
        if (Take(button[static_cast<std::size_t>(i)])) {
            lang->SetLanguage(i);
        }
    }
    if (gui_label* l = label.get()) {
        l->text = name(lang->language);
    }
    if (gui_button2* back = button_back.get()) {
        back->text = lang->GetText(lang->menu_button, 2);
    }
    for (int i = 0; i < count; ++i) {
        if (gui_button2* b = button[static_cast<std::size_t>(i)].get()) {
            b->text = name(i);
        }
    }
}

void sc_menu_language::Back() {
    // The slide is optional: an object without the animation component just goes back.
    if (auto* slide = get_component<gui_button_animation>()) {
        slide->Animate(false);
    }
    if (sc_main_menu* menu = script_menu.get()) {
        menu->ActivateWindow(-1, 0, true);
        menu->ActivateLanguageGUI();
    }
}

// ---- what's new ------------------------------------------------------------------------

void sc_menu_whatsnew::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
}

void sc_menu_whatsnew::on_update() {
    if (gui_button2* back = button_back.get(); back && script_language) {
        back->text = script_language->GetText(script_language->menu_button, 2);
    }
    // Take comes before the menu test, so a press is spent even if the menu handle is empty.
    if (Take(button_back) && script_menu) {
        script_menu->ActivateWindow(-1, 0, true);
    }
}

// ---- links ----------------------------------------------------------------------------

void sc_link::OpenURL(int _index) {
    // The index comes from the caller, so both ends are checked; with three links, 0 to 2 are
    // accepted.
    if (_index < 0 || _index >= static_cast<int>(link.size())) {
        engine::log("sc_link.OpenURL: no link " + std::to_string(_index) + " of " +
                    std::to_string(link.size()));
        return;
    }
    const std::string& address = link[static_cast<std::size_t>(_index)];
    // The addresses are scene data, so their form is tested before one is handed to the system.
    // The log gives the index, not the text.
    if (!gui_button_link::IsWebLink(address)) {
        engine::log("sc_link.OpenURL: link " + std::to_string(_index) + " is not a web address; not opened");
        return;
    }
    engine().service<engine::Platform>().open_url(address);
}
