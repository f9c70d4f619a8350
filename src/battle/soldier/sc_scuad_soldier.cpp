// The squad marker's side mark, and the townsperson control's registration.
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "engine/fields.h"

ENGINE_COMPONENT(sc_bot_town);

void sc_scuad_soldier::SetTeam(sc_game* game, int, bool team_point) {
    // The side mark is a battle option: the settings switch it off for every soldier.
    if (engine::GameObject* mark = this->team_point.get()) {
        mark->set_active(team_point && game && game->team_points);
    }
}
