// The canvas player list, its team blocks and rows.
#include "battle/windows/wn_player_list.h"

#include <algorithm>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"

// Sorts the battle's seats into team blocks and shows them as rows on the canvas, with buttons for
// bots, restart, votes and moderation. UpdatePlayerList is the only place where seats are dealt
// out: it makes the missing blocks and refills their seat lists. Each block's on_update then makes
// rows and binds them to its seats by position, and each row's on_update copies its seat's values
// to the widgets. Selection runs the other way, from a row to the list and on to the window
// manager, where the vote window's target is kept. The dealing is not repeated each frame, so
// whatever changes teams or seats must be followed by UpdatePlayerList.
ENGINE_COMPONENT(wn_player_list);
ENGINE_COMPONENT(ui_team_element);
ENGINE_COMPONENT(ui_player_element);

namespace {
constexpr int kPlay = 3;          // menu_button
constexpr int kSpectator = 92;    // gwn_other
constexpr int kBanMinutes = 5;    // the row's timed ban

// Touches the object only on a real change, since callers ask every frame; a null object is
// ignored.
void ShowIfDiffers(engine::GameObject* o, bool shown) {
    if (o && o->active_self() != shown) {
        o->set_active(shown);
    }
}

// Compares first, so a text that stays the same from frame to frame is not assigned again.
void SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
    if (engine::Text* x = t.get(); x && x->text != text) {
        x->text = text;
    }
}

}  // namespace

// ---- the list -------------------------------------------------------------------------------

sc_game* wn_player_list::Game() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    windows* w = script_windows.get();
    return w ? w->script_game.get() : nullptr;
}

bool wn_player_list::InCharge() const {
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // Outside a room there is no master client, so the local player decides.
    return !net.in_room() || net.is_master();
}

void wn_player_list::Activate() {
    // Set only when the window opens; a later change of master does not show here until the next
    // Activate.
    ShowIfDiffers(admin_window.get(), InCharge());
    UpdatePlayerList();
}

ui_team_element* wn_player_list::CreateTeamElement() {
    // The template is checked before it is used, so a wrong name ends in the log line below and a
    // null result.
    engine::GameObject* made =
        engine().has_template(element_team_prefab) ? engine().instantiate(element_team_prefab, parent.get()) : nullptr;
    ui_team_element* block = made ? made->get_component<ui_team_element>() : nullptr;
    if (!block) {
        engine::log_once("wn_player_list: the team block template \"" + element_team_prefab + "\" makes no block");
        if (made) {
            // An object made without the block component would otherwise stay under the parent
            // with nothing holding it.
            engine().destroy(made);
        }
        return nullptr;
    }
    made->transform().set_local_scale({1, 1, 1});
    // The block passes this link on to its rows, which need it for selection, colours and icons.
    block->script_player_list = engine::handle_of(this);
    element_team.push_back(engine::handle_of(block));
    return block;
}

void wn_player_list::UpdatePlayerList() {
    // Rows are tied to seats by position, so after a new dealing the same row may show another
    // player. Dropping the selection here and in the window manager keeps a vote from going to the
    // wrong one.
    select_element.reset();
    if (windows* w = script_windows.get()) {
        w->current_player_info.reset();
    }
    sc_game* game = Game();
    if (!game) {
        return;
    }
    const std::size_t teams = game->team.size();
    // Dead handles go first, so the size counts living blocks and the loop below may use each
    // block without a null check.
    std::erase_if(element_team, [](const engine::Handle<ui_team_element>& h) { return !h; });
    // Two teams need three blocks: 0 and 1 for the sides and 2 for the spectators.
    while (element_team.size() < teams + 1) {
        if (!CreateTeamElement()) {
            // Gives up at the first failure; trying again would never end, as the count would not
            // grow.
            return;
        }
    }
    sc_language* l = language.get();
    // Runs over surplus blocks from a battle with more teams as well: they lose their seats and
    // are hidden below.
    for (std::size_t a = 0; a < element_team.size(); ++a) {
        ui_team_element* block = element_team[a].get();
        block->player_info.clear();
        if (a < teams) {
            block->team = static_cast<int>(a);
            block->color = a < game->team_info.size() ? game->team_info[a].all_mod.color : engine::Color::white();
            block->team_name = game->team[a].team_name;
        } else {
            block->team = -1;
            block->color = engine::Color::white();
            block->team_name = l ? l->GetText(l->gwn_other, kSpectator) : std::string();
        }
        if (engine::Text* name = block->t_name.get()) {
            name->color = block->color;
        }
        // Index teams is the spectators' block, so it stays visible even when empty.
        block->object().set_active(a <= teams);
    }
    for (const engine::Handle<sc_player_info>& h : game->all_player_info) {
        const sc_player_info* seat = h.get();
        if (!seat) {
            continue;
        }
        // A team outside the battle's sides counts as a spectator.
        const bool side = seat->team >= 0 && static_cast<std::size_t>(seat->team) < teams;
        // With two teams, team 1 goes to block 1, while -1 and 5 both go to block 2. Seats keep
        // the order of the match within a block.
        element_team[side ? static_cast<std::size_t>(seat->team) : teams]->player_info.push_back(h);
    }
}

void wn_player_list::SelectElement(ui_player_element* _element) {
    select_element = engine::handle_of(_element);
    if (windows* w = script_windows.get()) {
        // The window manager gets the seat, not the row, so the vote does not depend on the row; a
        // null element clears both.
        w->current_player_info = _element ? _element->player_info : engine::Handle<sc_player_info>{};
    }
}

void wn_player_list::on_update() {
    sc_game* game = Game();
    sc_language* l = language.get();
    if (const sc_player_info* own = game ? game->player_info.get() : nullptr; own && l) {
        // The button names what the player can change to: play for a spectator, spectator for a
        // player in a team.
        SetText(t_spectator, own->team < 0 ? l->GetText(l->menu_button, kPlay) : l->GetText(l->gwn_other, kSpectator));
    }
    const engine::NetClient& net = engine().service<engine::NetClient>();
    const ui_player_element* chosen = select_element.get();
    const sc_player_info* seat = chosen ? chosen->player_info.get() : nullptr;
    // A vote needs a room and a chosen human, so the buttons hide for bots and after the selection
    // is dropped.
    ShowIfDiffers(vote_buttons.get(), net.in_room() && seat && seat->player);
}

void wn_player_list::ButtonBack() {
    if (windows* w = script_windows.get()) {
        w->ActivateWindow(EnumWindow::none);
    }
}

void wn_player_list::ButtonSpectator() {
    if (sc_game* game = Game()) {
        game->Spectator();
        // The blocks hold their own lists of seats, so they must be dealt again after the change.
        UpdatePlayerList();
    }
}

void wn_player_list::ButtonAddBot() {
    // Asked again at the press, because the master may have changed since the window opened.
    if (sc_game* game = Game(); game && InCharge()) {
        game->AddBot();
        UpdatePlayerList();
    }
}

void wn_player_list::ButtonRemBot() {
    if (sc_game* game = Game(); game && InCharge()) {
        game->RemBot();
        UpdatePlayerList();
    }
}

void wn_player_list::ButtonRestart() {
    sc_game* game = Game();
    if (!game || !InCharge()) {
        return;
    }
    ButtonBack();
    game->Restart();
}

void wn_player_list::ButtonVoteCick() {
    windows* w = script_windows.get();
    const ui_player_element* chosen = select_element.get();
    const sc_player_info* seat = chosen ? chosen->player_info.get() : nullptr;
    // The same condition on the seat as for showing the buttons, checked again because the seat
    // may have gone in between.
    if (w && seat && seat->player) {
        // The kind of vote is set before the window opens, so it is already there when the vote
        // window starts.
        w->current_vote = EnumVoteType::kick;
        w->ActivateWindow(EnumWindow::vote);
    }
}

// ---- a team block ----------------------------------------------------------------------------

ui_player_element* ui_team_element::CreateElement() {
    engine::GameObject* made =
        engine().has_template(element_prefab) ? engine().instantiate(element_prefab, &object()) : nullptr;
    ui_player_element* row = made ? made->get_component<ui_player_element>() : nullptr;
    if (!row) {
        engine::log_once("ui_team_element: the row template \"" + element_prefab + "\" makes no row");
        if (made) {
            engine().destroy(made);
        }
        return nullptr;
    }
    made->transform().set_local_scale({1, 1, 1});
    if (engine::Text* name = row->t_name.get()) {
        // Set once, when the row is made; the row's own update leaves the name's colour alone.
        name->color = color;
    }
    row->script_player_list = script_player_list;
    element.push_back(engine::handle_of(row));
    return row;
}

void ui_team_element::on_update() {
    // Removing dead rows first lets the count below notice them, and a new row is made in their
    // place.
    std::erase_if(element, [](const engine::Handle<ui_player_element>& h) { return !h; });
    if (element.size() < player_info.size()) {
        CreateElement();  // one row a frame
        // Rows and heading wait until there are enough rows: a block with 8 seats and none yet
        // makes one in each of 8 updates and fills them in the ninth.
        return;
    }
    int alive = 0;
    for (std::size_t i = 0; i < element.size(); ++i) {
        ui_player_element* row = element[i].get();
        if (i < player_info.size()) {
            ShowIfDiffers(&row->object(), true);
            // Bound anew each update, so a changed seat list reaches the rows without any call to
            // them.
            row->player_info = player_info[i];
            if (const sc_player_info* seat = player_info[i].get(); seat && !seat->death) {
                ++alive;
            }
        } else {
            ShowIfDiffers(&row->object(), false);
        }
    }
    // Shows the living and the whole count: five seats with two dead read "3/5" after the team
    // name.
    SetText(t_name, Functions::EscapeRichText(team_name) + " - " + std::to_string(alive) + "/" +
                        std::to_string(player_info.size()));
}

// ---- a row ------------------------------------------------------------------------------------

void ui_player_element::on_update() {
    const sc_player_info* seat = player_info.get();
    wn_player_list* list = script_player_list.get();
    // A row without a living seat keeps its last contents; hiding it is the block's job.
    if (!seat) {
        return;
    }
    ShowIfDiffers(admin_menu.get(), seat->player);
    if (engine::Image* b = i_button.get()) {
        // Marks the row of this client's own seat; other rows go back to white, since a row can
        // pass from one seat to another.
        b->color = seat->player_controll && list ? list->color_select : engine::Color::white();
    }
    if (engine::Image* s = i_select.get()) {
        // Compared every frame, so choosing one row takes the mark off the former one without
        // telling it.
        s->set_enabled(list && list->select_element.get() == this);
    }
    if (engine::Image* a = i_avatar.get()) {
        const sc_info_simple* simple = list ? list->script_info_simple.get() : nullptr;
        if (simple && seat->avatar >= 0 && static_cast<std::size_t>(seat->avatar) < simple->avatar.size()) {
            ClassAvatar avatar = simple->avatar[static_cast<std::size_t>(seat->avatar)];
            // Asked for in every update until the sprite is there; meanwhile the image keeps what
            // it showed.
            if (const engine::SpriteAsset* s = avatar.sprite.LoadAsync().get()) {
                const engine::TextureAsset* texture = s->texture.get();
                a->sprite.texture = texture ? texture->texture() : engine::Texture{};
                a->sprite.rect = s->rect;
                a->sprite.pivot = s->pivot;
            }
        }
    }
    if (engine::Image* p = i_platform.get(); p && list) {
        // The order decides: an admin gets the admin icon whatever the platform, and the platform
        // counts only for other humans.
        if (seat->admin) {
            p->sprite = list->img_admin;
        } else if (!seat->player) {
            p->sprite = list->img_bot;
        } else if (seat->platform >= 0 && static_cast<std::size_t>(seat->platform) < list->img_platform.size()) {
            p->sprite = list->img_platform[static_cast<std::size_t>(seat->platform)];
        } else {
            p->sprite = {};  // a platform without an icon shows none
        }
    }
    SetText(t_name, Functions::EscapeRichText(seat->profile_name));
    SetText(t_money, std::to_string(seat->money));
    SetText(t_kills, std::to_string(seat->kills));
    SetText(t_deaths, std::to_string(seat->deaths));
    if (engine::Image* d = i_death.get()) {
        d->set_enabled(seat->death);
    }
}

void ui_player_element::Select() {
    if (wn_player_list* list = script_player_list.get()) {
        // Only the list's handle changes here; the highlight follows in the rows' next update.
        list->SelectElement(this);
    }
}

void ui_player_element::Ban() {
    // The handle is looked up at the press, as the seat may have left since the row was drawn; the
    // other moderation buttons do the same.
    if (sc_player_info* seat = player_info.get()) {
        seat->Ban();
    }
}

void ui_player_element::BanMin() {
    if (sc_player_info* seat = player_info.get()) {
        seat->BanMin(kBanMinutes);
    }
}

void ui_player_element::BanForever() {
    if (sc_player_info* seat = player_info.get()) {
        seat->BanForever();
    }
}

void ui_player_element::UnBan() {
    if (sc_player_info* seat = player_info.get()) {
        seat->UnBan();
    }
}

void ui_player_element::Kick() {
    if (sc_player_info* seat = player_info.get()) {
        seat->Kick();
    }
}

void ui_player_element::Kill() {
    if (sc_player_info* seat = player_info.get()) {
        seat->Kill();
    }
}
