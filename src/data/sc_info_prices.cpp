// Campaign data component: item prices by wear and health, market prices by the
// stock of a goods class, and the trade factors of the player's trading.
//
// Single-precision arithmetic in the order written: the balance of the shops was
// tuned on these exact roundings.
#include <algorithm>
#include <string>

#include "data/sc_info.h"
#include "engine/log.h"

namespace {

// 1 at the normal stock, 1.25 when empty, toward 0 as the stock grows.
float SupplyFactor(float stock, float normal) {
    return 1.0f / ((1.0f / normal) * stock * 0.2f + 0.8f);
}

// Shops keep copies of what they sold, so the item sold back is recognised by its
// object and state; its price is only the last worked-out one and changes.
bool SameItem(const ClassInventoryItem& a, const ClassInventoryItem& b) {
    return a.index == b.index && a.condition == b.condition && a.health == b.health;
}

}  // namespace

int sc_info::CalculateItemPrice(ClassInventoryItem& item, float factor) {
    const ClassObject* o = Object(item.index, "CalculateItemPrice");
    float p = o ? static_cast<float>(o->price) : 0.0f;
    if (o && o->condition_type != EnumObjectConditionType::Нет) {
        float d = p / 3.0f;
        p = d + (p - d) * (1.0f / (100.0f / item.condition));
        if (item.condition < 50) {
            p = p / 3.0f;  // badly worn goods sell for a third again
        }
    }
    if (o && o->health_type != EnumObjectHealthType::Нет) {
        p = p * (1.0f / (100.0f / item.health));
    }
    item.price = Truncate(p * factor);
    return item.price;
}

int sc_info::CalculateItemPrice(ClassInventoryItem& item, const sc_global_build& build, bool trade_factor,
                                bool buy) {
    int a = CalculateItemPrice(item, 1.0f);  // logs an object outside the catalogue
    if (item.index < 0 || static_cast<std::size_t>(item.index) >= objects.size()) {
        return a;
    }
    const ClassObject* o = &objects[static_cast<std::size_t>(item.index)];
    if (o->price_type == EnumProductPriceType::Нет) {
        return a;
    }
    float x = GetPriceBuildFactor(build, static_cast<int>(o->price_type)) * static_cast<float>(a);
    if (trade_factor) {
        x = x * GetTradeFactor(item, build, buy);
    }
    item.price = Truncate(x);
    return item.price;
}

int sc_info::GetPricePercent(int count, int count_normal) {
    if (count_normal <= 0) return 0;  // no normal stock: the normal price
    float s = SupplyFactor(static_cast<float>(count), static_cast<float>(count_normal));
    return Truncate((s - 1.0f) * 100.0f);
}

int sc_info::GetPricePercent(const sc_global_build& build, int price_type) {
    return Truncate((GetPriceBuildFactor(build, price_type) - 1.0f) * 100.0f);
}

float sc_info::GetPriceBuildFactor(const std::vector<int>& stock_by_class, int price_type) {
    bool known = price_type >= 0 && static_cast<std::size_t>(price_type) < product_price.size();
    bool stocked = price_type >= 0 && static_cast<std::size_t>(price_type) < stock_by_class.size();
    if (!known || !stocked) {
        engine::log("sc_info.GetPriceBuildFactor: no stock of goods class " + std::to_string(price_type) +
                    (known ? " at the building" : " in the catalogue") + "; normal price used");
        return 1.0f;
    }
    float stock = static_cast<float>(stock_by_class[static_cast<std::size_t>(price_type)]);
    const int count_normal = product_price[static_cast<std::size_t>(price_type)].price_count;
    if (count_normal <= 0) {
        // A class no goods group reaches has no normal stock; dividing by it made
        // the goods free or not a number.
        engine::log_once("sc_info.GetPriceBuildFactor: goods class " + std::to_string(price_type) +
                         " has no normal stock; normal price used");
        return 1.0f;
    }
    return SupplyFactor(stock, static_cast<float>(count_normal));
}

float sc_info::GetTradeFactor(bool buy) {
    float x = (static_cast<float>(player_global_unit().trading) * 0.002f) * (save_info.trade_factor * 0.01f);
    return buy ? 1.1f - x : 0.9f + x;
}

float sc_info::GetTradeFactor(const ClassInventoryItem& item,
                              const std::vector<ClassInventoryItem>& bought_here, bool buy) {
    if (!buy) {
        if (std::any_of(bought_here.begin(), bought_here.end(),
                        [&](const ClassInventoryItem& b) { return SameItem(b, item); })) {
            return 0.8f;  // no skill buys back above the loss on goods sold here
        }
    }
    return GetTradeFactor(buy);
}

int sc_info::GetTradePercent(bool buy) {
    return Truncate((GetTradeFactor(buy) - 1.0f) * 100.0f);
}

int sc_info::GetTradePercent(const ClassInventoryItem& item, const sc_global_build& build, bool buy) {
    return Truncate((GetTradeFactor(item, build, buy) - 1.0f) * 100.0f);
}

void sc_info::AddTradeFactor(int price) {
    save_info.trade_factor =
        std::clamp(save_info.trade_factor - static_cast<float>(price) / 1000.0f, 0.0f, 100.0f);
}
