// The end of a fight for one map object: defeat, the beaten army's retreat, the fall
// of a building and the change of clan; the dialogue truce; the label and markers.
#include <algorithm>
#include <string>

#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Settles what becomes of one map object after a lost fight and keeps its label and markers in
// step with its record. StartLoss hands a stored defeat to Loss: a building changes clan and is
// garrisoned again, while an army is moved to the building RetreatTarget finds or, without one,
// goes to Disband. NewClan changes the record's clan together with the clans' member lists, and a
// change parked in new_clan is applied by FightFalse when the fight ends. The truce methods run on
// a named timer, and on_late_update redraws the label from the same record.
constexpr int kLabelFightSize = 70;

// A negative or too large index gives nullptr, so callers can pass an unset clan directly. With 5
// clans, 0 to 4 return a record and -1 or 5 do not.
ClassClan* ClanOf(sc_info& info, int clan) {
    if (clan < 0 || static_cast<std::size_t>(clan) >= info.clan.size()) {
        return nullptr;
    }
    return &info.clan[static_cast<std::size_t>(clan)];
}

}  // namespace

// ---- defeat ----

void sc_global_unit::Loss(const ClassGlobalMapUnit& winner) {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    sc_info& info = *Info();
    sc_global_game* game = Game();
    if (player && game) {
        game->invoke("DrawNames", 0.1f);
    }
    RomoveAllUnits();
    // Read before the calls below that can grow the unit list, because winner is a reference and
    // may point into that list.
    const int winner_clan = winner.clan;
    if (u->type != 0) {
        // Kept before NewClan overwrites the clan, since TownLoss needs the previous holder.
        const int old_clan = u->clan;
        NewClan(winner_clan);
        // The garrison comes in three rounds, after NewClan, so the record already names the
        // winner. With min_units 90 each round asks for 10 to 30; below 9 the lower bound is 0.
        for (int i = 0; i < 3; ++i) {
            AddSoldersOldClan(u->min_units / 9, u->min_units / 3);
        }
        const ClassGlobalMapUnit& player_army = info.global_unit[0];
        // TownLoss runs only if map unit 0 has title 1 and its clan won. A type 2 building counts
        // only for clan 0: with winner clan 3 it is passed over, with clan 0 it is reported.
        if (player_army.king == 1 && winner_clan == player_army.clan && (winner_clan == 0 || u->type != 2) &&
            game) {
            game->TownLoss(*this, old_clan);
        }
        if (u->owner >= 0) {
            // The owner indexes the army list of the clan that held the building at creation.
            sc_global_unit* lord = nullptr;
            // index_clan is used because clan already names the winner by now. Each lookup is
            // bounds-checked, so a bad owner ends in the log line below.
            if (const ClassClan* holder = ClanOf(info, u->index_clan);
                holder && !holder->global_unit.empty() &&
                static_cast<std::size_t>(u->owner) < holder->global_unit[0].global_unit.size()) {
                const ClassGlobalMapUnit& record =
                    holder->global_unit[0].global_unit[static_cast<std::size_t>(u->owner)];
                lord = record.script_unit.get();
                if (!lord) {
                    lord = MapObject(record.index);
                }
            }
            if (!lord) {
                engine::log("sc_global_unit.Loss: building " + std::to_string(index) + " has no lord " +
                            std::to_string(u->owner));
            } else if (lord->fight) {
                lord->new_clan = winner_clan;  // applied when his own fight ends
            } else {
                lord->NewClan(winner_clan);
            }
        }
        return;
    }
    // Only armies get here, as the building branch has returned.
    sc_global_unit* target = RetreatTarget(*u);
    if (!target) {
        Disband();
        return;
    }
    object().transform().set_position(target->object().transform().position());
    const ClassGlobalMapUnit* home = target->global_unit();
    // The first two choices of RetreatTarget do not look at war, so it is tested here before the
    // army is handed to the building. The player's army is only moved.
    if (!player && home && !info.GetClanWar(u->clan, home->clan)) {
        HitUnit(*target);
    }
}

// Tries three choices in order: the army's home, one random building of its clan, then the first
// building on the map whose clan is not at war with it. A nullptr sends the caller to Disband.
sc_global_unit* sc_global_unit::RetreatTarget(const ClassGlobalMapUnit& army) {
    sc_info& info = *Info();
    sc_global_game* game = Game();
    if (!game) {
        return nullptr;
    }
    // Accepts a map unit only if it has an object and a record of nonzero type, so an index that
    // points at an army is refused.
    auto building = [&](int u) -> sc_global_unit* {
        sc_global_unit* o = MapObject(u);
        const ClassGlobalMapUnit* r = o ? o->global_unit() : nullptr;
        return r && r->type != 0 ? o : nullptr;
    };
    if (army.home >= 0) {
        if (sc_global_unit* home = building(army.home)) {
            return home;
        }
        engine::log("sc_global_unit.Loss: home " + std::to_string(army.home) + " of map unit " +
                    std::to_string(index) + " is no building");
    }
    if (const ClassClan* clan = ClanOf(info, army.clan); clan && !clan->building.empty()) {
        // One draw only: if the picked entry turns out not to be a building, the search moves on
        // to the whole map instead of drawing again.
        const int pick = engine().random().range(0, static_cast<int>(clan->building.size()));
        if (sc_global_unit* own = building(clan->building[static_cast<std::size_t>(pick)])) {
            return own;
        }
    }
    // List order decides here, not distance.
    for (const auto& h : game->buildings) {
        sc_global_unit* b = h.get();
        const ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
        if (r && !info.GetClanWar(r->clan, army.clan)) {
            return b;
        }
    }
    return nullptr;
}

void sc_global_unit::Disband() {
    // No building will take the beaten army in: a computer army breaks up and leaves
    // the map; the player's army stays where it was beaten.
    if (player) {
        return;
    }
    ClassGlobalMapUnit* u = global_unit();
    if (u) {
        // The groups must be emptied before ColculateSolders below, or the counts would still
        // include them.
        u->unit.clear();
        u->attack = false;
    }
    ColculateSolders();
    engine::log("sc_global_unit.Loss: map unit " + std::to_string(index) + " has nowhere to go and disbands");
    LeaveMap();
}

void sc_global_unit::LeaveMap() {
    ActivateComponents(false);
    object().set_active(false);
}

// Carries out a defeat stored in start_loss, which holds the winner's map unit index, or a
// negative value when no defeat is waiting.
void sc_global_unit::StartLoss() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u || u->start_loss < 0) {
        return;
    }
    const int w = u->start_loss;
    // Cleared before anything else can return, so a defeat is handled once even when the winner's
    // index proves invalid.
    u->start_loss = -1;
    sc_info& info = *Info();
    if (static_cast<std::size_t>(w) >= info.global_unit.size()) {
        engine::log("sc_global_unit.StartLoss: no winner " + std::to_string(w));
        return;
    }
    const ClassGlobalMapUnit winner =
        info.global_unit[static_cast<std::size_t>(w)];  // Loss may grow the list
    Loss(winner);
}

// Moves the object from its clan's member list to the new clan's and updates the record between
// the two. An unknown clan changes nothing, so a waiting new_clan also stays.
void sc_global_unit::NewClan(int clan) {
    ClassGlobalMapUnit* u = global_unit();
    sc_info* info = Info();
    if (!u || !ClanOf(*info, clan)) {
        engine::log("sc_global_unit.NewClan: no clan " + std::to_string(clan));
        return;
    }
    const bool building = u->type != 0;
    // Removal comes before the clan is overwritten, because the record is what tells which list
    // holds the index. It also means that rejoining the same clan leaves no duplicate entry.
    if (ClassClan* old = ClanOf(*info, u->clan)) {
        std::erase(building ? old->building : old->unit, index);
    }
    // SetKing looks up the clan through the record, so this must run before the clan changes. A
    // king of clan 3 gives title 1 to the first untitled army listed there and joins the new clan
    // with title 0.
    if (!building && (u->king == 1 || u->king == 2)) {
        info->SetKing(*this, 0);  // the title passes within the old clan
    }
    u = global_unit();
    u->clan = clan;
    // Needs the new clan already in the record, since SetColor reads the colour through it.
    SetColor();
    new_clan = -1;
    ClassClan& joined = *ClanOf(*info, clan);
    (building ? joined.building : joined.unit).push_back(index);
}

// Releases the object from its fight: the handle, the bot's enemy and the siege state go first,
// and the parked clan change comes last, when the object no longer counts as fighting.
void sc_global_unit::FightFalse() {
    fight = {};
    if (sc_global_bot* bot = script_bot.get()) {
        bot->enemy = {};
    }
    if (sc_global_build* build = script_build.get()) {
        build->SiegeFalse();
    }
    // NewClan resets new_clan to -1 on success, so the change is not applied a second time.
    if (new_clan >= 0) {
        NewClan(new_clan);
    }
}

void sc_global_unit::ActivateComponents(bool on) {
    if (sc_global_move* move = script_move.get()) {
        move->set_enabled(on);
    }
    if (sc_global_bot* bot = script_bot.get()) {
        bot->set_enabled(on);
    }
    ActivateName(on);
}

// Brings an army's commander back with a count of 1, both in the commander record and in his
// matching group. Buildings are ignored.
void sc_global_unit::RestoreLord() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u || u->type != 0) {
        return;
    }
    u->commander.SetCount(1);
    auto it = std::find_if(u->unit.begin(), u->unit.end(), [&](const ClassGlobalTypeUnit& g) {
        return g.clan == u->commander.clan && g.type == u->commander.type && g.lord == u->commander.lord;
    });
    if (it != u->unit.end()) {
        it->SetCount(1);
    }
    // The commander is added as a group only when the army has none at all; if groups exist but
    // none matches him, the list stays as it is.
    if (u->unit.empty()) {
        AddSoldersSingle(u->commander, false);
    }
    ColculateSolders();
}

void sc_global_unit::HitUnit(sc_global_unit& other) {
    if (sc_global_game* game = Game()) {
        game->HitUnit(*this, other, false);
    }
}

// ---- truce ----

void sc_global_unit::SetIgnoreUnit(int unit) {
    // A negative unit is stored but starts no timer.
    if (ClassGlobalMapUnit* u = global_unit()) {
        u->ignore_unit = unit;
        CheckIgnoreUnit();
    }
}

// Starts the truce clock from the stored ignore_unit. A truce renewed after 100 seconds ends at
// second 220, not at 120.
void sc_global_unit::CheckIgnoreUnit() {
    const ClassGlobalMapUnit* u = global_unit();
    if (u && u->ignore_unit >= 0) {
        cancel_invoke("IgnoreUnitFalse");  // a new truce runs its own full time
        invoke("IgnoreUnitFalse", kTruceSeconds);
    }
}

// Called through its name by the timer, so a rename must also reach the two strings in
// CheckIgnoreUnit.
void sc_global_unit::IgnoreUnitFalse() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    u->ignore_unit = -1;
    // Dialogue entries 2 and 3 are reset with the truce; the size test allows for shorter lists.
    for (std::size_t i : {2u, 3u}) {
        if (i < u->dialog.size()) {
            u->dialog[i] = 0;
        }
    }
}

// ---- label and markers ----

void sc_global_unit::LoadNameText() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    sc_language* words = nullptr;
    if (engine::GameObject* o = engine().find("Language").get()) {
        words = o->get_component<sc_language>();
    }
    auto word = [&](int i) -> std::string {
        if (!words) {
            engine::log("sc_global_unit.LoadNameText: no language component");
            return {};
        }
        return words->GetText(words->unit_name, i);
    };
    // A positive name_index takes the name from the language table and overrides the stored one; 0
    // or less keeps the record's own name. A positive name_index_near adds a second word in
    // brackets.
    std::string text = u->name_index > 0 ? word(u->name_index) : u->name;
    if (u->name_index_near > 0) {
        text += " (" + word(u->name_index_near) + ")";
    }
    // LabelText reads the record's copy, so setting only the component's field would not change
    // the label.
    u->name_text = text;
    name_text = text;
}

void sc_global_unit::SetColor() {
    ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    // An unknown clan leaves the previous colour in place.
    if (const ClassClan* clan = ClanOf(*Info(), u->clan)) {
        color = clan->color;
    }
    LoadName();
}

void sc_global_unit::LoadName() {
    ActivateKing();
    ActivateFlag();
    const ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    // The size is remembered as well as applied, because on_late_update sets it again each frame
    // and returns to it after a fight.
    font_size = u->type == 1 ? 150 : 100;
    if (engine::Text* label = name_text_mesh.get()) {
        label->object().set_active(true);
        label->object().transform().set_local_position({0, static_cast<float>(u->scale), 0});
        label->color = color;
        label->font_size = font_size;
    }
    if (engine::Text* back = name_text_mesh_fon.get()) {
        back->font_size = font_size;
    }
}

void sc_global_unit::ActivateName(bool show) {
    const ClassGlobalMapUnit* u = global_unit();
    if (engine::Text* label = name_text_mesh.get()) {
        // The argument is only a request: the label also needs a record with attack set and a game
        // that is not paused.
        label->object().set_active(show && u && u->attack && !Paused());
    }
}

void sc_global_unit::ActivateKing() {
    sc_info* info = Info();
    const ClassGlobalMapUnit* record = global_unit();
    if (!record) {
        return;
    }
    const ClassClan* clan = ClanOf(*info, record->clan);
    // A king whose clan has no building gets neither marker, as the star below requires title 2.
    const bool crown = record->king == 1 && clan && !clan->building.empty();
    if (engine::GameObject* o = king_ob.get()) {
        o->set_active(crown);
    }
    if (engine::GameObject* o = star_ob.get()) {
        o->set_active(!crown && record->king == 2);
    }
}

void sc_global_unit::ActivateFlag() {
    const ClassGlobalMapUnit* u = global_unit();
    engine::GameObject* banner = flag_ob.get();
    if (!u || !banner) {
        return;
    }
    sc_info& info = *Info();
    // A flag of 0 or less means no banner and hides it silently; an index past the list hides it
    // too, but is logged.
    if (u->flag > 0 && static_cast<std::size_t>(u->flag) < info.flag.size()) {
        banner->set_active(true);
        flag_texture = info.flag[static_cast<std::size_t>(u->flag)].res_image.Load();
    } else {
        if (u->flag > 0) {
            engine::log("sc_global_unit.ActivateFlag: no banner " + std::to_string(u->flag));
        }
        banner->set_active(false);
    }
}

std::string sc_global_unit::LabelText() {
    const ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return {};
    }
    const sc_global_build* build = script_build.get();
    const std::string prefix = build && build->arena > 0 ? "\u265E " : "";
    // With 40 of 55 fit the label ends in "-40/55", and with all fit in "-55".
    const std::string count = u->unit_alive_count == u->unit_count
                                  ? std::to_string(u->unit_count)
                                  : std::to_string(u->unit_alive_count) + "/" + std::to_string(u->unit_count);
    return prefix + Functions::EscapeRichText(u->name_text) + "-" + count;  // the player names his own army
}

void sc_global_unit::on_late_update() {
    if (Paused() || !draw_name) {
        return;
    }
    const ClassGlobalMapUnit* u = global_unit();
    if (!u) {
        return;
    }
    const std::string text = LabelText();
    // The game's own camera is preferred, then the engine's main one. With neither, the labels
    // keep their last rotation.
    engine::GameObject* cam = Game() ? Game()->_camera.get() : nullptr;
    if (!cam) {
        if (engine::Camera* main = engine::Camera::main(engine())) {
            cam = &main->object();
        }
    }
    const int size = fight ? kLabelFightSize : font_size;
    for (engine::Text* label : {name_text_mesh.get(), name_text_mesh_fon.get()}) {
        if (!label) {
            continue;
        }
        label->text = text;
        label->font_size = size;
        if (cam) {
            // Copying the camera's rotation keeps the text parallel to the screen from every
            // angle.
            label->object().transform().set_rotation(cam->transform().rotation());
        }
    }
    // During a fight the label's position is left alone, and the offset by the record's scale
    // returns afterwards.
    if (engine::Text* label = name_text_mesh.get(); label && !fight) {
        label->object().transform().set_local_position({0, static_cast<float>(u->scale), 0});
    }
}
