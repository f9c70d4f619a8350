// The simple destructible: a side and health, a bar drawn above it in the GUI pass,
// and a burst of debris when it dies. Landing ships keep their side and health in one.
#pragma once

#include <string>

#include "data/records_battle.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_fight;
class sc_game;
class sc_scuad_soldier;

class sc_siege_old : public engine::Component {
public:
    int team = 0;
    int team_enemy = 0;
    int health = 5000;
    int health_max = 5000;
    bool dinamic = false;
    bool tower = false;
    bool de_activate = false;  // hide at death instead of destroying
    bool death = false;
    bool player = false;
    engine::Handle<engine::GameObject> target_point;  // the bar's anchor
    bool draw_health = false;
    bool death_anim = false;  // the debris plays its own animation
    bool death_force = true;
    engine::Handle<engine::GameObject> body;
    std::string death_ob;  // debris template
    engine::Handle<engine::GameObject> plot;  // shown only in water battles
    ClassAudioClip sound_death;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_scuad_soldier> script_squad_gui;

    void Damage(float _damage);
    void Death();
    void Dellete();
    void DeActivate();

    void on_start() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("team", team)("health", health)("health_max", health_max)("dinamic", dinamic)("tower", tower);
        v("de_activate", de_activate)("death", death)("player", player)("target_point", target_point);
        v("draw_health", draw_health)("death_anim", death_anim)("death_force", death_force)("body", body);
        v("death_ob", death_ob)("plot", plot)("sound_death", sound_death)("script_game", script_game);
        v("script_squad_gui", script_squad_gui);
    }

private:
    engine::Handle<sc_fight> script_fight_;
    bool fight_looked_ = false;
};
