// Spawn probes: the spot must stay free of soldiers and walls until the townsperson
// is made; the probe's layer meets nothing else, so the street's ground never blocks it.
#include "dialogue/town/sc_man_collider.h"

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_man_collider);

void sc_man_collider::on_start() {
    invoke("Create", engine().random().range(0.1f, 1.0f));
}

void sc_man_collider::on_destroy() {
    // However the probe ends, the town stops counting it as on its way.
    if (counted) {
        counted = false;
        if (sc_town* town = script_town.get()) {
            town->ProbeDone();
        }
    }
}

void sc_man_collider::on_trigger_stay(engine::Collider&) {
    // The spot is taken: nobody is made here.
    if (!blocked_) {
        blocked_ = true;
        cancel_invoke("Create");
        engine().destroy(&object());
    }
}

void sc_man_collider::Create() {
    if (blocked_) {
        return;
    }
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    sc_path* graph = engine::Linked(engine(), script_path, "Paths");
    // The graph holds the node as registered; the probe's copy may predate its links.
    if (const ClassPathPoint* registered = graph ? graph->At(point.index) : nullptr) {
        point = *registered;
    }
    sc_town* town = script_town.get();
    if (town) {
        ++town->man_current;
        if (counted) {
            counted = false;
            town->ProbeDone();
        }
    }
    sc_man* m = game ? game->CreateUnit(nullptr, man.clan, man.type, transform().position(),
                                        transform().euler_angles(), false, 0, nullptr, 1, false, true)
                     : nullptr;
    if (!m) {
        engine::log_once("sc_man_collider: townsperson of clan " + std::to_string(man.clan) + " type " +
                         std::to_string(man.type) + " could not be made");
        if (town) {
            --town->man_current;
        }
    } else {
        if (sc_bot_town* bot = m->script_bot_town.get()) {
            bot->script_path = script_path;
            bot->SetPoint(point);
            bot->dialog_type_man = man.type_man;
            bot->dialog_type = man.dialog;
        }
        m->WeaponSelect(0, false, false);
        m->script_town = script_town;
    }
    engine().destroy(&object());
}
