// Spawning: a free ground point of a team's spawn area, a bot's unit drawn from its
// clan's roster for the mode and dressed with armour bought from its seat's money,
// and the engines and horses the top-up places.
#include <string>
#include <vector>

#include "battle/scene/list_index.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_unit.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"

namespace {

constexpr int kSpawnTries = 100;
constexpr int kRangedSlot = 5;
constexpr int kMeleeSlot = 4;

using battle::At;
using battle::Within;

// Unknown items and items without values count as 0, which BuyBotArmour treats like an empty slot.
float MainValue(const sc_info& info, int item) {
    if (!Within(info.objects, item) || At(info.objects, item).info.empty()) {
        return 0.0f;
    }
    return At(info.objects, item).info[0];
}

// The ground is free where no soldier stands and no destructible object or horse is rooted.
bool FreeGround(const engine::RaycastHit& hit) {
    // Soldiers are looked for on the very object hit, engines and horses on its root, so a ray
    // that strikes a child part of a horse still finds the ground taken.
    const engine::GameObject* o = hit.object.get();
    const engine::GameObject* root = hit.root.get();
    if (o && o->get_component<sc_man>()) {
        return false;
    }
    return !(root && (root->get_component<sc_unit>() || root->get_component<sc_horse>()));
}

}  // namespace

sc_game::SpawnPlace sc_game::FindSpawnPoint(int _area) {
    SpawnPlace place;
    if (!Within(game_setting.spawn_area, _area)) {
        engine::log("sc_game: no spawn area " + std::to_string(_area) + "; the spawn is at the origin");
        return place;
    }
    place.area = &At(game_setting.spawn_area, _area);
    const std::vector<engine::Handle<sc_area>>& rects = place.area->area;
    if (rects.empty()) {
        engine::log("sc_game: spawn area " + std::to_string(_area) +
                    " has no rectangle; the spawn is at the origin");
        return place;
    }
    engine::Random& random = engine().random();
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    engine::QueryOptions all;
    // All layers are searched so that soldiers, engines and horses can block a point; a mask of
    // the terrain alone would look through them.
    all.mask = engine::kAllLayers;
    const float h = game_setting.spawn_height;
    for (int i = 0; i < kSpawnTries; ++i) {
        const sc_area* rect =
            rects[static_cast<std::size_t>(random.range(0, static_cast<int>(rects.size())))].get();
        if (!rect) {
            continue;
        }
        const engine::Vec3 centre = rect->transform().position();
        // width and height are half extents: a width of 10 scatters the points over 20 units
        // around the centre.
        place.point = centre + engine::Vec3{random.range(-rect->width, rect->width), 0,
                                            random.range(-rect->height, rect->height)};
        place.rotation = rect->transform().euler_angles();
        // The ray starts spawn_height above the rectangle and reaches as far below it, so ground
        // up to that much higher or lower is found. With a height of 50 it covers 100 units.
        const auto hit = world.raycast(place.point + engine::Vec3{0, h, 0}, {0, -1, 0}, 2 * h, all);
        if (hit && FreeGround(*hit)) {
            place.point = hit->point;
            return place;
        }
    }
    return place;  // the last try's point at its rectangle's height
}

int sc_game::UnitSpawnArea(int _team) const {
    const int n = static_cast<int>(game_setting.spawn_area.size());
    // Sides take neighbouring areas, counted from spawn_area and wrapped once. With 4 areas and
    // spawn_area at 3, side 0 gets area 3 and side 1 gets area 0.
    int a = spawn_area + _team;
    if (n > 0 && a >= n) {
        a -= n;
    }
    return a;
}

void sc_game::ChooseBotUnit(sc_player_info& _seat) {
    sc_info* info = script_info.get();
    const ClassClanGameMod* roster = TeamRoster(_seat.team, game_mod);
    if (!info || !roster || !Within(team, _seat.team)) {
        return;
    }
    if (game_mod == EnumGameMod::Standard) {
        _seat.chosen = true;  // kept for the rest of the match
    }
    _seat.unit_clan = At(team, _seat.team).clan;
    const ClassClan& clan = At(info->clan, _seat.unit_clan);
    if (!Within(roster->man, _seat.current_unit)) {
        engine::log("sc_game: ladder step " + std::to_string(_seat.current_unit) +
                    " is not in the roster; step 0 is used");
        _seat.current_unit = 0;
    }
    if (roster->man.empty() || At(roster->man, _seat.current_unit).man.empty()) {
        engine::log("sc_game: the roster of side " + std::to_string(_seat.team) +
                    " has an empty step; no bot unit");
        return;
    }
    const std::vector<ClassCGMMan>& entries = At(roster->man, _seat.current_unit).man;
    std::vector<int> weighted;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const ClassCGMMan& e = entries[j];
        const bool ranged = Within(clan.units, e.man) && At(clan.units, e.man).unit_type != EnumUnitType{};
        // Any unit type other than the enum's zero value counts as ranged, and such entries are
        // left out while bows is off.
        if (!bows && ranged) {
            continue;
        }
        // Each entry goes into the list procent times, which weights the draw: shares of 3 and 1
        // make 0, 0, 0, 1, and the first entry comes up three times in four. The shares need not
        // add up to 100, and a share of 0 keeps an entry out.
        for (int k = 0; k < e.procent; ++k) {
            weighted.push_back(static_cast<int>(j));
        }
    }
    engine::Random& random = engine().random();
    if (weighted.empty()) {
        engine::log("sc_game: ladder step " + std::to_string(_seat.current_unit) + " of side " +
                    std::to_string(_seat.team) + " offers no unit to draw; its first entry is used");
        _seat.current_type = 0;
    } else {
        _seat.current_type =
            weighted[static_cast<std::size_t>(random.range(0, static_cast<int>(weighted.size())))];
    }
    const ClassCGMMan& entry = At(entries, _seat.current_type);
    if (!Within(clan.units, entry.man)) {
        engine::log("sc_game: the roster names unit type " + std::to_string(entry.man) + ", which clan " +
                    std::to_string(_seat.unit_clan) + " lacks; unit type 0 is used");
    }
    _seat.unit_type = Within(clan.units, entry.man) ? entry.man : 0;
    if (clan.units.empty()) {
        return;
    }
    const ClassGlobalUnit& from = At(clan.units, _seat.unit_type);
    // The seat gets its own copy to alter. The options are still read from the clan's entry, which
    // must keep its full lists for the next draw.
    _seat.unit = from.Clone(false);
    for (std::size_t k = 0; k < _seat.unit.armor.size() && k < from.armor.size(); ++k) {
        const std::vector<int>& options = from.armor[k].value;
        if (!options.empty()) {
            // The slot's list of options shrinks to the one drawn, so value[0] can later be read
            // as the piece worn.
            _seat.unit.armor[k].value = {
                options[static_cast<std::size_t>(random.range(0, static_cast<int>(options.size())))]};
        }
    }
    if (game_mod != EnumGameMod::WeaponRace || _seat.unit.armor.size() <= kRangedSlot) {
        return;
    }
    if (!Within(entry.weapon_race, _seat.current_weapon)) {
        engine::log("sc_game: weapon step " + std::to_string(_seat.current_weapon) +
                    " is not in the list; step 0 is used");
        _seat.current_weapon = 0;
    }
    if (entry.weapon_race.empty()) {
        return;
    }
    const int w = At(entry.weapon_race, _seat.current_weapon);
    std::vector<ClassInt>& slots = _seat.unit.armor;
    // A non-zero piece in the ranged slot marks an archer: the race weapon replaces it and the
    // melee slot is set to 0. Otherwise the weapon goes into the melee slot and the ranged slot is
    // left as it was.
    if (!slots[kRangedSlot].value.empty() && slots[kRangedSlot].value[0] != 0) {
        slots[kRangedSlot].value = {w};
        slots[kMeleeSlot].value = {0};
    } else {
        slots[kMeleeSlot].value = {w};
    }
}

void sc_game::BuyBotArmour(sc_player_info& _seat) {
    sc_info* info = script_info.get();
    const ClassClanGameMod* roster = info ? TeamRoster(_seat.team, game_mod) : nullptr;
    if (!roster || !Within(roster->man, _seat.current_unit) ||
        !Within(At(roster->man, _seat.current_unit).man, _seat.current_type)) {
        return;
    }
    const std::vector<ClassInt>& sets =
        At(At(roster->man, _seat.current_unit).man, _seat.current_type).buy_armor;
    if (sets.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    const int half = ModInfo(game_mod).max_money / 2;
    // Starts at a random set and wraps round, so each set gets one turn: with 3 sets and a start
    // at 2 the order is 2, 0, 1. Money shrinks on the way, so the start decides which set is
    // offered the full purse.
    int b = random.range(0, static_cast<int>(sets.size()));
    for (std::size_t n = 0; n < sets.size(); ++n) {
        const std::vector<int>& items = At(sets, b).value;
        for (std::size_t t = 0; t < items.size(); ++t) {
            // Items are drawn with replacement: a set of 4 gives 4 draws, in which one item may
            // turn up twice and another not at all. The first purchase ends the set, so at most
            // one piece is bought from each.
            const int item = items[static_cast<std::size_t>(random.range(0, static_cast<int>(items.size())))];
            if (!Within(info->objects, item)) {
                engine::log("sc_game: armour set item " + std::to_string(item) +
                            " is not in the catalogue; skipped");
                continue;
            }
            const ClassObject& o = At(info->objects, item);
            if (_seat.money < o.price || !Within(_seat.unit.armor, o.type)) {
                continue;
            }
            std::vector<int>& slot = _seat.unit.armor[static_cast<std::size_t>(o.type)].value;
            const float cur = slot.empty() ? 0.0f : MainValue(*info, slot[0]);
            const float now = MainValue(*info, item);
            // Equal pieces are refused too, so no money goes into a swap without gain.
            if (!(now > cur)) {
                continue;
            }
            // Less than ten times better is an ordinary upgrade; a leap (or a first
            // piece) is only bought while the seat is rich.
            const bool ordinary = cur != 0.0f && 100.0f / (now / cur) > 10.0f;
            // From value 5 to 20 the ratio is 4, and 100 / 4 = 25 passes as ordinary. From 5 to 60
            // it is 12, and 100 / 12 is about 8.3, so the seat needs more than half of the mode's
            // max_money.
            if (ordinary || _seat.money > half) {
                slot = {item};
                _seat.money -= o.price;
                break;
            }
        }
        b = b + 1 == static_cast<int>(sets.size()) ? 0 : b + 1;
    }
}

void sc_game::SpawnUnit(sc_player_info* _player_info) {
    if (!_player_info) {
        return;
    }
    sc_player_info& seat = *_player_info;
    const SpawnPlace place = FindSpawnPoint(UnitSpawnArea(seat.team));
    if (!seat.player) {
        // The unit must be chosen before armour is bought, because ChooseBotUnit replaces
        // seat.unit as a whole and would wipe pieces already paid for. Seats of players skip both
        // steps.
        if (!seat.chosen && game_mod != EnumGameMod::Battle && game_mod != EnumGameMod::Empty) {
            ChooseBotUnit(seat);
        }
        if (!seat.buyed && seat.money > 0) {
            BuyBotArmour(seat);
        }
    }
    sc_man* m = CreateUnit(&seat.unit, seat.unit_clan, seat.unit_type, place.point, place.rotation,
                           seat.player, seat.team, nullptr, 0, true, true);
    if (!m) {
        return;
    }
    // Seat and soldier are linked both ways only once the soldier exists. When CreateUnit gives
    // null, the old link stays and Alive is not called.
    seat.script_man = engine::handle_of(m);
    m->player_name = seat.profile_name;
    m->player_info = engine::handle_of(&seat);
    m->SetPlayerInfo(&seat);
    seat.Alive();
    if (place.area && place.area->defence) {
        m->Defence(80, 70);
    }
    if (place.area && place.area->attack) {
        m->Attack(100);
    }
}

sc_siege* sc_game::SpawnSiege(int _index, int _team) {
    // Engines and horses use the side's own spawn_area_index instead of UnitSpawnArea, and an
    // unknown side falls back to area 0.
    const int a = Within(team, _team) ? At(team, _team).spawn_area_index : 0;
    const SpawnPlace place = FindSpawnPoint(a);
    return CreateSiege(_index, place.point, place.rotation);
}

sc_horse* sc_game::SpawnHorse(int _index, int _team) {
    const int a = Within(team, _team) ? At(team, _team).spawn_area_index : 0;
    const SpawnPlace place = FindSpawnPoint(a);
    return CreateHorse(_index, place.point, place.rotation);
}

sc_siege* sc_game::CreateSiegeRes(int _index, engine::Vec3 _pos, engine::Vec3 _rot) {
    // The caller gives the position, so no spawn area is searched. An index outside the list, an
    // empty name and a name the engine has no template for all end in null.
    if (!Within(siege_defence, _index) || siege_defence[static_cast<std::size_t>(_index)].name.empty() ||
        !engine().has_template(siege_defence[static_cast<std::size_t>(_index)].name)) {
        engine::log("sc_game: castle defence slot " + std::to_string(_index) +
                    " has no template; nothing is placed");
        return nullptr;
    }
    return CreateSiege(siege_defence[static_cast<std::size_t>(_index)].name, _pos, _rot);
}
