// Campaign data component: its life in the scene, the player bindings and the
// catalogue lookups (unit types, armour values, item descriptions).
#include "data/sc_info.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/functions.h"
#include "engine/engine.h"
#include "engine/log.h"

// Takes over the loaded catalogue tables and answers indexed questions about them, so
// TakeCatalogue has to run before the lookups find its entries. Item questions go through Object
// and ObjectStat, which check the index; wear is then applied in GetItemConditionInfo, and
// Truncate turns the float results into integers. Descriptions add words that Text fetches from
// the language component. A failed lookup is logged and answered with a neutral value (0, null, an
// empty record or no text), so callers carry on without an error path.
ENGINE_COMPONENT(sc_info);

namespace {

// Text returns a reference, so its fallback must outlive the call.
const std::string kNoText;

// Reads of a record that does not exist hand out an empty one; writes to it go nowhere.
template <class T>
T& Placeholder() {
    // There is one shared object per record type, reset on each call. A second failed lookup of
    // the same type therefore wipes whatever was written through the first reference, and both
    // references name the same object.
    static T none;
    none = T();
    return none;
}

}  // namespace

// Converting an out-of-range float to int is undefined in C++, hence the checks before the cast.
// 2.9 gives 2 and -2.9 gives -2.
int sc_info::Truncate(float v) {
    // Toward zero; values no integer holds are pinned rather than left undefined.
    if (v != v) {
        // Only NaN differs from itself; it would pass both range checks below and reach the cast.
        return 0;
    }
    // INT_MAX has no exact float, so the bound is 2^31, the first float too large for an int.
    if (v >= 2147483648.0f) {
        return INT_MAX;
    }
    if (v <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// The catalogue arrives by value and its tables are moved out of it. Replacing the tables
// invalidates references and pointers handed out earlier by GetClanUnit, player_clan or Object.
// The flat list global_unit is not touched here.
void sc_info::TakeCatalogue(CampaignCatalogue c) {
    objects = std::move(c.objects);
    product = std::move(c.product);
    product_price = std::move(c.product_price);
    buisnese_create = std::move(c.buisnese_create);
    flag = std::move(c.flag);
    weapon_anim = std::move(c.weapon_anim);
    body_type = std::move(c.body_type);
    info = c.info;
    hero_info = c.hero_info;
    squad_type = std::move(c.squad_type);
    object_condition = std::move(c.object_condition);
    culture_product = std::move(c.culture_product);
    book = std::move(c.book);
    mod_type = std::move(c.mod_type);
    clan = std::move(c.clan);
    global_map = std::move(c.global_map);
    difficulties = std::move(c.difficulties);
    start_history = std::move(c.start_history);
    game_info = std::move(c.game_info);
    skill_info = std::move(c.skill_info);
    unit = std::move(c.unit);
    unit_info = std::move(c.unit_info);
    inventory = std::move(c.inventory);
}

namespace {

// Lists the entry numbers that exist in every kind: with path sizes 5, 3 and 4 the result is 0, 1,
// 2. An entry from this list can index any kind's path without a further check. No kinds at all
// give an empty list.
template <class Kinds>
std::vector<int> CommonEntries(const std::vector<Kinds>& kinds) {
    std::size_t n = kinds.empty() ? 0 : kinds[0].path.size();
    for (const Kinds& k : kinds) {
        n = std::min(n, k.path.size());
    }
    std::vector<int> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        entries[i] = static_cast<int>(i);
    }
    return entries;
}

}  // namespace

void sc_info::TakeLooks(const ClassSoldierLooks& looks) {
    res_head = looks.res_head;
    res_head_player = looks.res_head_player;
    res_hair = looks.res_hair;
    res_hair_player = looks.res_hair_player;
    res_tex_face = looks.res_tex_face;
    color_hair = looks.color_hair;
    color_player_hair = looks.color_player_hair;
    // Filled only when empty, so a list that is already set survives. A later call with other
    // looks does not recompute it, and its numbers then still refer to the earlier path sizes.
    if (player_heads.empty()) {
        player_heads = CommonEntries(res_head_player);
    }
    if (player_faces.empty()) {
        player_faces = CommonEntries(res_tex_face);
    }
}

// ---- the player ----------------------------------------------------------------

ClassClan& sc_info::player_clan() {
    if (clan.empty()) {
        engine::log("sc_info: no clan 0 for the player");
        return Placeholder<ClassClan>();
    }
    return clan[0];
}

ClassGlobalUnit& sc_info::player_unit() {
    return GetClanUnit(0, 0);
}

// The record returned changes once registration is done, so a reference taken before that point
// keeps naming the clan's copy and not the army in the flat list.
ClassGlobalMapUnit& sc_info::player_global_unit() {
    // Once the map units are registered the flat list holds the player's army; the
    // clan's list keeps the catalogue's copy.
    if (global_units_registered && !global_unit.empty()) {
        return global_unit[0];
    }
    ClassClan& c = player_clan();
    if (c.global_unit.empty() || c.global_unit[0].global_unit.empty()) {
        engine::log("sc_info: clan 0 has no army for the player");
        return Placeholder<ClassGlobalMapUnit>();
    }
    return c.global_unit[0].global_unit[0];
}

// ---- catalogue access ------------------------------------------------------------

const ClassObject* sc_info::Object(int index, const char* caller) {
    if (index >= 0 && static_cast<std::size_t>(index) < objects.size()) {
        return &objects[static_cast<std::size_t>(index)];
    }
    engine::log(std::string("sc_info.") + caller + ": no catalogue object " + std::to_string(index));
    return nullptr;
}

// A missing object or stat counts as 0, which lets sums over several slots continue.
float sc_info::ObjectStat(int index, int n, const char* caller) {
    const ClassObject* o = Object(index, caller);
    if (!o) {
        return 0;
    }
    if (n < 0 || static_cast<std::size_t>(n) >= o->info.size()) {
        engine::log(std::string("sc_info.") + caller + ": catalogue object " + std::to_string(index) +
                    " has no info[" + std::to_string(n) + "]");
        return 0;
    }
    return o->info[static_cast<std::size_t>(n)];
}

// The table is chosen by pointer to member, so one function serves every text table of the
// language component.
const std::string& sc_info::Text(ClassLanguage sc_language::*table, int index) {
    sc_language* l = language.get();
    if (!l) {
        engine::log("sc_info: no language component for text " + std::to_string(index));
        return kNoText;
    }
    return l->GetText(l->*table, index);
}

// ---- lookups ---------------------------------------------------------------------

ClassGlobalUnit& sc_info::GetClanUnit(int clan_index, int type) {
    if (clan_index >= 0 && static_cast<std::size_t>(clan_index) < clan.size()) {
        auto& units = clan[static_cast<std::size_t>(clan_index)].units;
        if (type >= 0 && static_cast<std::size_t>(type) < units.size()) {
            return units[static_cast<std::size_t>(type)];
        }
    }
    engine::log("sc_info.GetClanUnit: no unit type " + std::to_string(type) + " in clan " +
                std::to_string(clan_index));
    return Placeholder<ClassGlobalUnit>();
}

// Adds catalogue prices, so neither wear nor the item's own price field matters. A slot the unit
// lacks reads as object 0 and adds that object's price.
int sc_info::GetUnitArmorPrice(const ClassGlobalUnit& u) {
    int sum = 0;
    for (int i = 0; i < kEquipmentSlots; ++i) {
        if (const ClassObject* o = Object(u.GetItem(i).index, "GetUnitArmorPrice")) {
            sum += o->price;
        }
    }
    return sum;
}

// Without the weapon flag only slots 0 to 2 count; with it all seven do. A hero's worn items are
// reduced by wear and cut to integers slot by slot: three items of stat 10 at condition 50 give 6
// + 6 + 6 = 18, not 20. Other units use the full stat of each slot's first candidate.
int sc_info::CalculateArmor(const ClassGlobalUnit& u, bool weapon) {
    int slots = weapon ? kEquipmentSlots : 3;
    float sum = 0;
    for (int i = 0; i < slots; ++i) {
        if (u.hero) {
            sum += static_cast<float>(GetItemConditionInfo(u.GetItem(i), 0));
        } else if (static_cast<std::size_t>(i) < u.armor.size() && !u.armor[i].value.empty()) {
            sum += ObjectStat(u.armor[i].value[0], 0, "CalculateArmor");
        }
    }
    return Truncate(sum);
}

// Reads the armour candidates even for a hero and ignores wear, so passing random as false is not
// the same as calling the two-argument overload.
int sc_info::CalculateArmor(const ClassGlobalUnit& u, bool weapon, bool random) {
    int slots = weapon ? kEquipmentSlots : 3;
    float sum = 0;
    for (int i = 0; i < slots; ++i) {
        // A slot without candidates is an empty slot.
        if (static_cast<std::size_t>(i) >= u.armor.size() || u.armor[i].value.empty()) {
            continue;
        }
        const auto& candidates = u.armor[i].value;
        // The pick indexes the list unchecked, so the range must exclude its upper end. The
        // empty-list test above guarantees at least one candidate.
        int pick = random ? engine().random().range(0, static_cast<int>(candidates.size())) : 0;
        sum += ObjectStat(candidates[static_cast<std::size_t>(pick)], 0, "CalculateArmor");
    }
    return Truncate(sum);
}

// Two thirds of the stat scale with condition. A stat of 30 gives 30 at condition 100, 10 + 20 ×
// 0.5 = 20 at 50, and 10 at 0. Rewriting the factor as condition / 100 can change the last float
// bit, and with it the truncated result.
int sc_info::GetItemConditionInfo(const ClassInventoryItem& item, int n) {
    float v = ObjectStat(item.index, n, "GetItemConditionInfo");
    // At condition 0 the factor is 1 / infinity = 0: a third of the stat remains.
    float third = v / 3.0f;
    return Truncate(third + (v - third) * (1.0f / (100.0f / item.condition)));
}

std::string sc_info::GetObjectInfo(const ClassInventoryItem& item) {
    const ClassObject* o = Object(item.index, "GetObjectInfo");
    if (!o) {
        return {};
    }
    auto label = [&](int n) -> const std::string& { return Text(&sc_language::object_info, n); };
    // Stats shown through worn are reduced by wear and whole; those through raw are the
    // catalogue's own numbers.
    auto worn = [&](int n) { return std::to_string(GetItemConditionInfo(item, n)); };
    auto raw = [&](int n) { return engine::float_text(ObjectStat(item.index, n, "GetObjectInfo")); };
    const std::string gap = ".       ";  // a full stop and seven spaces

    switch (o->type) {
        case 0:
        case 1:
        case 2:
            return label(0) + " - " + worn(0);
        case 3:
            return label(3) + "-" + worn(0) + gap + label(4) + "-" + raw(1);
        case 4: {
            bool two_handed = o->type2 == 2 || o->type2 == 4 || o->type2 == 6;
            return label(1) + "-" + worn(0) + gap + label(2) + "-" + raw(1) + "m.        " +
                   label(two_handed ? 6 : 5);
        }
        case 5:
            return label(1) + "-" + worn(0);
        case 6:
            return label(0) + "-" + worn(0) + gap + label(11) + "-" + worn(1) + gap + label(12) + "-" +
                   raw(2) + ".";
        case 7:
            return label(7) + "-" + raw(0);
        case 8:
        case 10:
            return label(3) + "-" + worn(0) + gap + label(1) + "-" + worn(1);
        case 9:
            return label(3) + "-" + worn(0);
        case 11:
            return label(11) + "-" + raw(0) + std::string(28, ' ') + Text(&sc_language::other, 26) + "-" +
                   raw(1);
        case 15:
            return label(13) + " +" + raw(0);
        case 16:
            // Health is shown in whole units of 20: 100 reads as 5, 59 as 2, and anything under 20
            // as 0.
            return std::to_string(Truncate(item.health / 20.0f)) + " " + Text(&sc_language::gwn_other, 89);
        case 19: {
            // For this type type2 is an index into book, so it needs its own range check.
            if (o->type2 < 0 || static_cast<std::size_t>(o->type2) >= book.size()) {
                engine::log("sc_info.GetObjectInfo: no book " + std::to_string(o->type2) + " for object " +
                            std::to_string(item.index));
                return {};
            }
            const ClassBook& b = book[static_cast<std::size_t>(o->type2)];
            std::string text = Text(&sc_language::gwn_other, 110) + std::string(25, ' ') +
                               Text(&sc_language::skills, static_cast<int>(b.skill_first)) + " +" + raw(0);
            // The second stat is read only when there is a second skill, so a one-skill book needs
            // no info[1] and logs nothing.
            if (b.skill_second != EnumSkill::Нет) {
                text += std::string(24, ' ') + Text(&sc_language::skills, static_cast<int>(b.skill_second)) +
                        " +" + raw(1);
            }
            return text;
        }
        // Types not listed have no description, which is not logged as an error.
        default:
            return {};
    }
}

std::string sc_info::GetItemCondition(const ClassInventoryItem& item) {
    const ClassObject* o = Object(item.index, "GetItemCondition");
    if (!o || o->condition_type == EnumObjectConditionType::Нет) {
        return {};
    }
    int kind = static_cast<int>(o->condition_type);
    if (kind < 0 || static_cast<std::size_t>(kind) >= object_condition.size()) {
        engine::log("sc_info.GetItemCondition: no wear kind " + std::to_string(kind));
        return {};
    }
    const ClassObjectCondition& wear = object_condition[static_cast<std::size_t>(kind)];
    // Five steps of 20 points: 0 to 19 is step 0, 59 is step 2. Condition 100 would give 5, so the
    // clamp puts it in step 4 with 80 to 99.
    int step = std::clamp(Truncate(item.condition / 20.0f), 0, 4);
    // A wear kind may hold fewer than five words, so the clamped step still needs this check.
    if (static_cast<std::size_t>(step) >= wear.condition.size()) {
        engine::log("sc_info.GetItemCondition: wear kind " + std::to_string(kind) + " has no word for step " +
                    std::to_string(step));
        return {};
    }
    // The step selects an entry of the wear kind, and that entry's value is the index into the
    // language table.
    const std::string& word = Text(&sc_language::object_condition, static_cast<int>(wear.condition[step]));
    // The leading space lets the result be appended directly to other text; the empty results
    // above then add nothing.
    return " (" + Functions::GenderText(word, wear.gender) + ")";
}
