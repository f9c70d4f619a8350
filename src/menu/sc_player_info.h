// The seat of one player in a battle: a human player's or a bot's, with its side,
// battle money, score, unit ladder step and soldier.
#pragma once

#include <string>
#include <string_view>

#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/net.h"
#include "engine/scene.h"

class sc_game;
class sc_man;
class sc_net_work;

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
    bool banned = false;  // this client banned the seat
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
    /// The seat's soldier takes catalogue weapon `item` and holds it.
    void AddWeapon(int item);
    /// The seat's reward for a hit (`kill` false) or a kill worth `_experience`, by mode.
    void AddExperience(int _experience, bool kill);

    // Calls that reach the seat's owner (the master for a bot's seat); offline, or
    // when this client owns the seat, they run here at once.
    /// A copy asks the owner for the name, id, player flag, avatar and platform.
    void RequestParams();
    void Reset();
    void StartRound();
    /// Anyone may ask; the owner obeys only the room's master client.
    void Kick();
    /// Privileged clients only: the target bans itself; the sender lists it.
    void Ban();
    /// The master client only: a ban of `minutes`.
    void BanMin(int minutes);
    void BanForever();
    void UnBan();
    void Kill();
    /// Takes the seat's soldier off the field without booking a death or a point;
    /// the seat waits its mode's respawn time.
    void RemoveSoldier();
    void DestroyObjectNet();

    // The owner's handlers. Moderation is obeyed only from the room's master client
    // (or when called here directly); a copy takes parameters only from its owner.
    void RequestParamsNet(int asker);
    void SendParamsNet(const std::string& _name, const std::string& _id, bool _player, int _avatar, int _platform);
    void ResetNet();
    void StartRoundNet();
    void KickNet();
    void BanNet();
    void BanMinNet(int minutes);
    void BanForeverNet();
    void UnBanNet();
    void KillNet();

    /// A name from another client: control characters gone, at most 32 characters.
    static std::string PlainName(std::string_view name);

    /// Joins the controller's seat list; a copy of another client's seat asks for its parameters.
    void on_create() override;
    void on_start() override;
    /// On the owner: the respawn wait of the respawn modes, the bar of the rung, the admin mark.
    void on_update() override;
    /// team, money, kills, deaths, death, admin; a copy checks what it reads.
    void on_stream(engine::StateStream& stream) override;

    static void methods(engine::Methods<sc_player_info>& m) {
        m.remote("RequestParamsNet", &sc_player_info::RequestParamsNet);
        m.remote("SendParamsNet", &sc_player_info::SendParamsNet);
        m.remote("ResetNet", &sc_player_info::ResetNet).remote("StartRoundNet", &sc_player_info::StartRoundNet);
        m.remote("KickNet", &sc_player_info::KickNet).remote("BanNet", &sc_player_info::BanNet);
        m.remote("BanMinNet", &sc_player_info::BanMinNet).remote("BanForeverNet", &sc_player_info::BanForeverNet);
        m.remote("UnBanNet", &sc_player_info::UnBanNet).remote("KillNet", &sc_player_info::KillNet);
    }

    template <class V>
    void fields(V& v) {
        v("profile_name", profile_name)("profile_id", profile_id)("avatar", avatar)("player", player);
        v("player_controll", player_controll)("admin", admin)("platform", platform)("ready", ready);
        v("chosen", chosen)("buyed", buyed)("team", team)("money", money)("kills", kills)("deaths", deaths);
        v("death", death)("experience", experience)("experience_max", experience_max);
        v("current_unit", current_unit)("current_type", current_type)("current_weapon", current_weapon);
        v("unit_clan", unit_clan)("unit_type", unit_type)("spawn_timer", spawn_timer)("net_view", net_view);
        v("banned", banned);
    }

private:
    // The call's sender may moderate: the room's master client, or a direct call here.
    bool FromMaster(const char* what) const;
    // Sends `method` to the seat's owner when that is another client; false when it runs here.
    bool ToOwner(const char* method, const engine::Args& args = {});
    // This client's room layer, or none.
    sc_net_work* Network() const;
    // Adds the experience and, once the bar is full, moves `step` one rung up a ladder
    // of `steps` rungs, keeping the surplus. True when it moved.
    bool Climb(int _experience, int& step, int steps);
};
