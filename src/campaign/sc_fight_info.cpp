// The battle record "FightInfo": kept across scene loads, its messages and the
// content of the building being visited.
#include "campaign/sc_fight_info.h"

#include <string>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

// Holds the battle record that survives scene changes, and prepares what a visited building
// offers. LoadBuildInfo draws the building's random content when the building differs from the
// last one, and follows the hero links through HeroPlace and HeroState. The list of heroes present
// is instead rebuilt on each call, since it depends on their current state.
ENGINE_COMPONENT(sc_fight_info);

namespace {

template <class T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// The map unit where the hero's character is now, or none when any link is broken.
const ClassGlobalMapUnit* HeroPlace(sc_info& info, const ClassUnitIndex& hero) {
    // Each index leads into the next list: `unit`, then `unit_info`, then `global_unit`. All are
    // checked before use, so one broken link gives nullptr. The result points into
    // `info.global_unit` and lasts only while that list is not resized.
    const ClassGlobalUnit& type = info.GetClanUnit(hero);
    if (!InRange(info.unit, type.unit)) {
        return nullptr;
    }
    const int state = info.unit[static_cast<std::size_t>(type.unit)].unit_info;
    if (!InRange(info.unit_info, state)) {
        return nullptr;
    }
    const int building = info.unit_info[static_cast<std::size_t>(state)].building;
    return InRange(info.global_unit, building) ? &info.global_unit[static_cast<std::size_t>(building)]
                                               : nullptr;
}

// The same chain as HeroPlace, stopped one link earlier, so it also answers for a hero whose
// building index is out of range.
const ClassUnitInfo* HeroState(sc_info& info, const ClassUnitIndex& hero) {
    const ClassGlobalUnit& type = info.GetClanUnit(hero);
    if (!InRange(info.unit, type.unit)) {
        return nullptr;
    }
    const int state = info.unit[static_cast<std::size_t>(type.unit)].unit_info;
    return InRange(info.unit_info, state) ? &info.unit_info[static_cast<std::size_t>(state)] : nullptr;
}

}  // namespace

void sc_fight_info::on_create() {
    // Marked at once, so a scene change before its first frame cannot take it.
    engine().dont_destroy_on_load(&object());
}

void sc_fight_info::AddMessage(int text, engine::Color color) {
    fight_messages.push_back(ClassFIMessage{text, color});
}

void sc_fight_info::LoadBuildInfo(int index, sc_info& info) {
    engine::Random& random = engine().random();
    const std::vector<ClassUnitIndex>& heroes = info.current_mod.hero;
    // Only the last building is remembered: a repeat visit keeps its draws, while going A, B, A
    // draws A afresh.
    if (index != build_info.build_index) {
        build_info.build_index = index;
        build_info.bookseller = random.range(0, 3) == 0;
        build_info.traveler = random.range(0, 2) == 0;

        build_info.books.clear();
        // Each pick leaves the pool, so no book repeats. The limit is drawn anew at every test, as
        // 3, 4 or 5: at 3 books a draw of 4 or 5 continues, at 4 only a 5 does, and at 5 it stops.
        std::vector<int> pool;
        for (int i = 0; i < static_cast<int>(info.book.size()); ++i) {
            pool.push_back(i);
        }
        // A small catalogue offers what it has rather than drawing from an empty pool.
        while (!pool.empty() && static_cast<int>(build_info.books.size()) < random.range(3, 6)) {
            const int pick = random.range(0, static_cast<int>(pool.size()));
            build_info.books.push_back(pool[static_cast<std::size_t>(pick)]);
            pool.erase(pool.begin() + pick);
        }

        build_info.heroes_info.clear();
        for (const ClassUnitIndex& hero : heroes) {
            // One entry per hero, also for those without news, so positions match the
            // `current_mod.hero` list.
            ClassFIHeroInfo& news = build_info.heroes_info.emplace_back();
            if (random.range(0, 2) != 0) {
                continue;
            }
            news.know = true;
            news.pay = random.range(0, 2) == 0;
            news.pay_price = random.range(100, 500);
            if (const ClassGlobalMapUnit* place = HeroPlace(info, hero)) {
                news.build = place->name_index;
                news.build_near = place->name_index_near;
                news.clan = place->clan;
            } else {
                engine::log("sc_fight_info.LoadBuildInfo: hero " + std::to_string(hero.clan) + "/" +
                            std::to_string(hero.type) + " has no place on the map");
            }
        }
    }
    build_info.heroes.clear();
    for (int i = 0; i < static_cast<int>(heroes.size()); ++i) {
        const ClassUnitInfo* state = HeroState(info, heroes[static_cast<std::size_t>(i)]);
        if (state && state->status == EnumUnitStatus::Таверна && state->building == index) {
            // Stores the hero's position in `current_mod.hero`, the same number that selects his
            // entry in `heroes_info`.
            build_info.heroes.push_back(i);
        }
    }
}

int sc_fight_info::GateWeapon() const {
    if (gate_weapon != 0 && gate_weapon != 1) {
        engine::log_once("sc_fight_info: gate weapon " + std::to_string(gate_weapon) + " is not 0 or 1; none is used");
        return 0;
    }
    return gate_weapon;
}
