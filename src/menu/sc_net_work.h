// The room layer of a battle: the seats of the players and bots, the ban list and
// the info lines sent to every client.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_game;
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

    enum class EnumInfoAdd : int { text = 0, join = 1, leave = 2, kill = 3, vote = 4 };

    bool connected = false;      // connected to the room service
    bool master_client = false;  // this client is the room's master
    bool admin = false;
    bool joined = false;  // the local seat was made
    std::vector<ClassBanList> ban_list;
    engine::Color chat_color = engine::Color::white();  // scene: the colour of chat lines in the log
    std::string player_info_object;  // the seat template
    engine::Handle<sc_player_info> player_info;  // the local seat
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_info_simple> script_info_simple;

    /// Makes the local player's seat from the profile's name and id.
    void AddPlayer();
    /// Makes a seat from the seat template: online a player seat owned by this
    /// client or a bot seat owned by the room, offline a plain copy. Null when the
    /// template cannot be made.
    sc_player_info* AddPlayerInfo(const std::string& name, const std::string& id, bool player);
    /// Reads the ban list from the settings store.
    void LoadBanList();
    /// An info line of `kind` for every client (through the controller's network view).
    void InfoAdd(int kind, const std::string& text);
    /// This client's handling of an info line; a kind outside the list is dropped.
    void InfoAddHere(int kind, const std::string& text);
    /// A chat line: the sender's name in green, then the text, both escaped.
    static std::string ChatLine(const std::string& name, const std::string& text);
    /// A received chat line rebuilt so that nothing but its own name colour is markup.
    static std::string SafeChatLine(const std::string& line);
    void CheckStartBan();

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("player_info_object", player_info_object)("script_game", script_game);
        v("script_info_simple", script_info_simple)("chat_color", chat_color);
    }
    static void methods(engine::Methods<sc_net_work>& m) { m.add("CheckStartBan", &sc_net_work::CheckStartBan); }
};
