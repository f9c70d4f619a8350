// Carrying an object: a townsperson's prop, a team's flag or the bomb, its model on
// the bone its table entry names, and the requests of the flag and the bomb, which
// only the soldier's owner carries out (its stream then shows the object to copies).
#include <string>

#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_take_object.h"
#include "data/functions.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"

namespace {

constexpr int kBombEntry = 4;

// The flag and the bomb are the master client's to decide: a carry order from anyone
// else (another player's client) is refused. Calls made here, or offline, carry no sender.
bool FromMaster(engine::Engine& e, const char* what) {
    const engine::NetClient& net = e.service<engine::NetClient>();
    const int from = net.sender();
    if (from == 0 || from == net.master_actor() || from == net.local_actor()) {
        return true;
    }
    engine::log(std::string("sc_man.") + what + ": refused from player " + std::to_string(from) +
                ", who is not the master client");
    return false;
}

}  // namespace

void sc_man::TakeObject(int index) {
    if (index == 0 || old_take_object != 0) {
        DropObject();
    }
    if (index == 0) {
        return;
    }
    const sc_game* g = script_game.get();
    if (!g || index < 0 || static_cast<std::size_t>(index) >= g->take_object.size()) {
        engine::log_once("sc_man.TakeObject: carried object " + std::to_string(index) +
                         " is not in the scene's table; nothing is carried");
        current_take_object = old_take_object = 0;
        return;
    }
    const ClassTakeObject& kind = g->take_object[static_cast<std::size_t>(index)];
    if (kind.doing) {
        // Both hands hold it: the guard goes down and the weapon is put away first,
        // since neither is allowed once the carry animation runs.
        Shield(false, false);
        WeaponSelect(0, false, false);
        doing_local = EnumDoingLocal::take_object;
        if (engine::Animator* a = animator.get()) {
            a->set_integer("doing_local", kind.anim_index);
        }
    }
    current_take_object = old_take_object = index;
    if (kind.take_object.empty()) {
        return;  // carried and streamed, nothing to show
    }
    engine::GameObject* holder = Bone(kind.bone);
    if (!holder) {
        holder = item_r.get() ? item_r.get() : &object();
    }
    engine::GameObject* model = engine().instantiate(kind.take_object, holder);
    if (!model) {
        engine::log_once("sc_man.TakeObject: no model \"" + kind.take_object + "\"");
        return;
    }
    model->transform().set_local_position({0, 0, 0});
    model->transform().set_local_euler_angles({0, 0, 0});
    take_object_transform = model->handle();
    script_take_object = engine::handle_of(model->get_component<sc_take_object>());
}

void sc_man::DropObject() {
    if (old_take_object == 0 && !take_object_transform) {
        current_take_object = 0;
        return;
    }
    const sc_game* g = script_game.get();
    const bool carry_animation = g && old_take_object > 0 &&
                                 static_cast<std::size_t>(old_take_object) < g->take_object.size() &&
                                 g->take_object[static_cast<std::size_t>(old_take_object)].doing;
    if (carry_animation || doing_local == EnumDoingLocal::take_object) {
        doing_local = EnumDoingLocal::none;
        if (engine::Animator* a = animator.get()) {
            a->set_integer("doing_local", 0);
        }
        WeaponSelectCurrent();
    }
    current_take_object = old_take_object = 0;
    if (engine::GameObject* model = take_object_transform.get()) {
        engine().destroy(model);
    }
    take_object_transform = {};
    script_take_object = {};
}

// ---- requests of the flag and the bomb, carried out on the soldier's owner -------------

void sc_man::TakeObjectBomb(bool _enabled) {
    if (engine::NetView* v = net_view.get()) {
        v->rpc_to(Functions::NetTargetOwner(*v), "TakeObjectBombNet", {_enabled});
        return;
    }
    TakeObjectBombNet(_enabled);
}

void sc_man::TakeObjectFlag(bool _enabled, int _flag) {
    if (engine::NetView* v = net_view.get()) {
        v->rpc_to(Functions::NetTargetOwner(*v), "TakeObjectFlagNet", {_enabled, _flag});
        return;
    }
    TakeObjectFlagNet(_enabled, _flag);
}

void sc_man::TakeObjectOwner(int _object) {
    if (engine::NetView* v = net_view.get()) {
        v->rpc_to(Functions::NetTargetOwner(*v), "TakeObjectOwnerNet", {_object});
        return;
    }
    TakeObject(_object);
}

void sc_man::TakeObjectBombNet(bool _enabled) {
    if (!FromMaster(engine(), "TakeObjectBombNet")) {
        return;
    }
    if (!_enabled) {
        script_bomb = {};
        DropObject();
        return;
    }
    const sc_game* g = script_game.get();
    script_bomb = g ? g->game_setting.bomb : engine::Handle<sc_bomb>{};
    TakeObject(kBombEntry);
}

void sc_man::TakeObjectFlagNet(bool _enabled, int _flag) {
    if (!FromMaster(engine(), "TakeObjectFlagNet")) {
        return;
    }
    if (!_enabled) {
        script_flag = {};
        DropObject();
        return;
    }
    const sc_game* g = script_game.get();
    if (!g || _flag < 0 || static_cast<std::size_t>(_flag) >= g->team.size()) {
        engine::log_once("sc_man.TakeObjectFlagNet: no team " + std::to_string(_flag) + "; no flag is taken");
        return;
    }
    script_flag = g->team[static_cast<std::size_t>(_flag)].script_flag;
    TakeObject(_flag + 1);
}

void sc_man::TakeObjectOwnerNet(int _object) {
    if (!FromMaster(engine(), "TakeObjectOwnerNet")) {
        return;
    }
    TakeObject(_object);
}
