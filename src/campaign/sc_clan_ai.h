// The computer player of one clan on the campaign map: groups the clan's lords into
// squads with one order and one target, sends them off, watches them and disbands
// them after a time limit.
#pragma once

#include <vector>

#include "campaign/sc_global_move.h"
#include "data/records_units.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

// The records hold a handle to this class and records.h includes this header after
// records_units.h, which only forward-declares it; nothing here includes records.h.
class sc_global_game;
class sc_global_unit;
class sc_info;

class sc_clan_ai : public engine::Component {
public:
    int clan = -1;                      // the clan it runs, by index into sc_info.clan
    std::vector<int> enemy_clan;        // scratch list of the clans at war with it
    std::vector<ClassClanSquad> squad;  // squads in the field
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    bool load = false;  // saved squads re-issued, or a new squad formed
    float timer = 0;    // time since the last attack decision
    float timer_max = 15;
    float save_timer = 0.5f;                   // delay before saved squads are re-issued
    std::vector<ClassClanSquad> squad_remove;  // saved squads that found no lord or target

    void on_start() override;
    void on_update() override;

    /// Forms a squad (`_send` has no effect). `_pos` non-zero sends it to a point;
    /// `_enemy` gives the target; `_important` takes busy lords too.
    void Attack(bool _send, engine::Vec3 _pos, sc_global_move::EnumDoing _doing, int _lords_count,
                sc_global_unit* _enemy, bool _important, float _timer);
    /// A defence squad for the clan's besieged building.
    void Defence(sc_global_unit& _build);
    /// Switches squad `_squad` (every able lord of the clan with none) to attack_now.
    void TargetAttacked(ClassClanSquad* _squad);
    /// Disbands the squad at position `_squad` of the list.
    void AttackFalse(int _squad);
    /// Re-issues a squad read from the save; false when it found no lord or target.
    bool LoadAttack(ClassClanSquad& _squad);
    /// The nearest non-village building of a clan at war with this one; none without.
    sc_global_unit* FindNearEnemy();
    /// A clan at war with this one that owns a building; -1 none.
    int FindEnemyClan();

    /// The clan it runs; nullptr (and a log line) when missing.
    ClassClan* Clan();

    template <class V>
    void fields(V& v) {
        v("clan", clan)("enemy_clan", enemy_clan)("squad", squad)("script_game", script_game);
        v("script_info", script_info)("load", load)("timer", timer)("timer_max", timer_max);
        v("save_timer", save_timer)("squad_remove", squad_remove);
    }
    static void methods(engine::Methods<sc_clan_ai>& m);

private:
    sc_info* Info();
    sc_global_game* Game();
    // Able lords of the clan (not the player's, not in a map fight, above min_units);
    // only idle ones unless `any`.
    std::vector<sc_global_unit*> Lords(bool any);
    // Sends the candidates off until the squad has its share; returns the members' positions.
    std::vector<engine::Vec3> Send(ClassClanSquad& s, const std::vector<sc_global_unit*>& candidates);
};
