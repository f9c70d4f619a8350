// The catalogue component's item and culture-goods commands: the catalogue's
// conventions of which wording, price class, health meaning and required score each
// kind of item has.
#include "tools/item_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Item kinds (EnumObjectType) the rules name.
constexpr int kHelmet = 0;
constexpr int kArmour = 1;
constexpr int kBoots = 2;
constexpr int kShield = 3;
constexpr int kBlade = 4;  // swords, axes, polearms by sub-kind
constexpr int kBow = 5;
constexpr int kHorse = 6;
constexpr int kFood = 7;

constexpr std::size_t kInfoValues = 4;  // the values every item of the catalogue holds
constexpr std::size_t kStamina = 2;     // info position of a weapon's stamina cost
constexpr std::size_t kRequired = 3;    // info position of the score an item requires

constexpr int kScandinavian = static_cast<int>(EnumCultureProduct::Скандинавская);
constexpr int kShopClan = 14;  // its first shop group is the Scandinavian goods

std::string Item(std::size_t i) {
    return "[" + std::to_string(i) + "]";
}

// Sub-kinds of kind 4: 1/2 swords, 3/4 axes, 5/6 spears; odd one-handed, even two-handed.
bool IsBladeSubKind(int sub) {
    return sub >= 1 && sub <= 6;
}

// The result depends on the kind and, for kinds 4 and 5, on the sub-kind as well. An empty result
// tells the caller to leave the item's wording as it is, so an unknown sub-kind does not get a
// wrong one.
std::optional<EnumObjectConditionType> ConditionOf(const ClassObject& o) {
    using C = EnumObjectConditionType;
    switch (o.type) {
        case kHelmet:
            return C::Шлем;
        case kArmour:
            return C::Костюм;
        case kBoots:
            return C::Сапоги;
        case kShield:
            return C::ЩитДеревяный;
        case kBlade:
            if (!IsBladeSubKind(o.type2)) {
                return std::nullopt;
            }
            // The sub-kind is known to be 1 to 6 here, so the last branch means 5 or 6: sub-kind 2
            // gives the sword wording, 3 the axe and 5 the spear.
            return o.type2 <= 2 ? C::Меч : o.type2 <= 4 ? C::Топор : C::Копье;
        case kBow:
            if (o.type2 == 7) {
                return C::Лук;
            }
            if (o.type2 == 8) {
                return C::Арбалет;
            }
            return std::nullopt;
        case kHorse:
            return C::Лошадь;
        case kFood:
            return C::ЕдаЖенский;
        default:
            return std::nullopt;
    }
}

// Only the listed kinds have a fixed health meaning; any other kind gives an empty result and
// keeps the one it has.
std::optional<EnumObjectHealthType> HealthOf(int type) {
    switch (type) {
        case 6:
        case 8:
        case 9:
        case 10:
        case 15:
            return EnumObjectHealthType::Здоровье;
        case 7:
        case 16:
            return EnumObjectHealthType::Количество;
        default:
            return std::nullopt;
    }
}

std::optional<EnumProductPriceType> PriceTypeOf(const ClassObject& o) {
    using P = EnumProductPriceType;
    switch (o.type) {
        case kHelmet:
            return P::ГоловныеУборы;
        case kArmour:
            return P::Костюмы;
        case kBoots:
            return P::Обувь;
        case kShield:
            return P::Щиты;
        case kBlade:
            if (!IsBladeSubKind(o.type2)) {
                return std::nullopt;
            }
            // Swords and axes, 1 to 4, share one price class, while spears, 5 and 6, have their
            // own. This split differs from the one in ConditionOf, which separates swords from
            // axes too.
            return o.type2 <= 4 ? P::ХолодноеОружие : P::ДревковоеОружие;
        case kBow:
            if (o.type2 == 7 || o.type2 == 8) {
                return P::СтрелковоеОружие;
            }
            return std::nullopt;
        case kHorse:
        case 14:
        case 15:
            return P::Скот;
        case kFood:
            // Food groups 0 to 8 follow the price classes 1 to 9; another group keeps its class.
            if (o.type2 < 0 || o.type2 > 8) {
                return std::nullopt;
            }
            // The cast relies on the order of the enum: group 0 becomes class 1 and group 8 class
            // 9. Reordering the enum's first entries would silently change food prices' classes.
            return static_cast<P>(o.type2 + 1);
        case 8:
        case 9:
        case 10:
            return P::ИнженерныеСооружения;
        case 11:
            return P::Корабли;
        case 12:
            return P::Ресурсы;
        case 13:
            return P::Мебель;
        default:
            return std::nullopt;
    }
}

// The score an item of kinds 0 to 6 requires, from its values, in 32-bit floats.
float RequiredScore(const ClassObject& o) {
    const std::vector<float>& v = o.info;
    switch (o.type) {
        case kShield:
            // Shields alone round down.
            return std::floor(std::clamp((v[0] + 2.0f * v[1]) / 200.0f, 1.0f, 10.0f));
        case kBlade:
            // The second value weighs ten times the first: 45 and 5 give 95 / 30, about 3.17,
            // which becomes 4.
            return std::ceil(std::clamp((v[0] + 10.0f * v[1]) / 30.0f, 1.0f, 10.0f));
        case kBow:
            return std::ceil(std::clamp(v[0] / 20.0f, 1.0f, 10.0f));
        case kHorse:
            // A horse is rated by its price alone, and up to 100 where the others stop at 10: a
            // price of 5000 gives 2.5 and so 3, a price of 0 gives 1.
            return std::ceil(std::clamp(static_cast<float>(o.price) / 2000.0f, 1.0f, 100.0f));
        default:  // helmets, armour, boots
            return std::ceil(std::clamp(v[0] / 25.0f, 1.0f, 10.0f));
    }
}

// Must match the kinds RequiredScore is written for: any other kind would fall into its default
// branch and be rated like armour.
bool NeedsRequiredScore(const ClassObject& o) {
    return o.type >= kHelmet && o.type <= kHorse;
}

// The stamina cost a weapon without one gets; nullopt: the item is no such weapon.
std::optional<float> StaminaOf(const ClassObject& o) {
    if (o.type == kBow) {
        return 5.0f;
    }
    if (o.type == kBlade && IsBladeSubKind(o.type2)) {
        // The parity tells the hands needed: sub-kind 3, a one-handed axe, costs 5 and sub-kind 4,
        // a two-handed one, costs 10.
        return o.type2 % 2 == 1 ? 5.0f : 10.0f;
    }
    return std::nullopt;
}

}  // namespace

bool CommandSetObjectCondition(AuthoringData& d) {
    for (ClassObject& o : d.campaign().objects) {
        if (o.condition_type != EnumObjectConditionType::Нет) {
            continue;  // a wording set by hand stays
        }
        if (auto c = ConditionOf(o)) {
            o.condition_type = *c;
        }
    }
    return d.Done("CommandSetObjectCondition");
}

// Unlike CommandSetObjectCondition, this replaces a value set by hand whenever the item's kind is
// in the table.
bool CommandSetObjectHealth(AuthoringData& d) {
    for (ClassObject& o : d.campaign().objects) {
        if (auto h = HealthOf(o.type)) {
            o.health_type = *h;
        }
    }
    return d.Done("CommandSetObjectHealth");
}

bool CommandSetObjectPriceType(AuthoringData& d) {
    for (ClassObject& o : d.campaign().objects) {
        if (auto p = PriceTypeOf(o)) {
            o.price_type = *p;
        }
    }
    return d.Done("CommandSetObjectPriceType");
}

// Only lengthens the lists: an item holding the single value 7 ends with 7, 0, 0, 0, and one with
// more than four values keeps them all.
bool CommandAddObjectInfo(AuthoringData& d) {
    for (ClassObject& o : d.campaign().objects) {
        if (o.info.size() < kInfoValues) {
            o.info.resize(kInfoValues, 0.0f);
        }
        if (o.value.size() < kInfoValues) {
            o.value.resize(kInfoValues, false);
        }
    }
    return d.Done("CommandAddObjectInfo");
}

// Position 3 is rewritten on each run, so a score entered by hand is lost. Running it again gives
// the same result, because the formulas read only positions 0 and 1 and the price.
bool CommandSetObjectSkillInfo(AuthoringData& d) {
    auto& objects = d.campaign().objects;
    // Object 0, the empty item, keeps what it has.
    for (std::size_t i = 1; i < objects.size(); ++i) {
        // The whole catalogue is checked before the second loop writes, so a short list late in it
        // does not leave the earlier items already changed.
        if (NeedsRequiredScore(objects[i]) && objects[i].info.size() < kInfoValues) {
            return d.Fail(d.CampaignFile("objects"), Item(i) + ".info",
                          "CommandSetObjectSkillInfo needs 4 values, the item \"" + objects[i].name +
                              "\" holds " + std::to_string(objects[i].info.size()) +
                              " (CommandAddObjectInfo gives every item four)");
        }
    }
    for (std::size_t i = 1; i < objects.size(); ++i) {
        if (NeedsRequiredScore(objects[i])) {
            objects[i].info[kRequired] = RequiredScore(objects[i]);
        }
    }
    return d.Done("CommandSetObjectSkillInfo");
}

bool CommandSetWeaponStamina(AuthoringData& d) {
    for (ClassObject& o : d.campaign().objects) {
        // A list too short to have a stamina position is skipped without an error, so
        // CommandAddObjectInfo should come first; the zeros it adds are then filled here. A cost
        // other than 0 counts as set and stays.
        if (o.info.size() <= kStamina || o.info[kStamina] != 0.0f) {
            continue;
        }
        if (auto cost = StaminaOf(o)) {
            o.info[kStamina] = *cost;
        }
    }
    return d.Done("CommandSetWeaponStamina");
}

bool CommandSetObjectGlobalType(AuthoringData& d) {
    return d.Done("CommandSetObjectGlobalType");
}

bool CommandSetObjectNewFalse(AuthoringData& d) {
    for (ClassObject& o : d.campaign().objects) {
        o.newest = false;
    }
    return d.Done("CommandSetObjectNewFalse");
}

// Each check makes the next access valid: the culture, the clan, its first shop group and that
// group's first two lists. The culture is written only after all have passed.
bool CommandSetCultureProduct(AuthoringData& d) {
    auto& cultures = d.campaign().culture_product;
    if (cultures.size() <= static_cast<std::size_t>(kScandinavian)) {
        return d.Fail(d.CampaignFile("culture_product"), Item(kScandinavian),
                      "CommandSetCultureProduct needs at least 8 cultures, the catalogue holds " +
                          std::to_string(cultures.size()));
    }
    if (!d.NeedClans("CommandSetCultureProduct", kShopClan + 1)) {
        return false;
    }
    const auto& shops = d.clans()[kShopClan].shop;
    if (shops.empty()) {
        return d.Fail(d.CampaignFile("clan"), "clan[14].shop",
                      "CommandSetCultureProduct needs the clan's first shop group, the clan has none");
    }
    const std::vector<ClassClanShopObj>& s = shops[0].type;
    if (s.size() < 2) {
        return d.Fail(d.CampaignFile("clan"), "clan[14].shop[0].type",
                      "CommandSetCultureProduct needs at least 2 lists (the first two change places), "
                      "the group holds " +
                          std::to_string(s.size()));
    }
    // Copies: the culture's goods and the shop are edited apart afterwards.
    std::vector<ClassClanShopObj> goods = s;
    // Lists A, B, C become B, A, C, and later lists keep their place. The shop itself is not
    // changed, so a second run starts from the same order and does not swap them back.
    std::swap(goods[0], goods[1]);
    cultures[static_cast<std::size_t>(kScandinavian)].product = std::move(goods);
    return d.Done("CommandSetCultureProduct");
}
