// The room layer's seats, info lines, round state, ban list and own-client
// moderation. Offline every seat is a plain copy of the seat template and every
// info line stays on this machine.
#include "menu/sc_net_work.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "battle/scene/sc_game.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/gui_servers_list.h"
#include "menu/room_properties.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"

// Connects the player's seat, the room's info lines and the ban rules to the network client, with
// local calls where there is no room. on_create links the game and info objects and starts
// listening; on_update then follows changes of connection and master. Info lines go out as an rpc
// and arrive in InfoAddNet, which checks them against the sender before they are shown. The round
// state travels through on_stream, where the reader checks ranges before applying it. Bans of this
// client are saved and announced first, and lead through a delayed Kick back to the menu.
ENGINE_COMPONENT(sc_net_work);

namespace {

constexpr float kStartBanCheck = 3;  // seconds after joining
constexpr float kBanKick = 3;        // seconds from a ban's line to leaving
// menu_window
constexpr int kTextConnection = 15, kTextJoined = 18, kTextLeft = 19, kTextBanned = 20, kTextStartedVoting = 53;
const engine::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

// Gives an empty string when the game or its language is missing, so callers can join the result
// without a test.
std::string Text(sc_game* game, int index) {
    sc_language* l = game ? game->language.get() : nullptr;
    return l ? l->GetText(l->menu_window, index) : std::string();
}

}  // namespace

void sc_net_work::on_create() {
    engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_info_simple, "InfoSimple");
    StartOptions();
    engine::NetClient& net = engine().service<engine::NetClient>();
    master_client = net.is_master();
    // The guard keeps a repeated on_create from adding a second listener, which would handle each
    // room event twice.
    if (!listening_) {
        listening_ = true;
        net.listen([this](const engine::NetEvent& e) { OnNet(e); }, engine::handle_of(this));
    }
}

// offline_ is a snapshot that InfoAdd reads later; on_update does not refresh it when a connection
// comes up.
void sc_net_work::StartOptions() {
    // Offline the layer's view stays a local one: every call below runs here.
    offline_ = !engine().service<engine::NetClient>().connected();
}

void sc_net_work::on_update() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    // A held name lasts until the next update, so the leave and the change of master must both
    // arrive between two updates for the new master to announce it.
    left_pending_.reset();  // a leave that made no other client the master is somebody else's to announce
    const float dt = engine().time().delta_time;
    if (net.in_room() && net.is_master()) {
        // Time is counted while this client is the master. The timer restarts from 0, so time
        // beyond the interval is not carried over.
        ban_list_timer += dt;
        if (ban_list_timer >= kBanListCheck) {
            CheckBanList();
            ban_list_timer = 0;
        }
    }
    // connected holds the last known state and is compared with the network client to find a
    // change. Losing the connection leads to the menu, hence the return; gaining one is passed on
    // to the controller. Offline both sides are false and nothing happens.
    if (connected) {
        if (!net.connected()) {
            Disconnect();
            return;
        }
        master_client = net.is_master();
    } else if (net.connected()) {
        connected = true;
        if (sc_game* game = script_game.get()) {
            game->connected = true;
        }
    }
}

void sc_net_work::OnNet(const engine::NetEvent& e) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (!net.in_room()) {
        return;
    }
    if (e.kind == engine::NetEventKind::PlayerLeft) {
        // The nickname is the fallback; the loop below replaces it with the profile name if the
        // player's seat is still listed.
        std::string name = sc_player_info::PlainName(e.player.nickname);
        if (const sc_game* game = script_game.get()) {
            for (const engine::Handle<sc_player_info>& h : game->all_player_info) {
                const sc_player_info* seat = h.get();
                const engine::NetView* view = seat ? seat->get_component<engine::NetView>() : nullptr;
                // The owner alone is not enough: the player flag passes over seats that were made
                // with player set to false.
                if (view && seat->player && view->owner() == e.player.actor && !seat->profile_name.empty()) {
                    name = seat->profile_name;
                }
            }
        }
        // One line on every client: the master announces it. When the master itself
        // left, the client that takes over does, once it hears it is the master.
        if (net.is_master()) {
            InfoAdd(static_cast<int>(EnumInfoAdd::left), name);
        } else {
            left_pending_ = name;
        }
        return;
    }
    if (e.kind == engine::NetEventKind::MasterSwitched && left_pending_ && net.is_master()) {
        InfoAdd(static_cast<int>(EnumInfoAdd::left), *left_pending_);
        // Cleared after sending, so a further change of master before the next update does not
        // repeat the line.
        left_pending_.reset();
    }
}

// ---- seats ------------------------------------------------------------------------------------

void sc_net_work::AddPlayer() {
    // Seats of the players already in the room came before this scene's controller did.
    if (sc_game* game = engine::Linked(engine(), script_game, "Game")) {
        // Adopts the seats that already exist: each is given the controller and listed once. The
        // search before push_back keeps a repeated call from doubling them.
        for (sc_player_info* seat : engine().find_objects_of_type<sc_player_info>()) {
            const engine::Handle<sc_player_info> h = engine::handle_of(seat);
            seat->script_game = engine::handle_of(game);
            if (std::find(game->all_player_info.begin(), game->all_player_info.end(), h) ==
                game->all_player_info.end()) {
                game->all_player_info.push_back(h);
            }
        }
    }
    std::string name;
    std::string id;
    if (const sc_info_simple* simple = engine::Linked(engine(), script_info_simple, "InfoSimple")) {
        name = simple->prifile_info.name;
        id = simple->prifile_info.id;
    }
    // Name and id stay empty without an info object, and the seat is made all the same.
    AddPlayerInfo(name, id, true);
    if (engine().service<engine::NetClient>().in_room()) {
        // Sent after the seat is made, because receivers ignore the name in a join line and look
        // it up from the sender's seat.
        InfoAdd(static_cast<int>(EnumInfoAdd::join), name);
    }
    // The method is called by its name as a string, so renaming CheckStartBan means changing it
    // here too.
    invoke("CheckStartBan", kStartBanCheck);
    joined = true;
}

// With player true the seat is instantiated as this client's own and becomes player_info; with
// false it is made as a room object. Returns null if the template yields no seat, so callers that
// use the result have to test it.
sc_player_info* sc_net_work::AddPlayerInfo(const std::string& name, const std::string& id, bool player) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    engine::GameObject* seat_object = player ? net.instantiate(prefab_player_info, engine::Vec3{0, 0, 0})
                                             : net.instantiate_room_object(prefab_player_info, engine::Vec3{0, 0, 0});
    sc_player_info* seat = seat_object ? seat_object->get_component<sc_player_info>() : nullptr;
    if (!seat) {
        engine::log("sc_net_work: the seat template \"" + prefab_player_info + "\" makes no seat");
        if (seat_object) {
            // An object without the seat component is removed again, so no half-made seat is left
            // in the scene.
            engine().destroy(seat_object);
        }
        return nullptr;
    }
    // Linked also fills script_game, so it has to run before that handle is copied into the seat.
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    seat->profile_name = name;
    seat->profile_id = id;
    seat->player = player;
    seat->player_controll = player;
    seat->script_game = script_game;
    if (game) {
        // The starting money depends on the mode, so game_mod has to be set before seats are made.
        // Without a controller the seat keeps the template's money and platform.
        seat->money = game->ModInfo(game->game_mod).start_money;
        seat->platform = static_cast<int>(game->platform);
        // The seat is searched for first, so one that is already in the list is not entered twice.
        if (std::find(game->all_player_info.begin(), game->all_player_info.end(), engine::handle_of(seat)) ==
            game->all_player_info.end()) {
            game->all_player_info.push_back(engine::handle_of(seat));
        }
    }
    if (player) {
        // A later call with player true replaces the own seat, here and in the controller alike.
        player_info = engine::handle_of(seat);
        if (game) {
            game->player_info = player_info;
        }
        if (const sc_info_simple* simple = script_info_simple.get()) {
            seat->avatar = simple->prifile_info.avatar;
        }
    }
    return seat;
}

// ---- info lines -------------------------------------------------------------------------------

void sc_net_work::InfoAdd(int kind, const std::string& text) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    // Cut before sending and again in InfoAddNet, so the length limit on screen does not depend on
    // the client that sent the line.
    const std::string cut = CutText(text);
    // Three ways are tried in order: this object's view, the controller's view, and a direct call.
    // The network ways return at once because their target includes this client; going on to the
    // direct call would show the line twice here.
    if (net.in_room() && !offline_) {
        if (engine::NetView* own = get_component<engine::NetView>()) {
            own->rpc("InfoAddNet", engine::NetTarget::All, {kind, cut});
            return;
        }
        // A scene whose layer has no view of its own sends through the controller's.
        sc_game* game = engine::Linked(engine(), script_game, "Game");
        if (engine::NetView* view = game ? game->net_view.get() : nullptr) {
            view->rpc("RoomInfoNet", engine::NetTarget::All, {kind, cut});
            return;
        }
    }
    InfoAddNet(kind, cut);
}

// Prefers the profile name on the sender's seat to the nickname, and gives an empty string when
// the actor is known to neither list.
std::string sc_net_work::SenderName(engine::NetClient& net, int actor) {
    if (sc_game* game = script_game.get()) {
        for (const engine::Handle<sc_player_info>& h : game->all_player_info) {
            const sc_player_info* seat = h.get();
            const engine::NetView* view = seat ? seat->get_component<engine::NetView>() : nullptr;
            if (view && seat->player && view->owner() == actor && !seat->profile_name.empty()) {
                return seat->profile_name;
            }
        }
    }
    const engine::NetPlayer* p = net.player(actor);
    return p ? sc_player_info::PlainName(p->nickname) : std::string();
}

void sc_net_work::InfoAddNet(int kind, const std::string& text) {
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    if (!game) {
        return;
    }
    // The kind arrives as a plain number, so its range is tested before the cast. A new kind after
    // vote has to move the upper limit here.
    if (kind < 0 || kind > static_cast<int>(EnumInfoAdd::vote)) {
        engine::log_once("sc_net_work: info line of kind " + std::to_string(kind) + " is not a kind; dropped");
        return;
    }
    engine::NetClient& net = engine().service<engine::NetClient>();
    // A sender of 0 stands for a line made on this machine; the checks against the sender below
    // are skipped for it.
    const int sender = net.in_room() ? net.sender() : 0;
    const auto type = static_cast<EnumInfoAdd>(kind);
    // What another client sent is checked against who the server says sent it.
    if (sender != 0 && (type == EnumInfoAdd::left || type == EnumInfoAdd::vote) && sender != net.master_actor()) {
        // With actor 1 as master, a vote line from actor 3 is dropped and one from actor 1 is
        // shown. OnNet keeps to the same rule by letting the master alone announce a leave.
        engine::log_once("sc_net_work: a leave or vote line not from the room's master client; dropped");
        return;
    }
    std::string subject = CutText(text);
    if (sender != 0 && (type == EnumInfoAdd::join || type == EnumInfoAdd::ban)) {
        // For joins and bans the sent text is replaced by the sender's own name, so a client can
        // announce these about itself but not about somebody else.
        subject = SenderName(net, sender);
    }
    const auto tagged = [&](int word) {
        // The name is escaped before it goes inside the colour markup, so markup in a name cannot
        // break out of it.
        return Functions::GetColorText(Functions::EscapeRichText(subject), engine::Color::green()) + " " +
               Text(game, word);
    };
    switch (type) {
        case EnumInfoAdd::text: {
            // A chat line from the network is rebuilt: the name inside it is cut off and the
            // sender's name put in its place. A line that claims to be from player A but was sent
            // by B shows as B's. A local line keeps the name it has and is escaped again.
            const std::string line =
                sender != 0 ? ChatLine(SenderName(net, sender), ChatBody(subject)) : SafeChatLine(subject);
            game->InfoAdd(line, NetColor(0));
            // The chat keeps the finished line, already framed and escaped, the same text that the
            // info line shows.
            game->chat.push_back(line);
            return;
        }
        case EnumInfoAdd::join:
            game->InfoAdd(tagged(kTextJoined), NetColor(3));
            return;
        case EnumInfoAdd::left:
            game->InfoAdd(tagged(kTextLeft), NetColor(2));
            return;
        case EnumInfoAdd::ban:
            game->InfoAdd(tagged(kTextBanned), NetColor(2));
            return;
        case EnumInfoAdd::vote:
            game->InfoAdd(tagged(kTextStartedVoting), kYellow);
            return;
    }
}

engine::Color sc_net_work::NetColor(std::size_t i) const {
    // A scene that sets fewer colours than the kinds use gets white for the rest.
    return i < color_network.size() ? color_network[i] : engine::Color::white();
}

std::string sc_net_work::CutText(std::string_view text) {
    return gui_servers_list::PlainName(text, kMaxInfoText);
}

namespace {

// The two markers frame the name in a chat line. ChatLine writes them, and ChatBody and
// SafeChatLine search for them, so a change has to suit all three.
constexpr std::string_view kChatOpen = "<color=Green>";
constexpr std::string_view kChatClose = ": </color>";
// An opening angle bracket followed by a zero-width space, the form that Unescaped turns back into
// a bare bracket.
constexpr std::string_view kEscapedOpen = "<\u200B";

// The text as the player typed it, before any escaping.
std::string Unescaped(std::string_view text) {
    std::string out(text);
    for (std::size_t at = out.find(kEscapedOpen); at != std::string::npos; at = out.find(kEscapedOpen, at + 1)) {
        // Removes the zero-width space and keeps the bracket: in UTF-8 the pair takes 4 bytes, so
        // 3 are erased after the first. The search then goes on behind the kept bracket.
        out.erase(at + 1, kEscapedOpen.size() - 1);
    }
    return out;
}

}  // namespace

std::string sc_net_work::ChatLine(const std::string& name, const std::string& text) {
    // Both parts are unescaped before they are escaped, so a part that arrives already escaped
    // does not get a second layer.
    return std::string(kChatOpen) + Functions::EscapeRichText(Unescaped(name)) + std::string(kChatClose) +
           Functions::EscapeRichText(Unescaped(text));
}

std::string sc_net_work::ChatBody(const std::string& line) {
    const std::string_view v(line);
    const std::size_t close = v.find(kChatClose);
    // A line without the frame counts as body from start to end and is returned unchanged.
    if (!v.starts_with(kChatOpen) || close == std::string_view::npos || close < kChatOpen.size()) {
        return line;
    }
    // The first closing marker ends the name, so a copy of it later in the message stays part of
    // the body.
    return std::string(v.substr(close + kChatClose.size()));
}

// Keeps the name written in the line, so it suits lines made on this machine; those from other
// clients take their name from SenderName instead.
std::string sc_net_work::SafeChatLine(const std::string& line) {
    const std::string_view v(line);
    const std::size_t close = v.find(kChatClose);
    if (!v.starts_with(kChatOpen) || close == std::string_view::npos || close < kChatOpen.size()) {
        return Functions::EscapeRichText(Unescaped(line));
    }
    // The opening marker has 13 characters, so a three-letter name puts close at 16 and gives 16 -
    // 13 = 3. The test of close against the marker's size keeps this unsigned subtraction from
    // wrapping.
    return ChatLine(std::string(v.substr(kChatOpen.size(), close - kChatOpen.size())),
                    std::string(v.substr(close + kChatClose.size())));
}

// ---- the master's ban list ----------------------------------------------------------------

void sc_net_work::LoadBanList() {
    const engine::Settings& s = engine().settings();
    const int stored = s.get_int("ban_list_count");
    // A negative count reads as 0 and one above the limit as kMaxBanList, so a damaged setting
    // cannot make the loop run on.
    const int count = std::clamp(stored, 0, kMaxBanList);
    if (count != stored) {
        engine::log("sc_net_work: \"ban_list_count\" " + std::to_string(stored) + " is out of range; " +
                    std::to_string(count) + " entries read");
    }
    // Loading replaces the list in memory, so entries that were not saved are lost.
    ban_list.clear();
    for (int i = 0; i < count; ++i) {
        const std::string bl = "bl_" + std::to_string(i);
        // Entries are matched by identifier, so one without it is of no use. With a count of 3 and
        // entry 1 missing, two entries are read, and the next save writes them as 0 and 1.
        if (!s.has_key(bl)) {
            engine::log_once("sc_net_work: ban list entry " + std::to_string(i) + " has no identifier; skipped");
            continue;
        }
        ban_list.push_back({s.get_string("bln_" + std::to_string(i)), s.get_string(bl)});
    }
}

void sc_net_work::SaveBanList() {
    engine::Settings& s = engine().settings();
    // The count marks where the list ends. When it shrinks from 3 to 2, the keys of entry 2 stay
    // in the settings, but LoadBanList stops before them.
    s.set_int("ban_list_count", static_cast<int>(ban_list.size()));
    for (std::size_t j = 0; j < ban_list.size(); ++j) {
        s.set_string("bln_" + std::to_string(j), ban_list[j].name);
        s.set_string("bl_" + std::to_string(j), ban_list[j].id);
    }
    s.save();
}

void sc_net_work::AddBanList(const std::string& name, const std::string& id) {
    // The identifier decides, not the name: adding a listed one under a new name changes nothing
    // and saves nothing.
    if (std::any_of(ban_list.begin(), ban_list.end(), [&](const ClassBanList& b) { return b.id == id; })) {
        return;
    }
    if (static_cast<int>(ban_list.size()) >= kMaxBanList) {
        engine::log_once("sc_net_work: the ban list is full; \"" + name + "\" is not listed");
        return;
    }
    ban_list.push_back({name, id});
    SaveBanList();
}

void sc_net_work::RemoveBanList(const std::string& id) {
    // Removes all entries with this identifier. The list is saved even when none matched.
    std::erase_if(ban_list, [&](const ClassBanList& b) { return b.id == id; });
    SaveBanList();
}

// Works in two steps across checks: a listed seat is first told to ban itself, and a later check
// that finds it marked as banned kicks it. on_update calls this on the master at intervals of
// kBanListCheck seconds.
void sc_net_work::CheckBanList() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    for (const ClassBanList& entry : ban_list) {
        for (const engine::Handle<sc_player_info>& h : game->all_player_info) {
            sc_player_info* seat = h.get();
            if (!seat || seat->profile_id != entry.id) {
                continue;
            }
            if (seat->banned) {
                seat->Kick();
            } else {
                seat->Ban();
            }
        }
    }
}

// ---- this client's own moderation ---------------------------------------------------------

int sc_net_work::MinuteStamp() const {
    // A clock set in minute_clock replaces the local one, which lets the start of a timed ban come
    // from another source.
    return minute_clock ? minute_clock() : room_properties::LocalMinuteStamp();
}

void sc_net_work::CheckStartBan() {
    const sc_info_simple* simple = script_info_simple.get();
    // A ban already in the profile is played through Ban again, so the room gets its line. With 3
    // seconds before this check and 3 before Kick, the player leaves about 6 seconds after
    // joining, unless this client is an admin.
    if (simple && (simple->prifile_info.ban || simple->prifile_info.ban_forever)) {
        Ban();
    }
}

// Leaves the room before changing the scene; outside a room it goes straight to the menu.
// AnnounceBan starts it by name, so the name must match the string there.
void sc_net_work::Kick() {
    if (admin) {
        return;
    }
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (net.in_room()) {
        net.leave_room();
    }
    ToMenu();
}

void sc_net_work::ToMenu() {
    sc_info_simple* simple = script_info_simple.get();
    const std::string* scene = nullptr;
    if (simple) {
        const auto m = static_cast<std::size_t>(simple->current_mod);
        const auto k = static_cast<std::size_t>(EnumScene::menu);
        // Both indices are checked, since the setting may be missing from the list or have too few
        // scenes. In either case scene stays null and the standard way is taken.
        if (m < simple->mod.size() && k < simple->mod[m].scene.size()) {
            scene = &simple->mod[m].scene[k];
        }
    }
    // A scene can be set only where simple was found, so the call below needs no second test of
    // simple.
    if (scene && engine().has_scene(*scene)) {
        simple->LoadScene(EnumScene::menu);
        return;
    }
    // A quick battle's profile may name no menu scene: the loading screen knows the way.
    engine::log_once("sc_net_work: no menu scene of the campaign setting; the standard way back is used");
    Functions::LoadLevel(engine(), -1);
}

void sc_net_work::AnnounceBan() {
    // Expects the caller to have set the ban in the profile already, because saving comes first. A
    // failed save is logged, and the line and the kick follow regardless.
    sc_info_simple* simple = script_info_simple.get();
    if (simple && !simple->SaveProfile()) {
        engine::log("sc_net_work: the profile's ban could not be saved");
    }
    InfoAdd(static_cast<int>(EnumInfoAdd::ban), simple ? simple->prifile_info.name : std::string());
    // Kick waits so that the line goes out while this client is still in the room.
    invoke("Kick", kBanKick);
}

void sc_net_work::Ban() {
    if (admin) {
        return;
    }
    if (sc_info_simple* simple = script_info_simple.get()) {
        simple->prifile_info.ban = true;
    }
    AnnounceBan();
}

void sc_net_work::BanMin(int _min) {
    if (admin) {
        return;
    }
    if (sc_info_simple* simple = script_info_simple.get()) {
        // Stores the start and the length apart, both in minutes: a call with 30 keeps the current
        // stamp and 30, and a call with -5 keeps a length of 0.
        simple->prifile_info.ban_time = MinuteStamp();
        simple->prifile_info.ban_min = std::max(0, _min);
    }
    AnnounceBan();
}

void sc_net_work::BanForever() {
    if (admin) {
        return;
    }
    if (sc_info_simple* simple = script_info_simple.get()) {
        simple->prifile_info.ban = true;
        simple->prifile_info.ban_forever = true;
    }
    // This mark lies in the settings, apart from the profile, so it is written even without an
    // info object. UnBan has to lift both.
    engine().settings().set_int("ban", 1);
    engine().settings().save();
    AnnounceBan();
}

void sc_net_work::UnBan() {
    if (admin) {
        return;
    }
    if (sc_info_simple* simple = script_info_simple.get()) {
        simple->prifile_info.ban = false;
        simple->prifile_info.ban_forever = false;
        // A profile that cannot be saved is logged, and the setting below is still lifted.
        if (!simple->SaveProfile()) {
            engine::log("sc_net_work: the profile's unban could not be saved");
        }
    }
    // A permanent ban also disables the menu through the setting: lift that too.
    engine().settings().set_int("ban", 0);
    engine().settings().save();
}

void sc_net_work::KickAll() {
    sc_game* game = script_game.get();
    // The opposite of the test in Kick: here the caller has to be an admin.
    if (!admin || !game) {
        return;
    }
    for (const engine::Handle<sc_player_info>& h : game->all_player_info) {
        sc_player_info* seat = h.get();
        // Seats marked as admin are spared, and so are those that do not belong to a player.
        if (seat && seat->player && !seat->admin) {
            seat->Kick();
        }
    }
}

void sc_net_work::Disconnect() {
    // Cleared first, so that a further update before the scene changes does not start the same way
    // out again.
    connected = false;
    sc_game* game = script_game.get();
    if (game) {
        game->connected = false;
    }
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (net.in_room()) {
        net.leave_room();
    }
    // The message goes through the settings because this scene is about to be left; it has to be
    // saved before ToMenu.
    engine().settings().set_string("menu_log", Text(game, kTextConnection));
    engine().settings().save();
    ToMenu();
}

// ---- the master's round state ---------------------------------------------------------------

void sc_net_work::on_stream(engine::StateStream& s) {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    if (s.is_writing()) {
        // The reading half below takes the same values in the same order and types. A new field
        // has to be added at the same place in both.
        s.send_next(static_cast<int>(game->game_mod));
        s.send_next(static_cast<int>(game->round_condition));
        s.send_next(static_cast<int>(game->game_condition));
        s.send_next(game->spawn_area);
        s.send_next(game->current_team);
        s.send_next(game->game_timer);
        s.send_next(game->level_info.landscape);
        s.send_next(game->level_info.landscape_material);
        s.send_next(game->level_info.trees);
        s.send_next(weather_);
        // The teams come last and without a count: two teams add four numbers. The reader goes by
        // its own number of teams, so both sides need the same.
        for (const ClassTeam& t : game->team) {
            s.send_next(t.score);
            s.send_next(t.spawn_area_index);
        }
        return;
    }
    // The record is read into locals first, so one that fails the checks below leaves the game as
    // it was.
    const int mode = s.receive_next<int>();
    const int round = s.receive_next<int>();
    const int condition = s.receive_next<int>();
    const int area = s.receive_next<int>();
    const int current_team = s.receive_next<int>();
    const float timer = s.receive_next<float>();
    const int landscape = s.receive_next<int>();
    const int material = s.receive_next<int>();
    const bool trees = s.receive_next<bool>();
    const int weather = s.receive_next<int>();
    std::vector<std::pair<int, int>> scores;
    // Stops at the first failed read; the whole record is then dropped below, scores included.
    for (std::size_t i = 0; i < game->team.size() && !s.failed(); ++i) {
        const int score = s.receive_next<int>();
        const int index = s.receive_next<int>();
        scores.emplace_back(score, index);
    }
    // Tested before the casts to the enums: modes 0 to 10, rounds 0 to 4 and conditions 0 to 2. A
    // mode of 11 discards the whole record, not just that value.
    const bool in_range = mode >= 0 && mode < 11 && round >= 0 && round <= 4 && condition >= 0 && condition <= 2;
    if (s.failed() || !in_range) {
        engine::log_once("sc_net_work: a room state record that does not read; dropped");
        return;
    }
    game->game_mod = static_cast<EnumGameMod>(mode);
    game->round_condition = static_cast<EnumRoundCondition>(round);
    game->game_condition = static_cast<EnumGameCondition>(condition);
    // Indices into this client's own lists: one outside them keeps what this client has.
    const int areas = static_cast<int>(game->game_setting.spawn_area.size());
    const int teams = static_cast<int>(game->team.size());
    // With three areas, 0 to 2 pass. A client that has no areas listed accepts whatever number was
    // sent.
    const auto area_ok = [&](int a) { return areas == 0 || (a >= 0 && a < areas); };
    // A team of -1 is allowed. With two teams, -1, 0 and 1 pass; with none, the lower limit of 1
    // still lets -1 and 0 through.
    if (!area_ok(area) || current_team < -1 || current_team >= std::max(teams, 1)) {
        engine::log_once("sc_net_work: the room state names a spawn area or team this battle lacks; kept");
    }
    if (area_ok(area)) {
        game->spawn_area = area;
    }
    if (current_team >= -1 && current_team < std::max(teams, 1)) {
        game->current_team = current_team;
    }
    // These values are applied even when the area or the team above was refused, so one unknown
    // index does not hold up the timer.
    game->game_timer = timer;
    game->level_info.landscape = landscape;
    game->level_info.landscape_material = material;
    game->level_info.trees = trees;
    weather_ = weather;
    // The reading loop stopped at this client's number of teams, so i stays inside game->team. A
    // score is taken even if its spawn area is refused.
    for (std::size_t i = 0; i < scores.size(); ++i) {
        game->team[i].score = scores[i].first;
        if (area_ok(scores[i].second)) {
            game->team[i].spawn_area_index = scores[i].second;
        }
    }
}
