// The seat of one player in a battle: a human player's or a bot's, with its side,
// battle money, score, unit ladder step and soldier.
#pragma once

#include <string>

#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/net.h"
#include "engine/scene.h"

class sc_game;
class sc_man;

class sc_player_info : public engine::Component {
public:
    std::string profile_name;
    std::string profile_id;
    int avatar = 0;
    bool player = false;           // a human player's seat
    bool player_controll = false;  // the seat this client controls
    bool admin = false;
    int platform = 0;  // EnumPlatform value
    bool ready = false;
    bool chosen = false;
    bool buyed = false;
    int team = 0;  // -1 or below: spectator
    int money = 0;
    int kills = 0;
    int deaths = 0;
    bool death = false;
    bool banned = false;  // a passed ban vote marked the seat
    int experience = 0;
    int experience_max = 0;
    int current_unit = 0;
    int current_type = 0;
    int current_weapon = 0;
    int unit_clan = 0;
    int unit_type = 0;
    ClassGlobalUnit unit;
    float spawn_timer = 0;
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_game> script_game;
    engine::Handle<engine::NetView> net_view;

    /// Ready to be spawned again.
    void Alive();
    void AddMoney(int _money);
    void Death(float timer);
    void AddWeapon(int item);
    /// The seat's reward for a hit (`kill` false) or a kill worth `_experience`, by mode.
    void AddExperience(int _experience, bool kill);
    void Reset();
    void StartRound();
    void Kick();
    void BanMin(int minutes);
    void KillNet();
    /// Takes the seat's soldier off the field without booking a death or a point;
    /// the seat waits its mode's respawn time.
    void RemoveSoldier();
    void DestroyObjectNet();
    /// A seat made on another client joins this client's seat list too.
    void on_create() override;
    /// On the seat's owner: a kick or ban from the room's master client leaves the room.
    void KickNet();
    void BanMinNet(int minutes);
    static void methods(engine::Methods<sc_player_info>& m) {
        m.remote("KickNet", &sc_player_info::KickNet).remote("BanMinNet", &sc_player_info::BanMinNet);
    }

    template <class V>
    void fields(V& v) {
        v("profile_name", profile_name)("profile_id", profile_id)("avatar", avatar)("player", player);
        v("player_controll", player_controll)("admin", admin)("platform", platform)("ready", ready);
        v("chosen", chosen)("buyed", buyed)("team", team)("money", money)("kills", kills)("deaths", deaths);
        v("death", death)("experience", experience)("experience_max", experience_max);
        v("current_unit", current_unit)("current_type", current_type)("current_weapon", current_weapon);
        v("unit_clan", unit_clan)("unit_type", unit_type)("spawn_timer", spawn_timer)("net_view", net_view);
    }

private:
    // Adds the experience and, once the bar is full, moves `step` one rung up a ladder
    // of `steps` rungs, keeping the surplus. True when it moved.
    bool Climb(int _experience, int& step, int steps);
};
