// Campaign controller: the tribute a strong neighbour demands of a king, and the
// advisor's search for a clan that could pay tribute.
#include <string>
#include <vector>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using map_lookups::At;

// Lets a clan at peace demand tribute from a player who is king, and finds the smallest clan that
// could pay some. Tribute passes its gates, draws a demanding clan, works out the sum and hands it
// to a window; it changes no clan itself. ClanTribute just reads the clan data and returns its
// choice. Both need an actual relation record, so a clan without one is passed over.
constexpr int kTributeMinBuildings = 4;
constexpr float kStrongerShare = 0.7f;  // a demanding clan owns more than this share of the king's buildings
constexpr int kFewestStart = 10000;

}  // namespace

void sc_global_game::Tribute() {
    if (PutOff("Tribute")) {
        return;
    }
    sc_info* info = Info();
    const ClassGlobalMapUnit* army = Army();
    const int player = PlayerClan();
    const ClassClan* mine = info ? At(info->clan, player) : nullptr;
    if (!mine || !army || army->king != 1 || static_cast<int>(mine->building.size()) < kTributeMinBuildings) {
        return;
    }
    engine::Random& random = engine().random();
    if (random.range(0, 10) != 0) {
        return;
    }
    const int share = random.range(1, 50);
    const std::vector<int>& clans = info->current_mod.clans;
    const int n = static_cast<int>(clans.size());
    // Single precision and truncation, so a king of 10 buildings meets clans of 8 or more.
    const int stronger = static_cast<int>(static_cast<float>(mine->building.size()) * kStrongerShare);
    const ClassClan* demanding = nullptr;
    // Draws with replacement, at most n times: a clan can come up twice and a suitable one be
    // missed, so there may be no demand although a candidate exists.
    for (int attempt = 0; attempt < n && !demanding; ++attempt) {
        const int k = clans[static_cast<std::size_t>(random.range(0, n))];
        const ClassClan* c = At(info->clan, k);
        if (!c || c->tribute != 0 || c->tribute_my != 0 || k == player) {
            continue;
        }
        const ClassClanRespect* r = Relation(player, k);
        if (r && r->respect <= 9 && r->state == EnumClanRespectType::Peace &&
            static_cast<int>(c->building.size()) > stronger) {
            demanding = c;
        }
    }
    if (!demanding) {
        return;
    }
    int income = 0;
    for (int b : mine->building) {
        if (const ClassGlobalMapUnit* building = At(info->global_unit, b)) {
            // Profit is cut to whole hundreds per building: 250 and 199 give 2 + 1 = 3, and a
            // share of 20 then asks for 20 * 3 = 60.
            income += building->profit / 100;
        }
    }
    global_windows* windows = script_windows.get();
    if (!windows) {
        engine::log("sc_global_game.Tribute: no window manager for the demand");
        return;
    }
    windows->tribute_aply.money = share * income;
    windows->tribute_aply.tribute = share;
    windows->tribute_aply.clan = demanding->index;
    windows->ActivateWindow(true, Gwn(EnumGWN::war_tribute_aply), true);
}

// Searches all_clans, not the clans list that Tribute draws from. Clans without buildings do not
// qualify, and on a tie the first one stays.
const ClassClan* sc_global_game::ClanTribute(const ClassClan& _clan) {
    sc_info* info = Info();
    if (!info) {
        return nullptr;
    }
    const ClassClan* kept = nullptr;
    int fewest = kFewestStart;
    for (int k : info->current_mod.all_clans) {
        const ClassClan* c = At(info->clan, k);
        if (!c || c->index == _clan.index || c->tribute != 0) {
            continue;
        }
        const ClassClanRespect* r = Relation(_clan.index, k);
        const int owned = static_cast<int>(c->building.size());
        if (r && r->state == EnumClanRespectType::Peace && owned >= 1 && owned < fewest) {
            fewest = owned;
            kept = c;
        }
    }
    return kept;
}
