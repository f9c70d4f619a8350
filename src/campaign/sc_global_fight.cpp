// Automatic map fights: the fight object's bouts and labels, and the controller's
// exchange rules that serve both these fights and the automatic-battle window.
#include "campaign/sc_global_fight.h"

#include <algorithm>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/linked.h"
#include "engine/log.h"

// Runs a map fight from its creation to the release of its armies. CreateGlobalFight builds the
// fight object and links the units to it. The object then times its own bouts and hands its lists
// to the controller, where GlobalFight kills soldiers and drops beaten units, and EndFight frees
// everyone once a side is empty. Each side has two lists: the short one shrinks as units are
// beaten, while the full one keeps every participant so that all can be released. The exchange
// functions work only on the lists passed to them, so they need no fight object.
ENGINE_COMPONENT(sc_global_fight);

namespace {


using UnitList = std::vector<engine::Handle<sc_global_unit>>;

// Random integer 0..n-1; an empty range gives 0.
int Pick(engine::Random& random, int n) {
    // The upper bound of range is exclusive, so n itself never comes out and the result can index
    // a list of n items.
    return n > 0 ? random.range(0, n) : 0;
}

// The map camera point: the ground point the view circles, from which distances count.
engine::GameObject* MapCamera(sc_global_game* game) {
    if (game && game->_camera) {
        return game->_camera.get();
    }
    engine::Camera* main = engine::Camera::main();
    return main ? &main->object() : nullptr;
}

// The view itself, whose tilt the fight label copies; the camera point when there is none.
engine::GameObject* ViewCamera(const engine::Engine& e, sc_global_game* game) {
    if (engine::Camera* main = engine::Camera::main(e)) {
        return &main->object();
    }
    return game && game->_camera ? game->_camera.get() : nullptr;
}

}  // namespace

void sc_global_fight::methods(engine::Methods<sc_global_fight>& m) {
    m.add("Fight", &sc_global_fight::Fight);
    m.add("End", &sc_global_fight::End);
    m.add("InCamera", &sc_global_fight::InCamera);
}

sc_global_game* sc_global_fight::Game() {
    return engine::Linked(engine(), script_game, "GlobalGame");
}

void sc_global_fight::on_start() {
    Game();
    engine::Linked(engine(), script_info, "Info");
    // Sets draw_name and the time of the next check before the first update needs them.
    InCamera();
}

void sc_global_fight::on_update() {
    sc_global_game* game = Game();
    if (!game || !game->pause) {
        // Frame time, not the campaign's time speed: a bout every two real seconds of play.
        const float dt = engine().time().delta_time;
        camera_timer += dt;
        if (camera_timer > camera_timer_max) {
            InCamera();
        }
        timer_fight += dt;
        if (timer_fight >= kBoutSeconds) {
            Fight();
        }
    }
    // Runs during a pause as well, so the labels keep turning with the view.
    UpdateUnits();
}

void sc_global_fight::ColculateUnits() {
    auto count = [](const UnitList& units) {
        int n = 0;
        for (const auto& h : units) {
            sc_global_unit* u = h.get();
            if (const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr) {
                n += r->unit_alive_count;
            }
        }
        return n;
    };
    units_count_1 = count(units1);
    units_count_2 = count(units2);
}

void sc_global_fight::Fight() {
    // Reset before any early return, so a missing controller is logged once per bout interval and
    // not on every frame.
    timer_fight = 0;
    sc_global_game* game = Game();
    if (!game) {
        engine::log("sc_global_fight.Fight: no campaign controller");
        return;
    }
    if (game->pause) {
        return;
    }
    // Beaten units are erased from units1 and units2 in this call, so the recount and the test for
    // an empty side must come after it. The returned losses are not used here.
    game->GlobalFight(units1, units2, kBoutExchanges);
    ColculateUnits();
    // With end_fight false this does nothing while both sides still have units. Otherwise it
    // releases the armies and destroys this object, so no further fight work belongs after it.
    game->EndFight(units1, units2, units_all_1, units_all_2, &object(), false);
}

void sc_global_fight::InCamera() {
    engine::GameObject* cam = MapCamera(Game());
    // Without a map camera the fight counts as far away.
    const float d =
        cam ? engine::distance(object().transform().position(), cam->transform().position()) : 1000.0f;
    camera_timer = 0;
    draw_name = d < kLabelRange;
    // The wait grows with distance: at 50 units the next check comes after 0.5 s, at 1000 or more
    // after 10 s. The missing-camera distance of 1000 therefore gives the longest wait.
    camera_timer_max = std::min(d / 100, 10.0f);
}

void sc_global_fight::UpdateUnits() {
    engine::Text* label = name_text.get();
    if (!draw_name) {
        if (label && label->object().active_self()) {
            label->object().set_active(false);
        }
        return;
    }
    engine::GameObject* cam = ViewCamera(engine(), Game());
    const std::string text = std::to_string(units_count_1) + " VS " + std::to_string(units_count_2);
    if (label) {
        if (!label->object().active_self()) {
            label->object().set_active(true);
        }
        if (cam) {
            label->object().transform().set_rotation(cam->transform().rotation());
        }
    }
    for (engine::Text* t : {label, name_text_fon.get()}) {
        if (t) {
            t->text = text;
        }
    }
    auto place = [&](const UnitList& all, bool first_side) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            sc_global_unit* u = all[i].get();
            // The full lists keep their entries, so a unit that is gone or now linked to another
            // fight is skipped and its labels are left alone.
            if (!u || u->fight.get() != this) {
                continue;
            }
            const ClassGlobalMapUnit* r = u->global_unit();
            if (!r) {
                continue;
            }
            // Side 1 stacks upwards at 10, 17, 24 and side 2 downwards at -7, -14, -21. The
            // position comes from the index in the full list, so a skipped unit leaves a gap and
            // the others keep their places.
            const float k = 7.0f * static_cast<float>(i);
            const engine::Vec3 local = first_side ? engine::Vec3{0, k + 10, 0} : engine::Vec3{0, -(k + 7), 0};
            // With a label the offsets are in its own space, so the stack leans with the view.
            // Without one they are plain world offsets from the fight object.
            const engine::Vec3 at = label ? label->object().transform().transform_point(local)
                                          : object().transform().position() + local;
            for (engine::Text* t : {u->name_text_mesh.get(), u->name_text_mesh_fon.get()}) {
                if (!t) {
                    continue;
                }
                // Escaping keeps markup characters in a name from being read as text formatting.
                t->text = Functions::EscapeRichText(r->name_text) + "-" + std::to_string(r->unit_count);
                t->font_size = kUnitLabelSize;
                t->object().transform().set_position(at);
                if (label) {
                    t->object().transform().set_rotation(label->object().transform().rotation());
                }
            }
        }
    };
    place(units_all_1, true);
    place(units_all_2, false);
}

void sc_global_fight::End() {
    for (UnitList* list : {&units_all_1, &units_all_2}) {
        // The loop walks a copy, so calls into the units cannot upset it by changing the fight's
        // lists.
        const UnitList copy = *list;
        for (const auto& h : copy) {
            if (sc_global_unit* u = h.get()) {
                u->ActivateComponents(true);
                u->FightFalse();
            }
        }
    }
    engine().destroy(&object());
}

void sc_global_fight::DrawText(engine::Vec2 position, const std::string& text) {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_color(engine::Color::black());
    // The black copy is drawn first so that the white text lies on top of it.
    gui.label(engine::Rect(position.x - 2, position.y - 2, 0, 0), text, &gui_style);
    gui.set_color(engine::Color::white());
    gui.label(engine::Rect(position.x, position.y, 0, 0), text, &gui_style);
}

// ---- the controller's side ----

void sc_global_game::CreateGlobalFight(sc_global_unit& unit1, sc_global_unit& unit2) {
    sc_info* info = Info();
    ClassGlobalMapUnit* r1 = unit1.global_unit();
    ClassGlobalMapUnit* r2 = unit2.global_unit();
    if (!info || !r1 || !r2) {
        engine::log("sc_global_game.CreateGlobalFight: a side has no record");
        return;
    }
    const ClassGlobalMapUnit* player_army = info->global_unit.empty() ? nullptr : &info->global_unit[0];
    const bool building = r2->type != 0;
    sc_global_build* build = unit2.script_build.get();
    // The player gets the warning only for a building that can be besieged and belongs to the
    // player's clan, and only while the player's army, record 0, has a non-zero king. The mail
    // fields are filled before the window opens.
    if (building && build && build->build.siege && player_army && player_army->king != 0 &&
        r2->clan == player_army->clan) {
        if (global_windows* windows = script_windows.get()) {
            windows->mail.clan = r1->clan;
            windows->mail.unit = engine::handle_of(&unit2);
            windows->mail_index = 0;
        }
        OpenWindow(Gwn(EnumGWN::attack_your_town));
    }

    // The object comes from the configured asset if there is one. If that is unset or cannot be
    // instantiated, a bare object at the attacker's position takes its place, and the component is
    // added to either if it lacks one.
    engine::GameObject* made =
        global_fight_ob.empty()
            ? nullptr
            : engine().instantiate(global_fight_ob.path, unit1.object().transform().position(),
                                   engine::kIdentity);
    if (!made) {
        made = &engine().create_object("GlobalFight");
        made->transform().set_position(unit1.object().transform().position());
    }
    sc_global_fight* fight = made->get_component<sc_global_fight>();
    if (!fight) {
        fight = &made->add_component<sc_global_fight>();
    }
    fight->script_game = engine::handle_of(this);
    fight->script_info = script_info;
    // Every participant stores this handle, and UpdateUnits compares it to tell which units still
    // belong to the fight.
    const engine::Handle<sc_global_fight> handle = engine::handle_of(fight);

    fight->units1.push_back(engine::handle_of(&unit1));
    fight->units_all_1.push_back(engine::handle_of(&unit1));
    fight->units2.push_back(engine::handle_of(&unit2));
    fight->units_all_2.push_back(engine::handle_of(&unit2));
    if (building) {
        // A copy, because switching armies off inside the loop could change the building's own
        // list.
        const auto sheltering = unit2.friend_;
        for (const auto& h : sheltering) {
            engine::GameObject* o = h.get();
            sc_global_unit* army = o ? o->get_component<sc_global_unit>() : nullptr;
            if (!army) {
                continue;
            }
            // Armies sheltering in the building join the defence on their own, except those of the
            // player. For them a window opens instead, and only if the attacker's clan is at war
            // with the player's.
            if (!army->player) {
                fight->units2.push_back(engine::handle_of(army));
                fight->units_all_2.push_back(engine::handle_of(army));
                army->fight = handle;
                army->ActivateComponents(false);
            } else if (player_army && info->GetClanWar(r1->clan, player_army->clan)) {
                if (global_windows* windows = script_windows.get()) {
                    windows->global_unit_1 = engine::handle_of(&unit1);
                }
                OpenWindow(Gwn(EnumGWN::attack_town));
            }
        }
    }
    unit1.fight = handle;
    unit2.fight = handle;
    unit1.ActivateComponents(false);
    unit2.ActivateComponents(false);
    // Counts now so that the label shows real numbers before the first bout.
    fight->ColculateUnits();
}

// Resolves up to fight_scale exchanges, each costing the losing side at most one soldier. Both
// lists are changed in place, and the loop stops early when either runs empty. If a side is empty
// at the start, nothing happens and the losses come back blank.
ClassAutoFightUnit sc_global_game::GlobalFight(UnitList& units1, UnitList& units2, int fight_scale) {
    ClassAutoFightUnit result;
    if (units1.empty() || units2.empty()) {
        return result;
    }
    engine::Random& random = engine().random();
    // Both powers are read once, so the odds stay fixed for the whole call even as soldiers fall.
    // With 30 against 10, r runs from 0 to 39 and the first side wins on 0 to 29, three exchanges
    // in four.
    const int a = GFAddFightUnits(units1);
    const int b = GFAddFightUnits(units2);
    for (int n = 0; n < fight_scale; ++n) {
        const int r = Pick(random, a + b);
        // With both powers 0 the first side loses every exchange.
        const bool first_wins = r < a;
        UnitList& losers = first_wins ? units2 : units1;
        UnitList& victors = first_wins ? units1 : units2;
        const int v = Pick(random, static_cast<int>(losers.size()));
        sc_global_unit* victim = losers[static_cast<std::size_t>(v)].get();
        ClassGlobalMapUnit* record = victim ? victim->global_unit() : nullptr;
        if (record && !record->fight_unit.empty()) {
            // The last argument is the index of the side that suffers the loss: 1 when the first
            // side wins, otherwise 0.
            const ClassGlobalTypeUnit dead = GFDamageUnit(*victim, result, first_wins ? 1 : 0);
            const int w = Pick(random, static_cast<int>(victors.size()));
            if (sc_global_unit* victor = victors[static_cast<std::size_t>(w)].get()) {
                GFAddExperience(*victor, dead);
            }
        }
        // A unit that has vanished, has no record or has just lost its last soldier leaves the
        // list. The exchange is spent even if nobody died in it.
        if (!record || record->fight_unit.empty()) {
            if (victim) {
                // Recounted here because the closing pass over the lists no longer reaches a unit
                // once it is erased.
                victim->ColculateSolders();
            }
            losers.erase(losers.begin() + v);
        }
        if (units1.empty() || units2.empty()) {
            break;
        }
    }
    GFCalculateSolders(units1, units2);
    return result;
}

// Prepares a side by filling each record's fight_unit with one entry per living soldier, holding
// the index of that soldier's group, and returns the summed power. It must run before
// GFDamageUnit, which draws its victims from these entries.
int sc_global_game::GFAddFightUnits(UnitList& units) {
    int power = 0;
    for (const auto& h : units) {
        sc_global_unit* u = h.get();
        ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
        if (!r) {
            continue;
        }
        r->fight_unit.clear();
        for (std::size_t j = 0; j < r->unit.size(); ++j) {
            // Groups with 3 and 2 living soldiers give 0, 0, 0, 1, 1, so a group is hit in
            // proportion to its size. A negative count is raised to 0, as the cast would otherwise
            // turn it into a huge one.
            r->fight_unit.insert(r->fight_unit.end(),
                                 static_cast<std::size_t>(std::max(0, r->unit[j].count_alive)),
                                 static_cast<int>(j));
        }
        power += u->power;
    }
    return power;
}

ClassGlobalTypeUnit sc_global_game::GFDamageUnit(sc_global_unit& unit, ClassAutoFightUnit& loss,
                                                 int unit_loss) {
    ClassGlobalMapUnit* r = unit.global_unit();
    sc_info* info = Info();
    if (!r || !info || r->fight_unit.empty()) {
        return {};
    }
    const int e = Pick(engine().random(), static_cast<int>(r->fight_unit.size()));
    const int g = r->fight_unit[static_cast<std::size_t>(e)];
    // Taking the entry out means that each soldier can be drawn only once.
    r->fight_unit.erase(r->fight_unit.begin() + e);
    if (g < 0 || static_cast<std::size_t>(g) >= r->unit.size()) {
        engine::log("sc_global_game.GFDamageUnit: map unit " + std::to_string(r->index) + " has no group " +
                    std::to_string(g));
        return {};
    }
    // The copy is made before the kill because KillTypeUnit receives the group itself and may
    // change it, while the caller still needs to know what kind of soldier fell.
    const ClassGlobalTypeUnit group = r->unit[static_cast<std::size_t>(g)];
    info->KillTypeUnit(*r, r->unit[static_cast<std::size_t>(g)], loss, unit_loss);
    return group;
}

// Only the player's units learn from a kill. The draw is among groups and not soldiers, so a small
// group is as likely to gain as a large one.
void sc_global_game::GFAddExperience(sc_global_unit& unit, const ClassGlobalTypeUnit& dead_unit) {
    if (!unit.player) {
        return;
    }
    ClassGlobalMapUnit* r = unit.global_unit();
    sc_info* info = Info();
    if (!r || !info || r->unit.empty()) {
        return;
    }
    ClassGlobalTypeUnit& g =
        r->unit[static_cast<std::size_t>(Pick(engine().random(), static_cast<int>(r->unit.size())))];
    // A fallen soldier of level 3 is worth 30 points.
    const int exp = 10 * info->GetClanUnit(dead_unit).level;
    ClassGlobalUnit& type = info->GetClanUnit(g);
    // A hero's points go to its type entry through AddExperience, while other soldiers collect
    // them on the group within this army.
    if (type.hero) {
        info->AddExperience(type, exp);
    } else {
        g.experience += exp;
    }
}

void sc_global_game::GFCalculateSolders(UnitList& unit_0, UnitList& unit_1) {
    for (UnitList* list : {&unit_0, &unit_1}) {
        for (const auto& h : *list) {
            if (sc_global_unit* u = h.get()) {
                if (ClassGlobalMapUnit* r = u->global_unit()) {
                    // Dead groups are cleared only after the last exchange. The numbers in
                    // fight_unit are positions in the record's unit list, so removing a group
                    // earlier would make them point at the wrong one.
                    r->RomoveDeadUnits();
                }
                u->ColculateSolders();
            }
        }
    }
}

// Closes a fight when a side is empty, or at once when end_fight is set. Passing the full lists
// matters, since beaten units are no longer in the short ones and would stay locked in the fight.
void sc_global_game::EndFight(UnitList& unit_0, UnitList& unit_1, UnitList& unit_all_0, UnitList& unit_all_1,
                              engine::GameObject* fight, bool end_fight) {
    if (!end_fight && !unit_0.empty() && !unit_1.empty()) {
        return;
    }
    sc_info* info = Info();
    engine::Random& random = engine().random();
    // Defeats move armies into buildings and may grow other fights' lists: work on copies.
    const UnitList side_0 = unit_0, side_1 = unit_1, all_0 = unit_all_0, all_1 = unit_all_1;
    auto release = [&](const UnitList& all, const UnitList& own, const UnitList& other) {
        for (const auto& h : all) {
            sc_global_unit* u = h.get();
            if (!u) {
                continue;
            }
            // Each unit is switched on, unlinked and recounted before a defeat is applied, so Loss
            // works on an army that has already left the fight.
            u->ActivateComponents(true);
            u->FightFalse();
            u->RestoreLord();
            u->ColculateSolders();
            // Defeat falls on a side only when it is empty and the other is not. A forced end with
            // both sides standing, or one with both empty, releases everyone without a loss. Each
            // beaten unit draws its own victor at random from the survivors.
            if (own.empty() && !other.empty() && info) {
                sc_global_unit* w =
                    other[static_cast<std::size_t>(Pick(random, static_cast<int>(other.size())))].get();
                if (const ClassGlobalMapUnit* winner = w ? w->global_unit() : nullptr) {
                    const ClassGlobalMapUnit copy = *winner;  // Loss may grow the record list
                    u->Loss(copy);
                }
            }
        }
    };
    release(all_0, side_0, side_1);
    release(all_1, side_1, side_0);
    // The object is optional, so a caller that has only the lists can pass null.
    if (fight) {
        engine().destroy(fight);
    }
}
