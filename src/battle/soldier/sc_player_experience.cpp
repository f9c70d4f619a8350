// The experience the human player's soldier earns in a campaign battle: it is the
// campaign character's, and a level gained opens the level window.
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/linked.h"

void sc_player::AddExperience(int num) {
    ExperienceEffect();
    sc_man* man = script_man.get();
    sc_info* info = man ? man->script_info.get() : nullptr;
    if (!info) {
        engine::Handle<sc_info> found;
        info = engine::Linked(engine(), found, "Info");
    }
    if (!info) {
        return;
    }
    const int level = info->player_unit().level;
    info->AddExperience(num);  // at most one level a call
    if (info->player_unit().level <= level) {
        return;
    }
    engine::Handle<sc_game> game = man ? man->script_game : engine::Handle<sc_game>{};
    const sc_game* g = engine::Linked(engine(), game, "Game");
    if (windows* w = g ? g->script_windows.get() : nullptr) {
        w->ActivateWindow(EnumWindow::level);
    }
}
