// A building of the campaign map: its siege states, the 300 s refills of its pools
// of soldiers for hire, and its shop stock with the stock counter of each goods class.
#include "campaign/sc_global_build.h"

#include <cmath>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

// Keeps a map building's siege state, hire pools and shop stock. Status runs from Normal through
// Siege to Attack and back: Siege starts the cycle, on_update moves it on and SiegeFalse ends it.
// One field, siege.process, measures siege work in the first phase and seconds in the second, so
// each change of phase sets it to zero. A pause stops this clock and the refill clock alike.
// AddProducts fills the stock shortly after the start, while Timer300 refills only pools that have
// run empty. The controller's Siege, at the end, spreads the news and alerts the owner.
ENGINE_COMPONENT(sc_global_build);

void sc_global_build::methods(engine::Methods<sc_global_build>& m) {
    m.add("AddProducts", &sc_global_build::AddProducts);
    m.add("SiegeFalse", &sc_global_build::SiegeFalse);
    m.add("SiegeAttack", &sc_global_build::SiegeAttack);
    m.add("Timer300", &sc_global_build::Timer300);
}

namespace {

using map_lookups::At;
using map_lookups::InRange;

// The type is an index into the units of the given clan, so clan and type have to be set as a
// pair.
ClassGlobalTypeUnit PoolGroup(int clan, int type, int count) {
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = type;
    g.SetCount(count);
    return g;
}

}  // namespace

// ---- links ----

sc_info* sc_global_build::Info() {
    return engine::Linked(engine(), script_info, "Info");
}

sc_global_game* sc_global_build::Game() {
    // The nearest source is asked first and the search by object name comes last. The result is
    // not stored, so the lookup runs again on every call, including the one each frame through
    // Paused.
    if (sc_global_unit* u = script_unit.get()) {
        if (sc_global_game* g = u->script_game.get()) {
            return g;
        }
    }
    if (sc_info* info = Info()) {
        if (sc_global_game* g = info->script_global_game.get()) {
            return g;
        }
    }
    engine::GameObject* o = engine().find("GlobalGame").get();
    return o ? o->get_component<sc_global_game>() : nullptr;
}

bool sc_global_build::Paused() {
    const sc_global_game* game = Game();
    return game && game->pause;
}

ClassGlobalMapUnit* sc_global_build::Record() {
    sc_global_unit* u = script_unit.get();
    return u ? u->global_unit() : nullptr;
}

int sc_global_build::Roll(int a, int b) {
    return engine().random().range(a, b);
}

void sc_global_build::LoadSettings() {
    Info();
    if (!script_unit) {
        script_unit = engine::handle_of(object().get_component<sc_global_unit>());
    }
}

// ---- life ----

void sc_global_build::on_start() {
    LoadSettings();
    // AddProducts does not schedule another run, so if the campaign data or the record is missing
    // when it fires, it logs that and the stock stays unfilled.
    invoke("AddProducts", engine().random().range(0.05f, 0.3f));
}

void sc_global_build::on_update() {
    if (Paused()) {
        return;
    }
    const float dt = engine().time().delta_time;
    timer_300 -= dt;
    if (timer_300 <= 0) {
        Timer300();
    }
    if (status == EnumBuildStatus::Siege) {
        // Progress is scaled by the besieger's engineering: at speed 1.5 the siege lasts
        // kSiegeDone / 1.5 seconds.
        siege.process += dt * siege.speed;
        if (siege.process >= kSiegeDone) {
            status = EnumBuildStatus::Attack;
            siege.process = 0;
        }
    } else if (status == EnumBuildStatus::Attack) {
        // Setting the clock to zero, not just holding it, gives the besiegers the full
        // kAssaultSeconds again after each fight.
        const sc_global_unit* u = script_unit.get();
        if (u && u->fight) {
            siege.process = 0;  // the assault clock waits while the building is fought over
            return;
        }
        siege.process += dt;
        const ClassGlobalMapUnit* r = Record();
        // The assault ends when time runs out or as soon as the building belongs to the besieging
        // clan, which means it has been taken.
        if (siege.process >= kAssaultSeconds || (r && r->clan == siege.clan)) {
            SiegeFalse();
        }
    }
}

void sc_global_build::Timer300() {
    // The spread of 10 s either way keeps the buildings from all refilling in the same frame.
    timer_300 = kRefillSeconds + engine().random().range(-10.0f, 10.0f);
    AddRecruit();
    AddMercenary();
}

// ---- sieges ----

void sc_global_build::Siege(sc_global_unit& _army) {
    // A second army cannot take over or restart a running siege: clan, unit and progress stay
    // those of the first.
    if (status != EnumBuildStatus::Normal) {
        return;
    }
    const ClassGlobalMapUnit* army = _army.global_unit();
    if (!army) {
        return;
    }
    status = EnumBuildStatus::Siege;
    siege.clan = army->clan;
    siege.unit = _army.index;
    siege.process = 0;
    // Engineering 0 gives speed 1, 25 gives 1.5 and 100 gives 3. The cast comes before the
    // division, which would otherwise drop the fraction.
    siege.speed = static_cast<float>(army->engineering) / 50.0f + 1.0f;
    sc_global_game* game = Game();
    sc_global_unit* self = script_unit.get();
    if (game && self) {
        game->Siege(*self, siege.clan);
    }
}

void sc_global_build::SiegeFalse() {
    // After this reset siege.clan is 0, also a valid clan index, so readers must check status
    // before trusting the clan. The speed may stay, as the next siege sets it anew.
    status = EnumBuildStatus::Normal;
    siege.process = 0;
    siege.clan = 0;
    siege.unit = 0;
}

void sc_global_build::SiegeAttack() {
    // Clan and unit are kept, since on_update compares the clan with the owner to see whether the
    // building has fallen.
    status = EnumBuildStatus::Attack;
    siege.process = 0;
}

// ---- stock ----

void sc_global_build::AddProductPrice(const ClassInventoryItem& _item, int _value) {
    sc_info* info = Info();
    if (!info || !InRange(info->objects, _item.index)) {
        engine::log("sc_global_build.AddProductPrice: no catalogue object " + std::to_string(_item.index) +
                    "; not counted");
        return;
    }
    const int type = static_cast<int>(info->objects[static_cast<std::size_t>(_item.index)].price_type);
    // Catalogue data may name a class the building keeps no counter for.
    if (!InRange(product_price, type)) {
        engine::log("sc_global_build.AddProductPrice: object " + std::to_string(_item.index) +
                    " has no goods class the building counts (" + std::to_string(type) + "); not counted");
        return;
    }
    // The value is added with its sign, so a negative one lowers the counter; nothing here holds
    // it at zero or above.
    product_price[static_cast<std::size_t>(type)] += _value;
}

void sc_global_build::AddProduct(const ClassInventoryItem& _item) {
    sc_info* info = Info();
    if (!info || !InRange(info->objects, _item.index)) {
        engine::log("sc_global_build.AddProduct: no catalogue object " + std::to_string(_item.index));
        return;
    }
    AddProductPrice(_item, 1);
    // Two separate classes of the catalogue object are used: price_type picks the counter,
    // global_type the shelf.
    const int kind = static_cast<int>(info->objects[static_cast<std::size_t>(_item.index)].global_type);
    if (!InRange(product, kind)) {
        engine::log("sc_global_build.AddProduct: no stock of kind " + std::to_string(kind));
        return;
    }
    product[static_cast<std::size_t>(kind)].item.push_back(_item);
}

void sc_global_build::AddProducts() {
    sc_info* info = Info();
    const ClassGlobalMapUnit* r = Record();
    if (!info || !r) {
        engine::log("sc_global_build.AddProducts: no campaign data or building record");
        return;
    }
    // The goods follow old_clan, not clan, so a change of clan alone does not alter what the
    // building offers.
    const ClassClan* culture = At(info->clan, r->old_clan);
    const sc_global_game* game = Game();
    const bool all = game && game->all_products;
    const sc_info_simple* simple = info->script_info_simple.get();
    product.resize(kProductKinds);
    for (int i = 0; i < kProductKinds; ++i) {
        product[static_cast<std::size_t>(i)] = ClassInventoryItemList();
        // The reference below needs an object that lives on; this empty list stands in when the
        // culture or the kind is missing, and the loops over it then do nothing.
        static const std::vector<int> kNone;
        const std::vector<int>& list = culture && InRange(culture->product, i)
                                           ? culture->product[static_cast<std::size_t>(i)].value
                                           : kNone;
        auto add = [&](const ClassInventoryItem& item, bool counted) {
            if (counted) {
                AddProductPrice(item, 1);
            }
            product[static_cast<std::size_t>(i)].item.push_back(item);
        };
        // This mode puts in one of each listed object in full condition and skips both the random
        // amounts and the buy_products entries.
        if (all) {
            for (int o : list) {
                add(Functions::ReturnInvetoryItem(o, 100, 100), true);
            }
            continue;
        }
        const float p = InRange(info->product, i)
                            ? static_cast<float>(info->product[static_cast<std::size_t>(i)].count)
                            : 0.0f;
        // The amount lies between half and one and a half times the set count, and the cast drops
        // the fraction: a count of 3 rolls 1.5 to 4.5 and gives 1 to 4 items.
        const float n = engine().random().range(0.5f * p, 1.5f * p);
        if (!list.empty()) {
            const int count = static_cast<int>(n);
            for (int k = 0; k < count; ++k) {
                const int o = list[static_cast<std::size_t>(Roll(0, static_cast<int>(list.size())))];
                // The upper bound is exclusive, so the condition is 50 to 99.
                const int condition = Roll(50, 100);
                add(Functions::ReturnInvetoryItem(o, static_cast<float>(condition), 100), true);
            }
        }
        // These entries join the shelf in full condition without raising product_price, so the
        // counters do not include them.
        if (simple && InRange(simple->buy_products, i)) {
            for (int o : simple->buy_products[static_cast<std::size_t>(i)].value) {
                add(Functions::ReturnInvetoryItem(o, 100, 100), false);
            }
        }
    }
}

// ---- pools ----

void sc_global_build::AddRecruit() {
    const ClassGlobalMapUnit* r = Record();
    const int a = Roll(0, 3);
    if (r && r->type == static_cast<int>(EnumGlobalUnitType::ГородЗамок)) {
        // The arena is rolled anew at each refill, even if no recruits come. One time in three it
        // gets 0 to 4, so 0 remains possible there too.
        arena = a == 0 ? Roll(0, 5) : 0;
    } else {
        arena = 0;
    }
    // One refill in three brings nobody, and a pool that still holds a group is left alone, so
    // recruits do not pile up.
    if (Roll(0, 3) == 0 || !recruit.unit.empty() || !r) {
        return;
    }
    // A single group of type 0 with 3 to 9 soldiers, as the upper bound is not reached.
    recruit.unit.push_back(PoolGroup(r->old_clan, 0, Roll(3, 10)));
    recruit.ColculateSolders();
}

void sc_global_build::AddMercenary() {
    sc_info* info = Info();
    const ClassGlobalMapUnit* r = Record();
    // Returning here also skips my_soldiers below, so that pool can refill only in a run that
    // found the mercenary pool empty.
    if (Roll(0, 3) == 0 || !mercenary.unit.empty() || !info || !r) {
        return;
    }
    if (const ClassClan* culture = At(info->clan, r->old_clan)) {
        for (int i = 0; i < static_cast<int>(culture->units.size()); ++i) {
            // Each unit type joins with an even chance and 1 to 4 soldiers. If none is drawn the
            // pool stays empty and the next refill may try again.
            if (Roll(0, 2) == 0) {
                mercenary.unit.push_back(PoolGroup(r->old_clan, i, Roll(1, 5)));
            }
        }
    }
    mercenary.ColculateSolders();
    if (Roll(0, 4) == 0 || !my_soldiers.unit.empty()) {
        return;
    }
    if (const ClassClan* own = At(info->clan, 0)) {
        for (int i = 1; i < static_cast<int>(own->units.size()); ++i) {  // type 0 is the player himself
            if (Roll(0, 2) == 0) {
                my_soldiers.unit.push_back(PoolGroup(0, i, Roll(1, 5)));
            }
        }
    }
    my_soldiers.ColculateSolders();
}

// ---- the controller's report of a new siege ----

void sc_global_game::Siege(sc_global_unit& building, int clan) {
    sc_info* info = Info();
    const ClassGlobalMapUnit* b = building.global_unit();
    if (!info || !b) {
        return;
    }
    const ClassGlobalMapUnit& player = info->player_global_unit();
    // Clan membership alone is not enough: king must also be set before an attack on a town of the
    // player's clan is reported to him.
    if (player.king != 0 && b->clan == player.clan) {
        PlayerTownAttack(clan, building);
    }
    const ClassClan* besieger = At(info->clan, clan);
    ClassClan* owner = At(info->clan, b->clan);
    // The message needs both clans for its names and colours, whereas the defence below needs only
    // the owner and so goes ahead even if the besieger's clan is not found.
    if (besieger && owner) {
        InfoAdd(Functions::GetColorText(besieger->name_text, besieger->color) +
                Functions::GetColorText(" " + InfoWord(6) + " ", engine::Color::white()) +
                Functions::GetColorText(b->name_text, owner->color));
    }
    if (owner) {
        if (sc_clan_ai* ai = owner->clan_ai.get()) {
            ai->Defence(building);
        }
    }
}
