// The townsperson control of a soldier in a town scene: walks the street graph from
// node to node, keeps an interior place and activity, faces a talk partner, holds the
// dialogue memory, and hands the soldier to the battle AI once he is hit.
#pragma once

#include <array>

#include "battle/soldier/sc_man.h"
#include "data/enums.h"
#include "data/records_battle.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_game;
class sc_bot;
class sc_path;

class sc_bot_town : public engine::Component {
public:
    enum class EnumManTownType : int { none = 0, soldier = 1, barman = 2, waiter = 3, musician = 4, hero = 5, man = 6 };
    static constexpr int kDialogSlots = 7;  // one per slot of the dialogue memory

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_path> script_path;
    engine::Handle<sc_bot> script_bot;
    engine::Handle<engine::GameObject> doing_point;
    ClassPathPoint point;
    ClassPathPoint point_old;
    EnumManTownType type = EnumManTownType::none;
    sc_man::EnumDoing man_doing = sc_man::EnumDoing::none;
    EnumDialog dialog_type = EnumDialog::Нет;
    bool go_to_target = false;
    engine::Vec3 target_position{0, 0, 0};
    engine::Vec3 target_angle{0, 0, 0};
    float target_distance = 0;
    engine::Handle<sc_man> talk_man;
    int take_object = 0;
    std::array<int, kDialogSlots> dialog{};
    int dialog_want_talk = 0;
    int dialog_want_fame = 0;
    int dialog_want_recruit = 0;
    int dialog_dept = 0;
    int dialog_type_man = 0;
    bool dialog_fame = false;
    bool attacked = false;
    engine::Handle<sc_man> script_man;
    float timer_type = 0;

    void on_start() override;
    void on_update() override;

    /// Walks to `p`, aiming at a spot within its radius.
    void SetPoint(const ClassPathPoint& p);
    /// Chooses a neighbour of the current node (avoiding the way back) and walks on.
    void NextPoint();
    /// Rolls the dialogue memory and willingness values.
    void LoadDialogParams();
    /// Called by the soldier when he is hit: from now on he fights under the battle AI.
    void Attacked();
    /// Town-bots play no music themselves; musicians play their instrument's bank.
    void PlayMusic(int) {}

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("script_path", script_path)("script_bot", script_bot);
        v("doing_point", doing_point)("point", point)("point_old", point_old)("type", type);
        v("man_doing", man_doing)("dialog_type", dialog_type)("go_to_target", go_to_target);
        v("target_position", target_position)("target_angle", target_angle)("target_distance", target_distance);
        v("talk_man", talk_man)("take_object", take_object)("dialog", dialog);
        v("dialog_want_talk", dialog_want_talk)("dialog_want_fame", dialog_want_fame);
        v("dialog_want_recruit", dialog_want_recruit)("dialog_dept", dialog_dept);
        v("dialog_type_man", dialog_type_man)("dialog_fame", dialog_fame)("attacked", attacked);
        v("script_man", script_man)("timer_type", timer_type);
    }

private:
    void RoleStep(sc_man& m);
    bool has_point_ = false;  // a node was set (SetPoint), so reaching the spot walks on
};
