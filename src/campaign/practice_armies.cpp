// Practice armies for a battle scene that no map encounter handed its armies.
#include "campaign/practice_armies.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "campaign/sc_fight_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace {

// Every group of one side but the player's soldier himself (side 0's first group).
std::vector<ClassGlobalTypeUnit*> Groups(std::vector<ClassGlobalMapUnit>& side, bool players_side) {
    std::vector<ClassGlobalTypeUnit*> groups;
    for (std::size_t a = 0; a < side.size(); ++a) {
        for (std::size_t g = 0; g < side[a].unit.size(); ++g) {
            if (!(players_side && a == 0 && g == 0)) {
                groups.push_back(&side[a].unit[g]);
            }
        }
    }
    return groups;
}

int Soldiers(const std::vector<ClassGlobalTypeUnit*>& groups) {
    int n = 0;
    for (const ClassGlobalTypeUnit* g : groups) {
        n += std::max(g->count_alive, 0);
    }
    return n;
}

// Spreads `wanted` soldiers over the groups in proportion to what they held; the
// last group takes the remainder.
void Resize(const std::vector<ClassGlobalTypeUnit*>& groups, int held, int wanted) {
    int left = wanted;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        ClassGlobalTypeUnit& g = *groups[i];
        const long long share = static_cast<long long>(std::max(g.count_alive, 0)) * wanted / std::max(held, 1);
        const int n = i + 1 == groups.size() ? left : static_cast<int>(share);
        g.count = g.count_alive = n;
        left -= n;
    }
}

void Apply(sc_fight_info& record, const PracticeChoice& choice) {
    std::vector<ClassGlobalTypeUnit*> side[2] = {Groups(record.FU_0, true), Groups(record.FU_1, false)};
    const int clans[2] = {choice.clan_0, choice.clan_1};
    for (int s = 0; s < 2; ++s) {
        if (clans[s] > 0) {
            for (ClassGlobalTypeUnit* g : side[s]) {
                g->clan = clans[s];
            }
            if (s == 0 && !record.FU_0.empty() && !record.FU_0[0].unit.empty()) {
                record.FU_0[0].unit[0].clan = clans[s];  // the player stands with his side
            }
        }
    }
    const int held[2] = {Soldiers(side[0]), Soldiers(side[1])};
    if (choice.bots > 0 && held[0] > 0 && held[1] > 0) {
        // Each side keeps its share of the practice, and at least one soldier.
        const int bots = std::max(choice.bots, 2);
        const long long share0 = static_cast<long long>(bots) * held[0] / (held[0] + held[1]);
        const int n0 = std::clamp(static_cast<int>(share0), 1, bots - 1);
        Resize(side[0], held[0], n0);
        Resize(side[1], held[1], bots - n0);
    }
    for (ClassGlobalMapUnit& army : record.FU_0) {
        army.ColculateSolders();
    }
    for (ClassGlobalMapUnit& army : record.FU_1) {
        army.ColculateSolders();
    }
}

}  // namespace

sc_fight_info* GivePracticeArmies(engine::Engine& engine, const std::string& scene, const PracticeChoice& choice) {
    const bool battle_scene = scene.rfind("Fight", 0) == 0;
    if (!battle_scene || engine.settings().get_int("game_mod", 0) != 0 || engine.find("FightInfo")) {
        return nullptr;
    }
    // A scene may bring its own practice (the castle: a gate, defenders and the attackers' siege kit).
    std::filesystem::path file = engine.content_dir() / "battle" / ("practice_" + scene + ".json");
    if (!std::filesystem::exists(file)) {
        file = engine.content_dir() / "battle" / "practice_fight.json";
    }
    engine::GameObject& holder = engine.create_object("FightInfo");
    engine.dont_destroy_on_load(&holder);
    sc_fight_info& record = holder.add_component<sc_fight_info>();
    engine::FieldReport report;
    if (!engine::load_record_file(file, record, report)) {
        engine::log("practice armies: " + file.string() + " could not be read; the battle has no armies");
        return nullptr;
    }
    Apply(record, choice);
    engine::log(scene + ": opened without a map encounter; the practice armies fight");
    return &record;
}
