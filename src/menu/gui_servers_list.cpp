// The room browser.
#include "menu/gui_servers_list.h"

#include <algorithm>

#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "menu/menu_refs.h"
#include "menu/room_properties.h"
#include "menu/sc_main_menu.h"
#include "menu/sc_menu_online.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_list_kit.h"

// Draws the lobby's room list each frame and turns a press on a row's button into a join, a
// password prompt or a store page. on_update turns the placement and the relative sizes into the
// current_ pixel values, and on_gui lays its rows out from them. For each listed room on_gui calls
// Row, which builds the texts and flags without drawing, and then Cell, which draws one text. A
// press is only noted in the loop and goes to Press after the scroll view is closed.
ENGINE_COMPONENT(gui_servers_list);

namespace {

// Row numbers in the language's menu_window table, read through the text lambda in on_gui; they
// have to follow the order of that table.
constexpr int kTextJoin = 4;
constexpr int kTextUpdate = 5;
constexpr int kTextOldVersion = 6;
constexpr int kTextNoServers = 10;
constexpr const char* kUnknown = "unknown";
// A room that publishes this many properties or fewer comes from an older client.
constexpr std::size_t kOldPropertyCount = 10;

/// The table's row in the current language, or nullptr: rows come from other clients,
/// so a missing row is no fault of ours and is not logged.
const std::string* TableRow(const sc_language* lang, const ClassLanguage& table, int row) {
    // Both the language number and the row are checked before indexing. The result points into the
    // table passed in, so it must be used or copied while that table lives.
    if (!lang || lang->language < 0 || lang->language >= static_cast<int>(table.language.size())) {
        return nullptr;
    }
    const auto& texts = table.language[static_cast<std::size_t>(lang->language)].text;
    return row >= 0 && row < static_cast<int>(texts.size()) ? &texts[static_cast<std::size_t>(row)] : nullptr;
}

std::string Or(const std::string* text) {
    return text ? *text : std::string(kUnknown);
}

}  // namespace

// The cap is applied to the raw text and the escaping comes after it, so the cut cannot fall
// inside an escape, and what the escaping adds does not count towards the cap.
std::string gui_servers_list::CleanName(std::string_view text, int cap) {
    return Functions::EscapeRichText(PlainName(text, cap));
}

// Walks the text one UTF-8 character at a time. The cap counts kept characters, not bytes: dropped
// ones cost nothing, and 32 kept characters of three bytes each make a string of 96 bytes.
std::string gui_servers_list::PlainName(std::string_view text, int cap) {
    std::string kept;
    int chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < cap;) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 is one byte, 0xC3 shifted right by 5 is 0x6 and so
        // two, 0xE2 shifted by 4 is 0xE and so three. A byte that fits no pattern counts as one,
        // so the loop always moves on, and is dropped below as stray.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) {
            break;  // a cut-off character at the end
        }
        const bool c0 = c < 0x20 || c == 0x7F;
        // U+0080 to U+009F, the second block of control characters, are written in UTF-8 as C2 80
        // to C2 9F. The length check above makes reading the second byte stay within the text.
        const bool c1 = c == 0xC2 && len == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        const bool stray = c >= 0x80 && len == 1;  // a continuation byte without its lead
        if (!c0 && !c1 && !stray) {
            kept.append(text.substr(i, len));
            ++chars;
        }
        i += len;
    }
    return kept;
}

void gui_servers_list::on_create() {
    menu_refs::FindLanguage(engine(), script_language);
    menu_refs::Find(engine(), script_info_simple, "InfoSimple");
    menu_refs::FindMenu(engine(), script_menu);
    // A handle that is already set, for example from scene data, is kept; the search runs only for
    // an empty one.
    if (!script_menu_online) {
        script_menu_online = engine::handle_of(engine().find_object_of_type<sc_menu_online>(true));
    }
}

// Builds one row from values another client published. Table numbers out of range become "unknown"
// instead of being used as an index, and names typed by players go through CleanName.
gui_servers_list::ClassRow gui_servers_list::Row(int r, const engine::wire::RoomListing& room) const {
    const sc_language* lang = script_language.get();
    const sc_info_simple* info = script_info_simple.get();
    const room_properties::Listed p = room_properties::Read(room.properties);
    ClassRow row;
    row.index = std::to_string(r + 1) + ")";
    row.name = CleanName(room.name, kNameCap);
    row.map = lang ? Or(TableRow(lang, lang->map, p.map)) : kUnknown;
    if (info && p.mod >= 0 && p.mod < static_cast<int>(info->mod.size())) {
        const ClassMenuMod& mod = info->mod[static_cast<std::size_t>(p.mod)];
        // A negative name_index means that the setting carries its own name; otherwise the name is
        // a row of the language table. The conditional may yield a temporary table, which is fine
        // here because Or copies the string before the full expression ends.
        row.mod = mod.name_index < 0 ? CleanName(mod.name, kNameCap) : Or(TableRow(lang, lang ? lang->mod : ClassLanguage{}, mod.name_index));
    } else {
        row.mod = kUnknown;
    }
    row.game_mod = lang ? Or(TableRow(lang, lang->game_mod, p.game_mod)) : kUnknown;
    row.players = std::to_string(room.player_count) + "/" + std::to_string(room.max_players);
    row.bots = std::to_string(p.bots);
    // Without a menu the own version counts as 1. A lower own version than the room's offers
    // Update, a higher one marks the room as old, and only equal versions can join: own 1.5
    // against a room's 1.6 gives Update.
    const float own = script_menu ? script_menu->update_version : 1;
    row.button = own < p.version   ? EnumRowButton::update
                 : own > p.version ? EnumRowButton::old_version
                                   : EnumRowButton::join;
    // The lock appears only where a join is possible; for the other two states the password does
    // not matter.
    row.lock = row.button == EnumRowButton::join && room.has_password;
    row.privileged = p.privileged > 0 || draw_logo;
    row.old_properties = room.properties.size() <= kOldPropertyCount;
    // The privileged colour wins over the stripes. Otherwise rows 0, 2, 4 are white and rows 1, 3,
    // 5 take color_odd. With draw_logo set, every row counts as privileged.
    row.color = row.privileged ? color_privileged : r % 2 == 0 ? engine::Color::white() : color_odd;
    return row;
}

void gui_servers_list::on_update() {
    const engine::Vec2 screen = ListKit::Screen();
    // A common unit for fonts, icons and steps: a screen of 1920 by 1080 gives 3000 / 3 = 1000.
    // With font_size 1 the font below is then 1000 / 100 * 2 = 20.
    scale = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 3);
    const engine::Vec2 lp = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 ls = WidgetLayout::PlacementScale(transform());
    // The placement is a fraction of the screen, and the pixel offset is added after scaling, so
    // it stays the same at every resolution.
    position = engine::Vec2{lp.x * screen.x, lp.y * screen.y} + pixel_position;
    size = engine::Vec2{ls.x * screen.x, ls.y * screen.y} + pixel_size;
    rect = {position.x, position.y, size.x, size.y};
    current_slot_size = slot_size * screen;
    current_scroll_size = scroll_size * screen;
    current_slot_step = slot_step * scale * 0.1f;
    current_icon_size = scale * icon_size * 0.1f;
    current_button_size = pixel_size.x + button_size * screen.x * 0.1f;
    if (gui_style_text) {
        gui_style_text->font_size = static_cast<int>(scale / 100 * (font_size + 1));
    }
    ListKit::UpdateScroll(update_scroll, rect, current_scroll_size, scroll_position.y, Functions::GetDeltaTime());
}

// Dereferences gui_style_text without a check, so callers must have made sure that it is set, as
// on_gui does. text_plus is appended to each text drawn here.
void gui_servers_list::Cell(engine::Gui& gui, float x, float y, const std::string& text, engine::Color color) {
    const engine::Rect cell{x, y, current_slot_size.x, current_slot_size.y};
    const std::string shown = text + text_plus;
    WidgetLayout::DrawText(gui, cell, {0, 0}, shadow_offset_, shadow, shown, shown, *gui_style_text, color_shadow,
                           color);
    gui.set_color(engine::Color::white());
}

void gui_servers_list::Press(const engine::wire::RoomListing& room, EnumRowButton button) {
    sc_main_menu* menu = script_menu.get();
    // Handled before the menu check, since opening the store needs no menu.
    if (button == EnumRowButton::update) {
        if (!store_link.empty()) {
            engine().service<engine::Platform>().open_url(store_link);
        }
        return;
    }
    if (button != EnumRowButton::join || !menu) {
        return;
    }
    // The room is stored on the menu before the password screen is opened, and nothing is joined
    // on this path. Rooms without a password go straight to Join.
    if (room.has_password) {
        menu->password_room = room;
        if (sc_menu_online* lobby = script_menu_online.get()) {
            lobby->OpenPassword(true);
        }
        return;
    }
    menu->Join(room);
}

void gui_servers_list::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Vec2 screen = ListKit::Screen();
    gui.set_depth(depth);
    ListKit::SetSkin(gui, gui_skin ? &gui_skin->skin : nullptr, current_scroll_size);
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    }
    const engine::NetClient* net = engine().find_service<engine::NetClient>();
    // Stands in for the list when there is no network client. It is declared outside the
    // expression because rooms is a reference and needs it alive until the end of the method.
    const std::vector<engine::wire::RoomListing> none;
    const std::vector<engine::wire::RoomListing>& rooms = net ? net->room_list() : none;
    shadow_offset_ = WidgetLayout::ShadowOffset(shadow_size);
    // The content is one slot high per room, so 20 rooms of 50 pixels scroll over 1000. Every
    // return from here on must call end_scroll_view first, to keep the pair balanced.
    scroll_position = gui.begin_scroll_view(
        rect, scroll_position,
        {0, 0, size.x - 2 * current_scroll_size.x, current_slot_size.y * static_cast<float>(rooms.size())});
    sc_language* lang = script_language.get();
    const auto text = [&](int row) { return lang ? lang->GetText(lang->menu_window, row) : std::string(); };
    if (!gui_style_text) {
        gui.end_scroll_view();
        return;
    }
    // Missing language, info or menu handles show the same line as an empty list. Without a
    // language the text is empty and only text_plus is left.
    if (rooms.empty() || !lang || !script_info_simple || !script_menu) {
        Cell(gui, pos_name * screen.x, 0, text(kTextNoServers), color_name);
        gui.end_scroll_view();
        return;
    }
    // A press may change the list (a join leaves the lobby): act once drawing is over.
    std::optional<std::pair<engine::wire::RoomListing, EnumRowButton>> pressed;
    const engine::Vec2 step = current_slot_step;
    for (int r = 0; r < static_cast<int>(rooms.size()); ++r) {
        const engine::wire::RoomListing& room = rooms[static_cast<std::size_t>(r)];
        const ClassRow row = Row(r, room);
        const float y = current_slot_size.y * static_cast<float>(r);
        const float row_height = current_slot_size.y - 2 * step.y;
        gui.set_color(row.color);
        gui.box({step.x, step.y + y, current_slot_size.x - 2 * step.x - current_scroll_size.x + pixel_size.x,
                 row_height});
        gui.set_color(engine::Color::white());
        // The area that selects a row is narrower by current_button_size, which leaves that width
        // at the right end for the button column.
        const engine::Rect area{step.x, step.y + y, current_slot_size.x - 2 * step.x - current_button_size,
                                row_height};
        // Zero alpha is meant for the hit test alone; setting white again afterwards keeps it from
        // carrying over to the drawing that follows.
        gui.set_color({1, 1, 1, 0});
        if (ListKit::Row(gui, area, update_scroll.can_press)) {
            selected = true;
            select_index = r;
        }
        gui.set_color(engine::Color::white());
        if (selected && select_index == r && !texture_select.empty()) {
            gui.set_color(engine::Color::green());
            gui.draw_texture(area, texture_select);
            gui.set_color(engine::Color::white());
        }
        Cell(gui, pos_index * screen.x, y, row.index, color_index);
        if (row.privileged && !icon_admin.empty()) {
            gui.draw_texture({pos_admin * screen.x, y + current_slot_size.y / 2 - current_icon_size / 2,
                              current_icon_size, current_icon_size},
                             icon_admin);
        }
        Cell(gui, pos_name * screen.x, y, row.name, color_name);
        Cell(gui, pos_map * screen.x, y, row.map, color_map);
        Cell(gui, pos_mod * screen.x, y, row.mod, color_mod);
        Cell(gui, pos_game_mod * screen.x, y, row.game_mod, color_game_mod);
        Cell(gui, pos_players * screen.x, y, row.players, color_players);
        Cell(gui, pos_bots * screen.x, y, row.bots, color_bots);

        const engine::Rect button{pos_button * screen.x, y, current_button_size, current_slot_size.y};
        // Rooms of an older version get no hit test at all, so their caption is plain text.
        if (row.button != EnumRowButton::old_version) {
            gui.set_color({1, 1, 1, 0});
            if (ListKit::Row(gui, button, update_scroll.can_press)) {
                // Copies the listing, because rooms refers to the client's own list.
                pressed.emplace(room, row.button);
            }
            gui.set_color(engine::Color::white());
        }
        const int caption = row.button == EnumRowButton::join     ? kTextJoin
                            : row.button == EnumRowButton::update ? kTextUpdate
                                                                  : kTextOldVersion;
        const engine::Color caption_color =
            row.button == EnumRowButton::old_version ? engine::Color::white() : color_button;
        Cell(gui, button.x, y, text(caption), caption_color);
        if (row.lock) {
            if (engine::TextureAsset* lock = icon_lock.LoadAsync().get()) {
                // At the column's far end, so that the caption stays readable.
                const float side = current_slot_size.y - 2 * step.y;
                // With a button 120 wide, a slot 50 high and a step of 2, the side is 46 and the
                // lock starts 74 from the button's left edge. A button narrower than the lock
                // starts it at 0, not to the left of the column.
                gui.draw_texture({button.x + std::max(current_button_size - side, 0.0f), y + step.y, side, side},
                                 lock->texture());
            }
        }
        if (row.old_properties && row.button != EnumRowButton::old_version) {
            Cell(gui, button.x, y, text(kTextOldVersion), engine::Color::white());
        }
    }
    gui.end_scroll_view();
    if (pressed) {
        Press(pressed->first, pressed->second);
    }
}
