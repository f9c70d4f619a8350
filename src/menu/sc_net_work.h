// The room layer of a battle: the seats of the players and bots, the info lines
// sent to every client, the master's round state for the others, the master's ban
// list, this client's own kicks and bans, and the way back to the menu when the
// connection goes. Offline every call runs here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class NetClient;
struct NetEvent;
class StateStream;
}  // namespace engine

class sc_game;
class sc_info;
class sc_info_simple;
class sc_player_info;

class sc_net_work : public engine::Component {
public:
    /// One banned player.
    class ClassBanList {
    public:
        std::string name;
        std::string id;

        template <class V>
        void fields(V& v) {
            v("name", name)("id", id);
        }
    };

    enum class EnumInfoAdd : int { text = 0, join = 1, left = 2, ban = 3, vote = 4 };

    static constexpr int kMaxBanList = 1000;
    static constexpr int kMaxInfoText = 200;  // characters of one info line's text
    static constexpr float kBanListCheck = 10;

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_player_info> player_info;  // the local seat
    bool admin = false;          // scene: the privileged client
    bool joined = false;         // the local seat was made
    bool connected = false;      // seen connected in this scene
    bool master_client = false;  // this client is the room's master
    std::string prefab_player_info;  // the seat template
    // Line colours: 0 chat, 2 leave and ban, 3 join.
    std::vector<engine::Color> color_network;
    std::vector<ClassBanList> ban_list;
    float ban_list_timer = 0;

    /// Drops the network link when the client is not connected.
    void StartOptions();
    /// Makes the local player's seat from the profile's name and id and announces it.
    void AddPlayer();
    /// Makes a seat from the seat template: online a player seat owned by this
    /// client or a bot seat owned by the room, offline a plain copy. Null when the
    /// template cannot be made.
    sc_player_info* AddPlayerInfo(const std::string& name, const std::string& id, bool player);
    /// An info line of `kind` for every client, this one included.
    void InfoAdd(int kind, const std::string& text);
    /// This client's handling of an info line. Online the stamped sender decides:
    /// leave and vote lines only from the master, join and ban lines name the
    /// sender, a chat line is prefixed with the sender's name. Other kinds: nothing.
    void InfoAddNet(int kind, const std::string& text);
    /// A chat line: the sender's name in green, then the text, both escaped.
    static std::string ChatLine(const std::string& name, const std::string& text);
    /// The text of a received chat line without a name prefix it may carry.
    static std::string ChatBody(const std::string& line);
    /// A chat line made here rebuilt so that nothing but its own name colour is markup.
    static std::string SafeChatLine(const std::string& line);
    /// At most `kMaxInfoText` characters, whole characters kept, control characters gone.
    static std::string CutText(std::string_view text);

    // ---- the master's ban list (settings "ban_list_count", "bln_N", "bl_N") ----
    void LoadBanList();
    void AddBanList(const std::string& name, const std::string& id);
    void RemoveBanList(const std::string& id);
    /// Bans listed identifiers in the room, kicks those already banned.
    void CheckBanList();

    // ---- this client's own moderation (from the seat's remote calls) ----
    /// A banned profile bans itself again 3 s after its seat exists.
    void CheckStartBan();
    void Kick();
    void Ban();
    void BanMin(int _min);
    void BanForever();
    void UnBan();
    /// Privileged client: every player's seat but the master's is kicked.
    void KickAll();
    /// The connection went: back to the menu with its message.
    void Disconnect();
    /// The minute stamp of the local time now; tests replace the clock.
    int MinuteStamp() const;
    std::function<int()> minute_clock;

    /// The line colour `i`, white when the scene gives none.
    engine::Color NetColor(std::size_t i) const;

    void on_create() override;
    void on_update() override;
    /// The master's round state: mode, phases, spawn area, team, clock, landscape, weather, team scores.
    void on_stream(engine::StateStream& stream) override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("script_info", script_info)("script_info_simple", script_info_simple);
        v("admin", admin)("prefab_player_info", prefab_player_info)("color_network", color_network);
    }
    static void methods(engine::Methods<sc_net_work>& m) {
        m.add("CheckStartBan", &sc_net_work::CheckStartBan).add("Kick", &sc_net_work::Kick);
        m.add("KickAll", &sc_net_work::KickAll);
        m.remote("InfoAddNet", &sc_net_work::InfoAddNet);
    }

private:
    void OnNet(const engine::NetEvent& e);
    // The name the server's stamped sender goes by: his seat's name, else his room name.
    std::string SenderName(engine::NetClient& net, int actor);
    void SaveBanList();
    // The menu scene of the profile's setting, else the way through the loading screen.
    void ToMenu();
    void AnnounceBan();
    std::optional<std::string> left_pending_;  // a leave heard before this client became the master
    bool listening_ = false;
    bool offline_ = false;  // the network link was dropped at creation
    int weather_ = 0;
};
