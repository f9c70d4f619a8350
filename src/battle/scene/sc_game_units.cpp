// The battle controller makes every soldier, horse and engine of a battle scene:
// owned by this client for the local player, room objects for everyone else, plain
// copies offline. It also keeps the local player's unit choice and spawn request,
// removes town soldiers and announces the campaign battle's reinforcements.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/list_index.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_shells.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/unbuilt.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"

namespace {

// CreateUnit compares _type_bot with these two values. 0 attaches sc_bot and links the soldier to
// the campaign battle, 1 attaches sc_bot_town, and any other value attaches neither.
constexpr int kTypeBotBattle = 0;
constexpr int kTypeBotTown = 1;
// Positions in a unit's armor list. A list long enough for slot 5 also has slot 4, so the size
// tests below compare with this one alone.
constexpr int kRangedSlot = 5;
constexpr int kMeleeSlot = 4;
constexpr int kTextReinforcements = 15;
constexpr int kTextEnemyReinforcements = 16;
constexpr int kTextLastReserve = 17;
// Upper bound for a horse's health. A float holds this number exactly and it fits an int, so a
// clamped value survives the cast in CreateHorse.
constexpr int kMaxHorseHealth = 1000000;

using battle::At;
using battle::Within;

// The unit type `type` of clan `clan`, or null (one log line naming `caller`).
const ClassGlobalUnit* CatalogueUnit(const sc_info* info, int clan, int type, const char* caller) {
    if (!info) {
        engine::log(std::string("sc_game.") + caller + ": no catalogue; nothing is made");
        return nullptr;
    }
    // The tests run left to right: the clan index is proven before that clan's unit list is
    // opened. With clans 0 to 2, clan 3 stops at the first test.
    if (!Within(info->clan, clan) || !Within(At(info->clan, clan).units, type)) {
        engine::log(std::string("sc_game.") + caller + ": clan " + std::to_string(clan) + " has no unit type " +
                    std::to_string(type) + "; nothing is made");
        return nullptr;
    }
    // The result points into the catalogue, not at a copy. Callers copy what they want to change,
    // and the pointer lasts only while the catalogue's lists stay in place.
    return &At(At(info->clan, clan).units, type);
}

// Catalogue item `index`, or null (one log line).
const ClassObject* CatalogueItem(const sc_info* info, int index, const char* caller) {
    if (!info || !Within(info->objects, index)) {
        engine::log(std::string("sc_game.") + caller + ": no catalogue item " + std::to_string(index) +
                    "; nothing is made");
        return nullptr;
    }
    return &At(info->objects, index);
}

// A missing entry, a NaN and an infinity all read as 0. A NaN would otherwise slip through the
// range test in CreateHorse, because comparisons with it are false, and then reach the cast to
// int.
float InfoValue(const ClassObject& item, int i) {
    const float v = Within(item.info, i) ? At(item.info, i) : 0.0f;
    return std::isfinite(v) ? v : 0.0f;
}

// The T on an object just made from `what`; an object without one goes again.
template <class T>
T* MadeWith(engine::NetClient& net, engine::GameObject* made, const std::string& what, const char* caller) {
    T* c = made ? made->get_component<T>() : nullptr;
    if (!c) {
        engine::log(std::string("sc_game.") + caller + ": the template \"" + what + "\" makes nothing of the kind");
        // The object already exists through the net client by now, so it is destroyed the same way
        // instead of being left in the scene without the component its caller needs.
        if (made) {
            net.destroy(made);
        }
    }
    return c;
}

// Without a language object the words are empty but the notice still appears: AddSupport with a
// count of 5 then shows just " +5".
std::string Word(sc_language* l, int index) {
    return l ? l->GetText(l->gwn_info, index) : std::string();
}

}  // namespace

// ---- soldiers -----------------------------------------------------------------------------

sc_man* sc_game::CreateUnit(const ClassGlobalUnit* _unit, int _clan, int _type, engine::Vec3 _pos,
                            engine::Vec3 _rot, bool _player, int _team, const ClassFU* _fu, int _type_bot,
                            bool _team_point, bool _lod_controller) {
    sc_info* info = script_info.get();
    // A given unit still names its clan and type: both must be the catalogue's.
    const ClassGlobalUnit* type = CatalogueUnit(info, _clan, _type, "CreateUnit");
    if (!type) {
        return nullptr;
    }
    // Without a given unit the catalogue entry itself is the source. It is bound as const because
    // the soldier takes its copy further down.
    const ClassGlobalUnit& from = _unit ? *_unit : *type;
    engine::NetClient& net = *Net();
    const engine::Quat rotation = engine::euler(_rot);
    engine::GameObject* made = _player ? net.instantiate(man_object, _pos, rotation)
                                       : net.instantiate_room_object(man_object, _pos, rotation);
    sc_man* m = MadeWith<sc_man>(net, made, man_object, "CreateUnit");
    if (!m) {
        return nullptr;
    }
    // Links, unit, clan and type are filled in ahead of SetTeam, SetName and CreateMan, so those
    // calls find them in place. Keep new fields that they read above them too.
    m->script_game = engine::handle_of(this);
    m->script_info = script_info;
    // A townsperson never answers to the campaign battle, even inside one.
    m->script_fight = _type_bot == kTypeBotBattle ? scrip_fight : engine::Handle<sc_fight>{};
    m->script_arena = script_arena;
    if (_fu) {
        m->fight_unit = *_fu;
    }
    // The soldier's own copy: naming or wearing it never touches the clan's template.
    m->unit = from;
    m->clan = _clan;
    m->type = _type;
    if (info) {
        m->unit.name_text = info->GetUnitName(m->unit);
    }
    m->lod_controller = _lod_controller;
    // With the battle's ground-ray switch off, soldiers made later stand on their
    // capsules too; with it on, the template's choice stands.
    if (m->optimize_grounded && !optimize_grounded) {
        m->OptimizeGrounded(false);
    }

    // The local player's soldier becomes script_man and gets no bot, even when _type_bot is 0.
    // Control and camera are each optional: a scene lacking one still gets its soldier.
    if (_player) {
        script_man = engine::handle_of(m);
        m->player = m->is_player = m->update_foot_steps = true;
        if (sc_player* control = script_player.get()) {
            control->SetPlayer(m);
        }
        if (sc_camera2* camera = script_camera.get()) {
            camera->transform().set_euler_angles(_rot);
            camera->SetTarget(made);  // the player's control takes over the choice of target
        }
    } else if (_type_bot == kTypeBotBattle) {
        // The link runs both ways: the bot holds the soldier and the controller, and the soldier
        // holds its bot.
        sc_bot& bot = made->add_component<sc_bot>();
        bot.script_man = engine::handle_of(m);
        bot.script_game = engine::handle_of(this);
        m->script_bot = engine::handle_of(&bot);
    } else if (_type_bot == kTypeBotTown) {
        sc_bot_town& bot = made->add_component<sc_bot_town>();
        bot.script_man = engine::handle_of(m);
        bot.script_game = engine::handle_of(this);
        m->script_bot_town = engine::handle_of(&bot);
        // Footstep updates are switched on for townspeople and the local player. A battle bot
        // keeps whatever the template set.
        m->update_foot_steps = true;
    }

    m->SetTeam(_team);
    m->SetName();
    if (sc_scuad_soldier* marker = m->script_squad_gui.get()) {
        // The last argument is false for the local player whatever _team_point says; for others it
        // follows the caller's choice.
        marker->SetTeam(this, _team, !_player && _team_point);
    }
    m->CreateMan();
    // The handle is cleared only after SetName and CreateMan have run, so both still see the
    // label. In Battle mode the soldier is returned without it.
    if (game_mod == EnumGameMod::Battle) {
        m->text_name = {};
    }
    return m;
}

// Null is ignored. CreateUnit does not enter its result in man, so a unit may be missing from that
// list; it is destroyed all the same.
void sc_game::DeleteUnit(sc_man* _unit) {
    if (!_unit) {
        return;
    }
    // The entry goes first, while _unit is still alive to compare with. Repeated entries all go,
    // and a handle that yields null never equals _unit here, so it stays.
    std::erase_if(man, [_unit](const engine::Handle<sc_man>& h) { return h.get() == _unit; });
    Net()->destroy(&_unit->object());
}

bool sc_game::AddSolder(int, int) {
    return false;  // the town hires nobody; the dialogue reads this as a refusal
}

// ---- engines and horses -------------------------------------------------------------------

sc_siege* sc_game::CreateSiege(int _index, engine::Vec3 _pos, engine::Vec3 _rot) {
    const ClassObject* item = CatalogueItem(script_info.get(), _index, "CreateSiege");
    if (!item) {
        return nullptr;
    }
    // Only the first path of the item is used; an item without paths gives an empty name, which
    // the next test refuses.
    const std::string model = item->res_objects.path.empty() ? std::string() : item->res_objects.path[0];
    // Checking the template here lets the log name the catalogue item. The overload taking a name
    // knows no item and can report only the template.
    if (model.empty() || !engine().has_template(model)) {
        engine::log("sc_game.CreateSiege: catalogue item " + std::to_string(_index) + " has no engine model \"" +
                    model + "\"; no engine");
        return nullptr;
    }
    return CreateSiege(model, _pos, _rot);
}

// Both ways of making an engine end here. No template check precedes the call, so a bad name shows
// up through MadeWith and gives null.
sc_siege* sc_game::CreateSiege(const std::string& _siege, engine::Vec3 _pos, engine::Vec3 _rot) {
    engine::NetClient& net = *Net();
    engine::GameObject* made = net.instantiate_room_object(_siege, _pos, engine::euler(_rot));
    sc_siege* siege = MadeWith<sc_siege>(net, made, _siege, "CreateSiege");
    if (!siege) {
        return nullptr;
    }
    siege->script_game = engine::handle_of(this);
    return siege;
}

sc_horse* sc_game::CreateHorse(int _index, engine::Vec3 _pos, engine::Vec3 _rot) {
    const ClassObject* item = CatalogueItem(script_info.get(), _index, "CreateHorse");
    if (!item) {
        return nullptr;
    }
    // The path only has to be present. The object itself comes from the common horse_object
    // template, and the catalogue index travels in horse->horse.
    if (item->res_objects.path.empty()) {
        engine::log("sc_game.CreateHorse: catalogue item " + std::to_string(_index) + " has no model; no horse");
        return nullptr;
    }
    engine::NetClient& net = *Net();
    engine::GameObject* made = net.instantiate_room_object(horse_object, _pos, engine::euler(_rot));
    sc_horse* horse = MadeWith<sc_horse>(net, made, horse_object, "CreateHorse");
    if (!horse) {
        return nullptr;
    }
    horse->script_game = engine::handle_of(this);
    horse->horse = _index;
    // Entries 0, 1 and 2 of the item's info supply health, speed and quckly; a missing one counts
    // as 0.
    const float health = InfoValue(*item, 0);
    if (health < 0 || health > static_cast<float>(kMaxHorseHealth)) {
        engine::log("sc_game.CreateHorse: catalogue item " + std::to_string(_index) + " gives health " +
                    std::to_string(health) + "; kept within 0.." + std::to_string(kMaxHorseHealth));
    }
    // The value is clamped as a float before the cast, so the cast stays in range. Health -5
    // becomes 0 and 2500000 becomes 1000000, both logged; 150.7 becomes 150 without a log line.
    horse->health = horse->health_max = static_cast<int>(std::clamp(health, 0.0f, static_cast<float>(kMaxHorseHealth)));
    horse->speed = InfoValue(*item, 1);
    horse->quckly = InfoValue(*item, 2);
    return horse;
}

// ---- the local player's choice and spawn request -----------------------------------------

void sc_game::SetPIUnit(int _clan, int _type, int _current_type) {
    sc_player_info* seat = player_info.get();
    if (!seat) {
        return;
    }
    sc_info* info = script_info.get();
    const ClassGlobalUnit* from = CatalogueUnit(info, _clan, _type, "SetPIUnit");
    if (!from) {
        return;  // the seat keeps its former choice and the window stays open
    }
    seat->chosen = true;
    seat->unit_clan = _clan;
    seat->unit_type = _type;
    seat->current_type = _current_type;
    // The seat works on its own unit while the options are read from the catalogue entry, so
    // narrowing a slot here leaves the full list for the next choice.
    seat->unit = from->Clone(false);
    engine::Random& random = engine().random();
    for (std::size_t i = 0; i < seat->unit.armor.size(); ++i) {
        // The loop counts the seat's slots but reads the catalogue's, so the index is tested
        // against the second list as well.
        const std::vector<int>* options = i < from->armor.size() ? &from->armor[i].value : nullptr;
        if (!options || options->empty()) {
            engine::log("sc_game.SetPIUnit: unit type " + std::to_string(_type) + " of clan " +
                        std::to_string(_clan) + " offers nothing in slot " + std::to_string(i) + "; it stays empty");
            continue;
        }
        const int pick = random.range(0, static_cast<int>(options->size()));
        // The slot shrinks from a list of options to the one picked: options 12, 14, 15 with pick
        // 1 leave just 14.
        seat->unit.armor[i].value = {At(*options, pick)};
    }
    // The weapon race comes after the random picks, so the ladder's weapon replaces a random one
    // while the other slots keep theirs.
    if (game_mod != EnumGameMod::WeaponRace) {
        return;
    }
    // The weapon of the seat's rung of its team clan's weapon ladder.
    const std::vector<int>* ladder = WeaponLadder(*seat);
    // The null test must come first, since the rung is looked up in the ladder. A rung past the
    // ladder's end lands here too, and the picks made above stand.
    if (!ladder || !Within(*ladder, seat->current_weapon) || seat->unit.armor.size() <= kRangedSlot) {
        engine::log("sc_game.SetPIUnit: no weapon ladder rung " + std::to_string(seat->current_weapon) +
                    " for the seat; it keeps the unit's own weapons");
        return;
    }
    PutRaceWeapon(seat->unit, At(*ladder, seat->current_weapon));
}

void sc_game::PutRaceWeapon(ClassGlobalUnit& _unit, int _weapon) {
    std::vector<ClassInt>& slots = _unit.armor;
    if (slots.size() <= static_cast<std::size_t>(kRangedSlot)) {
        return;
    }
    // Slot 5 decides where the weapon goes; empty and 0 both mean no ranged weapon. With 7 in slot
    // 4 and 21 in slot 5, weapon 30 gives 0 and 30. With 0 in slot 5, weapon 30 goes to slot 4 and
    // slot 5 keeps its 0.
    if (!slots[kRangedSlot].value.empty() && slots[kRangedSlot].value[0] != 0) {
        slots[kRangedSlot].value = {_weapon};
        slots[kMeleeSlot].value = {0};
    } else {
        slots[kMeleeSlot].value = {_weapon};
    }
}

void sc_game::SpawnMe() {
    sc_player_info* seat = player_info.get();
    if (!seat || seat->team < 0) {
        return;
    }
    // Battle and Empty modes only mark the seat; the other modes spawn the unit at once. The marks
    // are set after SpawnUnit, so that call still sees their former values.
    if (game_mod != EnumGameMod::Battle && game_mod != EnumGameMod::Empty) {
        SpawnUnit(seat);
    }
    seat->chosen = true;
    seat->buyed = true;
}

void sc_game::SpawnAndPlay(bool _check_shop) {
    const sc_player_info* seat = player_info.get();
    // With the check on and money left, the shop opens and nothing spawns in this call. Money of
    // 0, a missing seat or the check turned off goes straight on, and PlayGameOffline runs even if
    // SpawnMe returned early.
    if (seat && _check_shop && seat->money > 0) {
        OpenShopWindow();
        return;
    }
    SpawnMe();
    PlayGameOffline();
}


const ClassClanGameMod* sc_game::TeamRoster(int _team, EnumGameMod _mode) const {
    const sc_info* info = script_info.get();
    const int m = static_cast<int>(_mode);
    // Each test proves the index that the next one uses: side, then the side's clan, then the mode
    // in that clan's list. Reordering them would look up an unproven index.
    if (!info || !Within(team, _team) || !Within(info->clan, At(team, _team).clan) ||
        !Within(At(info->clan, At(team, _team).clan).game_mods.mod, m)) {
        engine::log("sc_game: side " + std::to_string(_team) + " has no clan roster for mode " + std::to_string(m));
        return nullptr;
    }
    return &At(At(info->clan, At(team, _team).clan).game_mods.mod, m);
}

// The ladder comes from the clan of the seat's side, not from unit_clan, through current_unit and
// then current_type. The list may be empty, so the caller still has to test its rung.
const std::vector<int>* sc_game::WeaponLadder(const sc_player_info& _seat) const {
    const ClassClanGameMod* roster = TeamRoster(_seat.team, EnumGameMod::WeaponRace);
    if (!roster || !Within(roster->man, _seat.current_unit) ||
        !Within(At(roster->man, _seat.current_unit).man, _seat.current_type)) {
        return nullptr;
    }
    return &At(At(roster->man, _seat.current_unit).man, _seat.current_type).weapon_race;
}

// ---- reinforcement notices -----------------------------------------------------------------

void sc_game::AddSupport(bool enemy, int _count) {
    // The side picks both the text and the colour: red for the enemy, green for one's own.
    const int text = enemy ? kTextEnemyReinforcements : kTextReinforcements;
    InfoAdd(Word(language.get(), text) + " +" + std::to_string(_count),
            enemy ? engine::Color::red() : engine::Color::green());
}

void sc_game::AddEntSupport(bool enemy) {
    InfoAdd(Word(language.get(), kTextLastReserve), enemy ? engine::Color::red() : engine::Color::green());
}
