// The soldier's floating name label: its text, its team's colour, and turning it
// toward the camera. Kept apart from the physics side of the soldier.
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/render.h"

// Writes the soldier's name to the label and its shadow text, tints the label in the team's colour
// and turns it with the camera. This overload reapplies the stored player_name and does nothing
// for a negative team; the other stores a new name first, even when there is no label yet. Neither
// activates the label of the player's own soldier.
void sc_man::SetName() {
    engine::TextMesh* label = text_name.get();
    if (!label || team < 0) {
        return;
    }
    label->text = player_name;
    if (engine::TextMesh* shadow = text_name_fon.get()) {
        shadow->text = player_name;
    }
    if (const engine::Color* colour = TeamColour(team)) {
        label->color = *colour;
    }
    if (!player && !label->object().active_self()) {
        label->object().set_active(true);
    }
}

void sc_man::SetName(const std::string& _name, int _team) {
    player_name = _name;
    engine::TextMesh* label = text_name.get();
    if (!label) {
        return;
    }
    engine::log("SetName");
    const sc_game* g = engine::Linked(engine(), script_game, "Game");
    if (!player) {
        label->object().set_active(true);
    }
    label->text = _name;
    if (engine::TextMesh* shadow = text_name_fon.get()) {
        shadow->text = _name;
    }
    // _team only picks the colour and is not stored; without a game the old colour stays.
    if (const engine::Color* colour = g ? TeamColour(_team) : nullptr) {
        label->color = *colour;
    }
}

void sc_man::TurnLabel() {
    engine::TextMesh* label = text_name.get();
    const sc_game* g = script_game.get();
    if (!label || !g || !label->object().active_in_hierarchy()) {
        return;
    }
    if (const sc_camera2* camera = g->script_camera.get()) {
        if (const engine::GameObject* eye = camera->camera_main_transform.get()) {
            // Copying the camera's angles keeps the text parallel to the view.
            label->transform().set_euler_angles(eye->transform().euler_angles());
        }
    }
}
