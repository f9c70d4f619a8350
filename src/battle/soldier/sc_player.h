// The human player's battle control. What the soldier, the battle and the HUD use of it.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_camera2;
class sc_input;
class sc_man;

class sc_player : public engine::Component {
public:
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_camera2> script_camera;
    engine::Handle<sc_input> script_input;
    engine::Handle<engine::GameObject> squad_menu;

    void SetPlayer(sc_man* man);
    void UpdateWeaponIcon();
    void SetHorse(bool riding);
    void ResetPlayer();
    void AddExperience(int num);
    void ExperienceEffect();
    void PlayerDeath();
    void OpenLevel();
    void NextCameraTarget();
    void PrevCameraTarget();

    template <class V>
    void fields(V& v) {
        v("script_camera", script_camera)("script_input", script_input)("squad_menu", squad_menu);
    }
};
