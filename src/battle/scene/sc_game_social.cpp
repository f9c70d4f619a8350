// The social side of a battle: bot seats, the local player's side, kick and ban
// votes, the kill feed, the chat line and the battle log. Online the room's master
// client decides bots and votes; offline every call runs here.
#include <algorithm>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "save/sc_info_simple.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/ui_info.h"
#include "widgets/widget_layout.h"

namespace {

constexpr int kMaxBots = 100;
constexpr int kBotNames = 1000;  // "Bot " + 0..999
constexpr float kVoteTime = 30;
constexpr int kVoteMinPlayers = 4;
constexpr int kBanMinutes = 10;
constexpr int kSiegeIcon = 10000;  // kill-feed weapons from here on are engine icons

bool BotsFrozen(EnumGameMod mode) { return mode == EnumGameMod::Battle || mode == EnumGameMod::Empty; }

// The seat's shown name; a seat copied from another client may not carry it yet,
// and then the room's name of its owner stands in.
std::string SeatName(const sc_player_info& seat, const engine::NetClient& net) {
    if (!seat.profile_name.empty()) {
        return seat.profile_name;
    }
    const engine::NetView* view = seat.get_component<engine::NetView>();
    const engine::NetPlayer* owner = view ? net.player(view->owner()) : nullptr;
    // The name may still come back empty, when the seat has no net view or its owner is not known
    // to the room.
    return owner ? owner->nickname : std::string();
}

}  // namespace

void sc_game::SocialMethods(engine::Methods<sc_game>& m) {
    // The names registered here must match the strings in the rpc calls of this file. A method
    // renamed in one place only would no longer be reached.
    m.remote("VoteNet", &sc_game::VoteNet).remote("VoteWindowNet", &sc_game::VoteWindowNet);
    m.remote("VotePlusNet", &sc_game::VotePlusNet).remote("AddKillsListNet", &sc_game::AddKillsListNet);
    m.remote("RoomInfoNet", &sc_game::RoomInfoNet);
    m.add("VotePlus", &sc_game::VotePlus).add("VoteMap", &sc_game::VoteMap);
    m.add("AddBot", &sc_game::AddBot).add("RemBot", &sc_game::RemBot).add("SortList", &sc_game::SortList);
}

// ---- bot seats ------------------------------------------------------------------------------

void sc_game::AddBot() {
    engine::NetClient& net = *Net();
    if (!net.is_master() || BotsFrozen(game_mod) || bots >= kMaxBots) {
        return;
    }
    sc_net_work* network = script_network.get();
    if (!network) {
        engine::log("sc_game.AddBot: no room layer; no bot is made");
        return;
    }
    // The number serves only the shown name, so two bots may draw the same one. The second
    // argument is the count before this bot, so the first bot passes "0".
    const std::string name = "Bot " + std::to_string(engine().random().range(0, kBotNames));
    sc_player_info* seat = network->AddPlayerInfo(name, std::to_string(bots), false);
    if (!seat) {
        return;
    }
    seat->team = bot_team;
    // The counters move only once the seat exists, so a failed AddPlayerInfo leaves bots and
    // bot_team as they were.
    bots += 1;
    const int teams = std::max(1, static_cast<int>(team.size()));
    // Bots are dealt to the sides in turn: with three sides the seats go to 0, 1, 2, 0 and so on.
    // After this line bot_team names the side of the next bot. The floor of 1 for teams keeps it
    // at 0 while there are no sides.
    bot_team = bot_team + 1 >= teams ? 0 : bot_team + 1;
    if (net.in_room()) {
        net.set_room_property("b", bots);
    }
}

void sc_game::RemBot() {
    engine::NetClient& net = *Net();
    if (!net.is_master() || BotsFrozen(game_mod) || bots <= 0) {
        return;
    }
    sc_player_info* last = nullptr;
    // Takes the bot seat nearest the end of the list, passing over players and dead handles.
    for (auto it = all_player_info.rbegin(); it != all_player_info.rend() && !last; ++it) {
        sc_player_info* seat = it->get();
        if (seat && !seat->player) {
            last = seat;
        }
    }
    if (!last) {
        return;
    }
    last->KillNet();
    last->DestroyObjectNet();
    std::erase_if(all_player_info, [&](const engine::Handle<sc_player_info>& h) { return h.get() == last; });
    bots -= 1;
    // Undoes the turn taken in AddBot. With two sides and bot_team at 0, the step back wraps to 1,
    // the side that was dealt the last bot, so the next bot goes there again.
    bot_team -= 1;
    if (bot_team < 0) {
        bot_team = std::max(0, static_cast<int>(team.size()) - 1);
    }
    if (net.in_room()) {
        net.set_room_property("b", bots);
    }
}

// ---- sides and seat lists --------------------------------------------------------------------

void sc_game::SetTeam(int _team) {
    sc_player_info* seat = player_info.get();
    if (!seat) {
        return;
    }
    // A side out of range becomes -1, the value SortList files under spectators.
    seat->team = _team >= 0 && _team < static_cast<int>(team.size()) ? _team : -1;
    LoadModUnits();
}

void sc_game::SortList() {
    // The lists are rebuilt from all_player_info on each call, so they are emptied first.
    // Otherwise a second call would list each seat twice and double leave_count.
    spector_player.clear();
    for (ClassTeam& t : team) {
        t.player_info.clear();
        t.leave_count = 0;
    }
    for (const engine::Handle<sc_player_info>& h : all_player_info) {
        sc_player_info* seat = h.get();
        if (!seat) {
            continue;
        }
        if (seat->team < 0) {
            spector_player.push_back(h);
            continue;
        }
        if (seat->team >= static_cast<int>(team.size())) {
            continue;  // a side this battle does not have
        }
        ClassTeam& t = team[static_cast<std::size_t>(seat->team)];
        t.player_info.push_back(h);
        // leave_count holds the seats of this side that are still alive.
        if (!seat->death) {
            t.leave_count += 1;
        }
    }
}

// Matches by the network owner of the seat's view and returns the first hit. Dead handles and
// seats without a view are passed over, and null means nobody matched.
sc_player_info* sc_game::FindPlayerInfo(int _player) {
    for (const engine::Handle<sc_player_info>& h : all_player_info) {
        sc_player_info* seat = h.get();
        const engine::NetView* view = seat ? seat->get_component<engine::NetView>() : nullptr;
        if (view && view->owner() == _player) {
            return seat;
        }
    }
    return nullptr;
}

// ---- votes -------------------------------------------------------------------------------------

void sc_game::Vote(int _player, const std::string& _reason, EnumVoteType _type) {
    std::string voter;
    if (const sc_info_simple* simple = script_info_simple.get()) {
        voter = simple->prifile_info.name;
    }
    engine::NetView* view = net_view.get();
    // Online the request goes to the master alone, which opens the vote for the whole room;
    // offline the same method is called here.
    if (view && Net()->in_room()) {
        view->rpc("VoteNet", engine::NetTarget::Master, {_player, _reason, voter, static_cast<int>(_type)});
    } else {
        VoteNet(_player, _reason, voter, static_cast<int>(_type));
    }
}

void sc_game::VoteNet(int _player, const std::string& _reason, const std::string& _voter, int _type) {
    engine::NetClient& net = *Net();
    // One vote runs at a time: while vote_player.vote is set, a new request is dropped without a
    // message.
    if (!net.is_master() || vote_player.vote) {
        return;
    }
    // The kind may come over the network and is cast to the enum further down, so any other value
    // has to stop here.
    if (_type != static_cast<int>(EnumVoteType::kick) && _type != static_cast<int>(EnumVoteType::ban)) {
        engine::log_once("sc_game.VoteNet: vote kind " + std::to_string(_type) + " is neither kick nor ban; dropped");
        return;
    }
    sc_player_info* target = FindPlayerInfo(_player);
    if (!target) {
        return;
    }
    // Online the voter is whoever the server says sent the call, never a name it carries.
    std::string voter = _voter;
    if (net.in_room() && net.sender() != 0) {
        const sc_player_info* seat = FindPlayerInfo(net.sender());
        const engine::NetPlayer* player = net.player(net.sender());
        voter = seat ? SeatName(*seat, net) : (player ? player->nickname : std::string());
    }
    // The tally and the voter list are wiped with each new vote, or earlier yes votes would count
    // against the new target. The caller's own yes is not included: the count starts at 0 and
    // grows only through VotePlusNet.
    vote_player.type = static_cast<EnumVoteType>(_type);
    vote_player.vote = true;
    vote_player.timer = kVoteTime;
    vote_player.vote_count = 0;
    vote_player.voters.clear();
    vote_player.player_info = engine::handle_of(target);
    if (sc_net_work* network = script_network.get()) {
        network->InfoAdd(static_cast<int>(sc_net_work::EnumInfoAdd::vote), voter);
    }
    const std::string name = SeatName(*target, net);
    engine::NetView* view = net_view.get();
    if (view && net.in_room()) {
        view->rpc("VoteWindowNet", engine::NetTarget::All, {name, _reason, _type});
    } else if (sc_input* input = script_input.get()) {
        input->OpenVoteWindow(name, _reason, static_cast<EnumVoteType>(_type));
    }
}

void sc_game::VoteWindowNet(const std::string& _name, const std::string& _reason, int _type) {
    // Checked again on the receiving side, since each client casts the int for itself.
    if (_type != static_cast<int>(EnumVoteType::kick) && _type != static_cast<int>(EnumVoteType::ban)) {
        return;
    }
    // The question escapes the name and the reason itself.
    if (sc_input* input = script_input.get()) {
        input->OpenVoteWindow(_name, _reason, static_cast<EnumVoteType>(_type));
    }
}

void sc_game::VotePlus() {
    engine::NetView* view = net_view.get();
    if (view && Net()->in_room()) {
        view->rpc("VotePlusNet", engine::NetTarget::Master);
    } else {
        VotePlusNet();
    }
}

void sc_game::VotePlusNet() {
    engine::NetClient& net = *Net();
    if (!net.is_master() || !vote_player.vote) {
        return;
    }
    sc_player_info* target = vote_player.player_info.get();
    if (!target) {
        return;
    }
    // One yes per room player, by the sender the server stamped on the call.
    const int voter = net.sender();
    if (std::find(vote_player.voters.begin(), vote_player.voters.end(), voter) != vote_player.voters.end()) {
        return;
    }
    vote_player.voters.push_back(voter);
    vote_player.vote_count += 1;
    const int players = net.in_room() ? static_cast<int>(net.players().size()) : 1;
    // Both limits must be met: at least 4 players, and yes votes of half their number, rounded
    // down. With 8 players the fourth yes passes the vote, with 5 the second does. Offline the
    // number of players is 1, so no vote passes.
    if (players < kVoteMinPlayers || vote_player.vote_count < players / 2) {
        return;
    }
    if (vote_player.type == EnumVoteType::ban) {
        target->BanMin(kBanMinutes);
    } else if (vote_player.type == EnumVoteType::kick) {
        target->Kick();
    }
    VoteFalse();
}

// ---- kill feed -------------------------------------------------------------------------------

void sc_game::AddKillsList(const std::string& _killer, const std::string& _victim, int _killer_team, int _victim_team,
                           int _weapon, bool _horse) {
    // Names, sides and weapon travel as raw values, and each client looks up colours and icon for
    // itself in AddKillsListNet.
    engine::NetView* view = net_view.get();
    if (view && Net()->in_room()) {
        view->rpc("AddKillsListNet", engine::NetTarget::All,
                  {_killer, _victim, _killer_team, _victim_team, _weapon, _horse});
    } else {
        AddKillsListNet(_killer, _victim, _killer_team, _victim_team, _weapon, _horse);
    }
}

void sc_game::AddKillsListNet(const std::string& _name1, const std::string& _name2, int _team1, int _team2,
                              int _weapon, bool _horse) {
    const auto color = [&](int t) {
        if (t < 0 || t >= static_cast<int>(team_info.size())) {
            engine::log_once("sc_game.AddKillsListNet: team " + std::to_string(t) + " is not a team slot; drawn white");
            return engine::Color::white();
        }
        return team_info[static_cast<std::size_t>(t)].all_mod.color;
    };
    ClassGKL_Element line;
    // Markup in a name is escaped before it enters the feed, or a tag typed into a player name
    // could restyle the line.
    line.text1 = Functions::EscapeRichText(_name1);
    line.text2 = Functions::EscapeRichText(_name2);
    line.color1 = color(_team1);
    line.color2 = color(_team2);
    line.horse = _horse;
    engine::TextureAsset* icon = nullptr;
    // Weapon 10002 picks engine icon 2, while 37 picks the image of catalogue item 37. Negative
    // numbers fit neither range and leave the line without an icon.
    if (_weapon >= kSiegeIcon) {
        const int k = _weapon - kSiegeIcon;
        if (k < static_cast<int>(res_texture_kill.path.size())) {
            icon = res_texture_kill.LoadAsync(k).get();
        } else {
            engine::log_once("sc_game.AddKillsListNet: engine kill icon " + std::to_string(k) +
                             " is not among the icons; the line has none");
        }
    } else if (sc_info* info = script_info.get(); info && _weapon >= 0 &&
                                                   _weapon < static_cast<int>(info->objects.size())) {
        icon = info->objects[static_cast<std::size_t>(_weapon)].image_res.LoadAsync().get();
    } else {
        engine::log_once("sc_game.AddKillsListNet: weapon " + std::to_string(_weapon) +
                         " is not in the catalogue; the line has no icon");
    }
    if (icon) {
        line.texture = icon->texture();
    }
    sc_input* input = script_input.get();
    gui_kills_list* feed = input ? input->list_kills.get() : nullptr;
    if (!feed) {
        return;
    }
    // The oldest lines are dropped until there is room for one more, so the push below does not
    // take the feed past kMaxFeed.
    while (feed->element.size() >= kMaxFeed) {
        feed->element.erase(feed->element.begin());
    }
    feed->element.push_back(std::move(line));
    feed->object().set_active(true);
    feed->set_enabled(true);
    kills_timer = 0;
}

// ---- chat, room info lines and the battle log ---------------------------------------------

void sc_game::AddChatMessage(const std::string& _text) {
    // "Player" is used only while there is no room layer or no seat. A seat with an empty name
    // gives an empty name.
    std::string name = "Player";
    const sc_net_work* network = script_network.get();
    if (const sc_player_info* seat = network ? network->player_info.get() : nullptr) {
        name = seat->profile_name;
    }
    const std::string line = sc_net_work::ChatLine(name, _text);
    if (sc_net_work* n = script_network.get()) {
        n->InfoAdd(static_cast<int>(sc_net_work::EnumInfoAdd::text), line);
    } else {
        RoomInfoNet(static_cast<int>(sc_net_work::EnumInfoAdd::text), line);
    }
}

void sc_game::RoomInfoNet(int _kind, const std::string& _text) {
    // Without a room layer only text lines are shown, and other kinds, such as vote notices, are
    // dropped. SafeChatLine is applied here because the line then reaches the screen and the chat
    // list directly.
    if (sc_net_work* network = script_network.get()) {
        network->InfoAddNet(_kind, _text);
    } else if (_kind == static_cast<int>(sc_net_work::EnumInfoAdd::text)) {
        const std::string line = sc_net_work::SafeChatLine(_text);
        InfoAdd(line, engine::Color::white());
        chat.push_back(line);
    }
}

void sc_game::InfoAdd(const std::string& _text, engine::Color _color) {
    // The log below is filled even when there is no list on the screen, so those lines are still
    // kept.
    if (sc_input* input = script_input.get()) {
        if (ui_info* list = input->list_info.get()) {
            list->AddElement(_text, _color);
        }
    }
    ClassLog line;
    line.text = _text;
    line.color = _color;
    all_log.push_back(std::move(line));
    // Only the surplus at the front goes: one line over the limit removes just the oldest one.
    if (all_log.size() > kMaxLog) {
        all_log.erase(all_log.begin(), all_log.begin() + static_cast<std::ptrdiff_t>(all_log.size() - kMaxLog));
    }
}

void sc_game::DrawText(engine::Vec2 _position, const std::string& _text, int _gui_style, float _font_size) {
    if (_gui_style != 0) {
        return;  // only the one shadowed style exists
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    // One percent of width plus height is the unit. At 1920 by 1080 it is 30, so a _font_size of
    // 1.5 gives a size of 45 and the black shadow lies 3 units up and to the left.
    const float a = static_cast<float>(WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) * 0.01f;
    gui_style_0.font_size = static_cast<int>(a * _font_size);
    gui_style_0.normal.text_color = engine::Color::black();
    gui.set_color(engine::Color::white());
    // The shadow is drawn first so that the white text covers it. Both labels share gui_style_0,
    // so its colour has to change between the two calls.
    gui.label({_position.x - a / 10, _position.y - a / 10, 100, 100}, _text, &gui_style_0);
    gui_style_0.normal.text_color = engine::Color::white();
    gui.label({_position.x, _position.y, 100, 100}, _text, &gui_style_0);
    gui.set_color(engine::Color::white());
}
