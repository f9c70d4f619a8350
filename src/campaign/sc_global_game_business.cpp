// Campaign controller: the player's managed businesses in map buildings, their
// production every minute and their weekly costs and sales.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// The cap counts products per business, not per building. A full store stops production, and a
// product that takes the store from 99 to 100 ends that business's rolls for the current call.
constexpr int kStoreMax = 100;
constexpr int kSupplierAttempts = 10;
// Values for the type of a profit line. ProfitBuisness sums each kind over the businesses taking
// part and writes one line for it, or none when the sum is zero.
constexpr int kProfitRent = 21, kProfitSeller = 16, kProfitSupplier = 17, kProfitWorkers = 18;
// Seller and supplier are paid a flat wage per business, workers per head: a trader, a provider
// and three workers cost 450 + 380 + 300 = 1130 per ProfitBuisness call.
constexpr int kSellerWage = 450, kSupplierWage = 380, kWorkerWage = 100;

// An object index outside the catalogue is priced at 0 instead of being read out of range, so such
// an object sells for nothing and costs nothing.
int Price(const sc_info& info, int object) {
    return object >= 0 && static_cast<std::size_t>(object) < info.objects.size()
               ? info.objects[static_cast<std::size_t>(object)].price
               : 0;
}

}  // namespace

namespace {

// The buildings whose businesses run: those of clans not at war with the player's.
template <class Fn>
void ForEachBusinessBuilding(sc_global_game& game, sc_info& info, Fn fn) {
    // The player's clan is taken from the first map record; with no records at all, clan 0 is
    // used.
    const int own = info.global_unit.empty() ? 0 : info.global_unit[0].clan;
    for (const engine::Handle<sc_global_unit>& h : game.buildings) {
        sc_global_unit* b = h.get();
        ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
        sc_global_build* build = b ? b->get_component<sc_global_build>() : nullptr;
        if (!r || !build) {
            continue;
        }
        const ClassClan* clan = r->clan >= 0 && static_cast<std::size_t>(r->clan) < info.clan.size()
                                    ? &info.clan[static_cast<std::size_t>(r->clan)]
                                    : nullptr;
        const ClassClan* player = own >= 0 && static_cast<std::size_t>(own) < info.clan.size()
                                      ? &info.clan[static_cast<std::size_t>(own)]
                                      : nullptr;
        bool war = false;
        // War needs two known, different clans. If either index is outside the clan list the
        // pointer is null, war stays false and the building still takes part.
        if (clan && player && clan != player &&
            static_cast<std::size_t>(player->index) < clan->respect_clan.size()) {
            // The relation takes two lookups: the clan's table gives an index, and that index
            // selects the state. If the player's clan has index 2 and respect_clan[2] is 1,
            // clan_respect[1].state decides.
            const int rel = clan->respect_clan[static_cast<std::size_t>(player->index)];
            war = rel >= 0 && static_cast<std::size_t>(rel) < info.current_mod.clan_respect.size() &&
                  info.current_mod.clan_respect[static_cast<std::size_t>(rel)].state ==
                      EnumClanRespectType::War;
        }
        if (!war) {
            // The callback gets references to the live record and component, so the changes the
            // callers make to food and products stay in the building.
            fn(*r, *build);
        }
    }
}

// A sum held to what a report line and the money can carry.
int Pinned(std::int64_t v) {
    // The limit is 2^30 either way, so a sum of 3,000,000,000 becomes 1,073,741,824 before it is
    // narrowed to int, where it would otherwise not fit.
    return static_cast<int>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
}

// Type 0 marks an empty slot, so it gives null even though the catalogue has an entry at that
// position; callers treat null as no business.
const ClassBuisneseCreate* Kind(const sc_info& info, int type) {
    return type > 0 && static_cast<std::size_t>(type) < info.buisnese_create.size()
               ? &info.buisnese_create[static_cast<std::size_t>(type)]
               : nullptr;
}

}  // namespace

// Handles each started business in a fixed order: buy feed if there is none, check the store,
// check the feed, roll for products, then eat feed in proportion to what was made. Sales and wages
// are left to ProfitBuisness.
void sc_global_game::AddProductBuisness() {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    sc_language* words = Language();
    engine::Random& random = engine().random();
    int produced = 0;
    bool supplier_told = false;
    ForEachBusinessBuilding(*this, *info, [&](ClassGlobalMapUnit&, sc_global_build& build) {
        for (ClassBuildBuisnes& b : build.create_buisness) {
            const ClassBuisneseCreate* k = b.start ? Kind(*info, b.type) : nullptr;
            if (!k) {
                continue;
            }
            // The supplier buys only into an empty feed store, so a business with even one unit
            // left must use it up before anything new is bought.
            if (b.food.empty() && b.provider && !k->food.empty()) {
                for (int attempt = 0; attempt < kSupplierAttempts; ++attempt) {
                    const int f =
                        k->food[static_cast<std::size_t>(random.range(0, static_cast<int>(k->food.size())))];
                    // Money is checked for each unit because every purchase lowers it. A failed
                    // check does not end the loop, since a later draw may pick a cheaper feed.
                    if (info->CheckMoney(Price(*info, f))) {
                        b.food.push_back(f);
                        info->AddMoney(-Price(*info, f));
                    } else if (!supplier_told) {
                        // The flag lives outside the building loop, so the shortage is reported
                        // once per call however many suppliers run out of money.
                        supplier_told = true;
                        const engine::Color c =
                            color_info.size() > 7 ? color_info[7] : engine::Color::white();
                        InfoAdd(Functions::GetColorText(words ? words->GetText(words->gwn_info, 14) : "", c));
                    }
                }
            }
            const std::string name = words ? words->GetText(words->gwn_bisnes, k->name_index) : "";
            // This check comes after the supplier's purchase but before any feed is eaten, so a
            // business with a full store keeps its feed until goods are sold.
            if (static_cast<int>(b.product.size()) >= kStoreMax) {
                InfoAdd(
                    Functions::GetColorText(name + ": " + (words ? words->GetText(words->gwn_other, 76) : ""),
                                            engine::Color::white()));
                continue;
            }
            if (b.food.empty()) {
                InfoAdd(
                    Functions::GetColorText(name + ": " + (words ? words->GetText(words->gwn_other, 75) : ""),
                                            engine::Color::white()));
                continue;
            }
            int value = 0;
            const int rolls = b.animals_count * k->animal_productivity;
            // Rolls past this number yield nothing. With 10 animals, productivity 2, one worker
            // and 5 animals per worker there are 20 rolls, of which the first 10 can give a
            // product.
            const int tended = b.workers_count * k->animal_productivity * k->one_worker_animals;
            for (int l = 0; l < rolls && !k->products.empty(); ++l) {
                if (l < tended && random.range(0, 100) <= k->product_procent) {
                    const int p = k->products[static_cast<std::size_t>(
                        random.range(0, static_cast<int>(k->products.size())))];
                    b.product.push_back(p);
                    // A fifth of the product's price is charged against the feed, rounded down per
                    // product: a price of 100 adds 20, a price of 4 adds 0.
                    value += Price(*info, p) / 5;
                    ++produced;
                    if (static_cast<int>(b.product.size()) > kStoreMax - 1) {
                        break;
                    }
                }
            }
            // Feed is eaten from the front until its price covers the charge. A charge of 60 with
            // feed at 25 goes 35, 10, -15 and takes three units; with nothing produced, one unit
            // of non-negative price is still eaten.
            while (!b.food.empty()) {
                value -= Price(*info, b.food.front());
                b.food.erase(b.food.begin());
                if (value <= 0) {
                    break;
                }
            }
        }
    });
    if (produced > 0) {
        const engine::Color c = color_info.size() > 8 ? color_info[8] : engine::Color::white();
        InfoAdd(Functions::GetColorText(words ? words->GetText(words->gwn_create_buisnese, 6) : "", c) +
                Functions::GetColorText(" +" + std::to_string(produced), engine::Color::green()));
    }
}

// Builds and returns the income lines for the old_buisness flags of the buildings; it changes
// neither the money nor the profit list, so the caller has to use the result.
std::vector<ClassProfit> sc_global_game::BisnesProfit() {
    std::vector<ClassProfit> lines;
    sc_info* info = Info();
    if (!info) {
        return lines;
    }
    // The barn's income has a line of its own; the line after the sawmill's is the trainers'.
    constexpr int kLines[] = {5, 6, 7, 8, 9, 20};
    engine::Random& random = engine().random();
    std::vector<std::int64_t> sums(bisnes.size(), 0);
    ForEachBusinessBuilding(*this, *info, [&](ClassGlobalMapUnit&, sc_global_build& build) {
        for (std::size_t k = 0; k < bisnes.size() && k < build.old_buisness.size(); ++k) {
            if (build.old_buisness[k]) {
                const int p = bisnes[k].profit;
                // Each building draws its own swing of up to half the base profit, so a base of
                // 100 gives roughly 50 to 150 per building.
                sums[k] += static_cast<std::int64_t>(p) + random.range(-(p / 2), p / 2);
            }
        }
    });
    for (std::size_t k = 0; k < sums.size(); ++k) {
        if (sums[k] != 0) {
            ClassProfit line;
            line.type = k < std::size(kLines) ? kLines[k] : static_cast<int>(k) + 5;
            line.money = Pinned(sums[k]);
            lines.push_back(line);
        }
    }
    return lines;
}

// Settles rent, wages and sales in one pass: fixed costs first, then sales, then the money and the
// debt, and finally the closing line and the window.
void sc_global_game::ProfitBuisness() {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    struct Slot {
        ClassGlobalMapUnit* building;
        sc_global_build* build;
    };
    std::vector<Slot> taking_part;
    bool any = false;
    ForEachBusinessBuilding(*this, *info, [&](ClassGlobalMapUnit& r, sc_global_build& build) {
        taking_part.push_back({&r, &build});
        for (const ClassBuildBuisnes& b : build.create_buisness) {
            any = any || b.type > 0;
        }
    });
    // With no business in any slot the function leaves before clearing profit, so the previous
    // report stays and no window opens.
    if (!any) {
        return;
    }
    profit.clear();
    // Summed in 64 bits: rents and counts come from the catalogue and the save.
    std::int64_t rent = 0, seller = 0, supplier = 0, workers = 0;
    for (const Slot& s : taking_part) {
        for (const ClassBuildBuisnes& b : s.build->create_buisness) {
            // Costs depend on the type alone, not on start: a business that is set up but not
            // running still pays its rent and wages.
            if (b.type <= 0) {
                continue;
            }
            if (const ClassBuisneseCreate* k = Kind(*info, b.type)) {
                rent -= k->build_price;
            }
            seller -= b.trader ? kSellerWage : 0;
            supplier -= b.provider ? kSupplierWage : 0;
            workers -= b.workers_count >= 1 ? std::int64_t{b.workers_count} * kWorkerWage : 0;
        }
    }
    std::int64_t total = 0;
    for (auto [type, money] : {std::pair{kProfitRent, rent}, std::pair{kProfitSeller, seller},
                               std::pair{kProfitSupplier, supplier}, std::pair{kProfitWorkers, workers}}) {
        if (money != 0) {
            ClassProfit line;
            line.type = type;
            line.money = Pinned(money);
            profit.push_back(line);
            // The pinned amount is added, not the raw sum, so the total agrees with the lines
            // shown.
            total += line.money;
        }
    }
    // The slot is the outer loop, so sale lines are grouped by slot number across the buildings
    // rather than building by building.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        for (const Slot& s : taking_part) {
            if (slot >= s.build->create_buisness.size()) {
                continue;
            }
            ClassBuildBuisnes& b = s.build->create_buisness[slot];
            const ClassBuisneseCreate* k = Kind(*info, b.type);
            // Without a trader nothing is sold and the products stay in store for a later call.
            if (!k || !b.start || !b.trader) {
                continue;
            }
            ClassProfit line;
            line.type = k->profit_index;
            line.text = s.building->name_text;
            std::int64_t sales = 0;
            for (int p : b.product) {
                sales += Price(*info, p);
            }
            line.money = Pinned(sales);
            // The store is emptied once its value is in the line; otherwise the same goods would
            // be paid for again next time.
            b.product.clear();
            total += line.money;
            profit.push_back(line);
        }
    }
    // The balance must be booked before PayDept runs, and dept is read only afterwards, so the
    // closing line shows the debt that remains after this settlement.
    info->AddMoney(Pinned(total));
    info->PayDept();
    ClassProfit closing;
    if (info->dept != 0) {
        closing.type = kProfitDebt;
        closing.money = info->dept;
    } else {
        closing.type = kProfitTotal;
        closing.money = Pinned(total);
    }
    profit.push_back(closing);
    OpenWindow(Gwn(EnumGWN::profit));
}
