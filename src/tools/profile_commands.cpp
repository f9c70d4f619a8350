// The catalogue component's name, profile, normal-stock and experience commands.
#include "tools/profile_commands.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/sc_language.h"

namespace {

constexpr int kBigArmyClan = 22;       // its armies are named and given profiles
constexpr int kRussian = 1;            // the language whose unit names name the armies
constexpr int kFirstChiefTitle = 641;  // the bandit chiefs' titles, empty in the name list
constexpr int kLastChiefTitle = 647;

// The price classes of the clothing kinds take the stock of the goods group of the
// same kind: helmets, costumes, boots and shields stand at groups 9 to 12.
constexpr int kFirstClothingClass = static_cast<int>(EnumProductPriceType::ГоловныеУборы);
constexpr int kLastClothingClass = static_cast<int>(EnumProductPriceType::Щиты);
constexpr int kFirstClothingGroup = static_cast<int>(EnumProduct::Шлемы);

std::string At(std::string_view list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// The Russian unit names from the table file; false (and the reason) when it holds
// fewer than the name list needs.
bool ReadUnitNames(AuthoringData& d, std::vector<std::string>& names) {
    ClassLanguage table;
    sc_language::ReadTableFile(table, d.names_file, false);
    const std::size_t have =
        table.language.size() > kRussian ? table.language[kRussian].text.size() : std::size_t{0};
    if (have < static_cast<std::size_t>(kArmyNameCount)) {
        return d.Fail(d.names_file.string(), "languages[1]",
                      "CommandAddUnitProfiles needs the " + std::to_string(kArmyNameCount) +
                          " Russian unit names, the table holds " + std::to_string(have));
    }
    names = std::move(table.language[kRussian].text);
    return true;
}

bool IsClothingClass(EnumProductPriceType t) {
    const int v = static_cast<int>(t);
    return v >= kFirstClothingClass && v <= kLastClothingClass;
}

// What a stock calculation reads: every counted object index and the price class it
// carries, and the clothing groups.
bool CheckPriceCount(AuthoringData& d) {
    const CampaignCatalogue& c = d.campaign();
    for (std::size_t g = 0; g < c.product.size(); ++g) {
        const ClassProduct& group = c.product[g];
        if (!group.add_price_count) {
            continue;
        }
        for (std::size_t j = 0; j < group.product.size(); ++j) {
            const int index = group.product[j];
            const std::string place = At(At("", g) + ".product", j);
            if (index < 0 || index >= static_cast<int>(c.objects.size())) {
                return d.Fail(d.CampaignFile("product"), place,
                              "CommandCalculatePriceCount: object " + std::to_string(index) +
                                  " is not in the catalogue (it holds " + std::to_string(c.objects.size()) +
                                  " objects)");
            }
            const int type = static_cast<int>(c.objects[static_cast<std::size_t>(index)].price_type);
            if (type < 0 || type >= static_cast<int>(c.product_price.size())) {
                return d.Fail(d.CampaignFile("product_price"), "[" + std::to_string(type) + "]",
                              "CommandCalculatePriceCount: object " + std::to_string(index) +
                                  " (counted at product" + place + ") carries price class " +
                                  std::to_string(type) + ", which has no entry (the list holds " +
                                  std::to_string(c.product_price.size()) + ")");
            }
        }
    }
    for (std::size_t p = 0; p < c.product_price.size(); ++p) {
        const int group =
            static_cast<int>(c.product_price[p].type) - kFirstClothingClass + kFirstClothingGroup;
        if (IsClothingClass(c.product_price[p].type) && group >= static_cast<int>(c.product.size())) {
            return d.Fail(d.CampaignFile("product"), "product",
                          "CommandCalculatePriceCount: the price class at product_price[" +
                              std::to_string(p) + "] takes the stock of goods group " +
                              std::to_string(group) + ", the catalogue holds " +
                              std::to_string(c.product.size()) + " groups");
        }
    }
    return true;
}

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

std::vector<std::string> CommandAddNames(const std::vector<std::string>& russian) {
    std::vector<std::string> names(static_cast<std::size_t>(kArmyNameCount));
    for (int i = 0; i < kArmyNameCount && i < static_cast<int>(russian.size()); ++i) {
        if (i < kFirstChiefTitle || i > kLastChiefTitle) {
            names[static_cast<std::size_t>(i)] = russian[static_cast<std::size_t>(i)];
        }
    }
    return names;
}

bool CommandAddUnitProfiles(AuthoringData& d) {
    if (!d.NeedArmies("CommandAddUnitProfiles") || !d.NeedClans("CommandAddUnitProfiles", kBigArmyClan + 1)) {
        return false;
    }
    const std::vector<ClassGlobalMapUnit*> armies = d.ArmiesOf(kBigArmyClan);
    if (armies.empty()) {
        return d.Done("CommandAddUnitProfiles");
    }
    for (const ClassGlobalMapUnit* a : armies) {
        if (a->name_index < 0 || a->name_index >= kArmyNameCount) {
            const auto position = static_cast<std::size_t>(a - d.armies.global_unit.data());
            return d.Fail(d.armies_file.string(), At("global_unit", position) + ".name_index",
                          "CommandAddUnitProfiles: the army \"" + a->name + "\" has name index " +
                              std::to_string(a->name_index) + ", the name list holds " +
                              std::to_string(kArmyNameCount));
        }
    }
    std::vector<std::string> russian;
    if (!ReadUnitNames(d, russian)) {
        return false;
    }
    const std::vector<std::string> names = CommandAddNames(russian);
    auto& profiles = d.campaign().unit;
    const int first = static_cast<int>(profiles.size());
    for (std::size_t k = 0; k < armies.size(); ++k) {
        ClassGlobalMapUnit& army = *armies[k];
        army.name = names[static_cast<std::size_t>(army.name_index)];
        ClassUnit profile;
        profile.name = std::to_string(first + static_cast<int>(k)) + ")" + army.name;
        profile.name_index = army.name_index;
        profiles.push_back(std::move(profile));
    }
    return d.Done("CommandAddUnitProfiles");
}

bool CommandSetExperienceMax(AuthoringData& d) {
    // The running product in 32-bit floats, as the tables of the game were made; past
    // the largest int (from entry 93 on) an entry stays at the largest int.
    float x = 100.0f;
    for (int& entry : d.campaign().skill_info.experience_max) {
        entry = x >= 2147483648.0f ? INT_MAX : static_cast<int>(x);
        x *= 1.2f;
    }
    return d.Done("CommandSetExperienceMax");
}

bool CommandCalculatePriceCount(AuthoringData& d) {
    if (!CheckPriceCount(d)) {
        return false;
    }
    CampaignCatalogue& c = d.campaign();
    std::vector<long long> stock(c.product_price.size(), 0);
    for (const ClassProduct& group : c.product) {
        if (!group.add_price_count || group.product.empty()) {
            continue;
        }
        // The price classes in the order they first appear, with how many entries carry each.
        std::vector<int> classes;
        std::vector<int> counts;
        for (int index : group.product) {
            const int type = static_cast<int>(c.objects[static_cast<std::size_t>(index)].price_type);
            const auto at = std::find(classes.begin(), classes.end(), type);
            if (at == classes.end()) {
                classes.push_back(type);
                counts.push_back(1);
            } else {
                ++counts[static_cast<std::size_t>(at - classes.begin())];
            }
        }
        const float share = static_cast<float>(group.count) / static_cast<float>(group.product.size());
        for (std::size_t i = 0; i < classes.size(); ++i) {
            stock[static_cast<std::size_t>(classes[i])] +=
                static_cast<long long>(share * static_cast<float>(counts[i]));
        }
    }
    for (std::size_t p = 0; p < c.product_price.size(); ++p) {
        ClassProductPrice& price = c.product_price[p];
        if (IsClothingClass(price.type)) {
            const int group = static_cast<int>(price.type) - kFirstClothingClass + kFirstClothingGroup;
            price.price_count = c.product[static_cast<std::size_t>(group)].count;
        } else {
            price.price_count = ClampToInt(stock[p]);
        }
    }
    d.Done("CommandCalculatePriceCount");
    // The game's supply factor divides by the normal stock: say which classes of goods
    // it would price from a stock of 0 (small group counts truncate to 0).
    std::string zero;
    for (const ClassProductPrice& price : c.product_price) {
        if (price.price_count == 0 && price.type != EnumProductPriceType::Нет) {
            zero += (zero.empty() ? "" : ", ") + std::to_string(static_cast<int>(price.type));
        }
    }
    if (!zero.empty()) {
        d.out.push_back("note: the normal stock of price classes " + zero +
                        " is 0 now; the game divides by it when it prices their goods");
    }
    return true;
}
