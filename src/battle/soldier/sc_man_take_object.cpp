// Carrying an object: the least a townsperson needs — the object's model in his hand,
// with its sound bank, and letting go of it.
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_take_object.h"
#include "engine/engine.h"
#include "engine/log.h"

void sc_man::TakeObject(int index) {
    const sc_game* g = script_game.get();
    if (!g || index <= 0 || static_cast<std::size_t>(index) >= g->take_object.size()) {
        engine::log_once("sc_man.TakeObject: carried object " + std::to_string(index) +
                         " is not in the scene's table; nothing is carried");
        current_take_object = old_take_object;  // keeps what he holds
        return;
    }
    // The streamed value (current) is applied once: old_take_object records what is held.
    if (index == old_take_object && script_take_object) {
        current_take_object = index;
        return;
    }
    DropObject();
    current_take_object = old_take_object = index;
    const ClassTakeObject& kind = g->take_object[static_cast<std::size_t>(index)];
    if (kind.take_object.empty()) {
        return;
    }
    engine::GameObject* hand = take_object_transform.get();
    if (!hand) {
        hand = item_r.get() ? item_r.get() : &object();
    }
    engine::GameObject* model = engine().instantiate(kind.take_object, hand);
    if (!model) {
        engine::log_once("sc_man.TakeObject: no model \"" + kind.take_object + "\"");
        return;
    }
    // A model without a bank gets an empty one: the handle then also finds the model to drop.
    sc_take_object* bank = model->get_component<sc_take_object>();
    script_take_object = engine::handle_of(bank ? bank : &model->add_component<sc_take_object>());
}

void sc_man::DropObject() {
    if (current_take_object == 0 && old_take_object == 0 && !script_take_object) {
        return;
    }
    current_take_object = old_take_object = 0;
    if (sc_take_object* model = script_take_object.get()) {
        engine().destroy(&model->object());
    }
    script_take_object = {};
}
