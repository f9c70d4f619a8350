// Who fights on the campaign map and how they are grouped: unit types and named
// characters, the items they wear, groups of soldiers, armies and buildings,
// clans with their relations, squads and rosters, and skill sets.
//
// Records own their nested parts and refer to other records by index (-1 none).
// A unit type is addressed by (clan, type) and never copied into armies, so a
// change to a unit type is a change to every group of it.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_authoring.h"
#include "data/records_basic.h"
#include "data/records_battle_kinds.h"
#include "data/records_campaign_windows.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

// Components of the campaign map that records refer to by handle. Only declared:
// the field lists reach them through their registration.
class sc_global_unit;
class sc_global_build;
class sc_clan_ai;

/// Number of equipment slots of a unit: EnumObjectType 0 (helmet) to 6 (horse).
inline constexpr int kEquipmentSlots = 7;
/// A character whose catalogue entry gives eight slots carries a second weapon here.
inline constexpr int kSecondWeaponSlot = 7;

/// One owned item: in a bag, in a shop's stock or worn in a slot.
class ClassInventoryItem {
public:
    int index = 0;          // catalogue object; 0 is the empty object
    float condition = 100;  // wear, 0 worn out to 100 new
    float health = 100;     // an animal's health or a consumable's amount
    int price = 0;          // last price the price rules worked out for it

    ClassInventoryItem Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("index", index)("condition", condition)("health", health)("price", price);
    }
};

class ClassSkill {
public:
    int score = 0;
    int experience = 0;

    ClassSkill Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("score", score)("experience", experience);
    }
};

/// One attribute: its score and the unspent points of the skills under it.
class ClassBaseSkill {
public:
    int score = 0;
    int score_skills = 0;

    ClassBaseSkill Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("score", score)("score_skills", score_skills);
    }
};

/// A unit's level-up points, experience, attributes and skills. A fresh set is a
/// placeholder of 5 attributes and 25 skills; every set the rules read comes from
/// the catalogue, a save or a copy and has 30 skills.
class ClassSkills {
public:
    int score = 0;       // unspent level-up points
    int experience = 0;  // toward the next level
    std::vector<ClassBaseSkill> base_skill = std::vector<ClassBaseSkill>(5);
    std::vector<ClassSkill> skill = std::vector<ClassSkill>(25);

    ClassSkills Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("score", score)("experience", experience)("base_skill", base_skill)("skill", skill);
    }
};

/// A soldier type or named character of a clan. For a character
/// armor[i].value[0] == item[i].index in every slot; SetItem and SetItemIndex keep it.
class ClassGlobalUnit {
public:
    std::string name;       // designer's label
    std::string name_text;  // a character's kept name (the player's typed name)
    EnumSoldierTypes soldier_type = EnumSoldierTypes::рекрут;
    EnumSquadTypes squad_type = EnumSquadTypes::Рекрут;
    EnumUnitType unit_type = EnumUnitType::swordsman;
    EnumUnitNation nation = EnumUnitNation::нет;
    EnumDialog dialog = EnumDialog::Нет;
    bool save = false;
    bool save_body = false;
    bool save_armor = false;
    bool save_skills = false;
    bool character = false;
    bool player = false;
    bool hero = false;
    int clan = 0;
    int type = 0;
    int man = 0;  // 1 woman, otherwise man
    int name_index = 0;
    int level = 0;
    int unit = 0;  // its named character (ClassUnit); 0 none
    int health = 0;
    int health_restore = 0;
    int price_index = 1;
    ClassSkills skills;
    std::vector<ClassInt> body;
    std::vector<ClassInt> armor = std::vector<ClassInt>(kEquipmentSlots);
    std::vector<ClassInventoryItem> item = std::vector<ClassInventoryItem>(kEquipmentSlots);
    SharedList<int> next_solder;  // upgrade targets in the same clan; shared with clones
    SharedList<int> booty;        // objects a defeated group may drop; shared with clones

    /// Puts `item` into slot `slot` and makes it the slot's worn candidate.
    void SetItem(const ClassInventoryItem& item, int slot);
    /// Changes the object in slot `slot`; the item keeps its condition and health.
    void SetItemIndex(int slot, int object);
    /// health := factor × the health skill.
    void RestoreHealth(int factor);
    int GetMaxHealth(int factor) const;
    /// percent × ((factor × health skill) / 100), the division first, in integers.
    int GetMaxHealthPercent(int percent, int factor) const;
    int GetSkill(int skill) const;
    int GetSkill(EnumSkill skill) const { return GetSkill(static_cast<int>(skill)); }
    int GetBaseSkill(int skill) const;
    int GetBaseSkill(EnumBaseSkill skill) const { return GetBaseSkill(static_cast<int>(skill)); }
    /// The item in `slot`; a slot that does not exist reads as an empty item.
    ClassInventoryItem& GetItem(int slot);
    const ClassInventoryItem& GetItem(int slot) const;
    ClassInventoryItem& GetItem(EnumObjectType slot) { return GetItem(static_cast<int>(slot)); }
    /// A copy with its own skills, body and items. With `with_armor` the armour
    /// candidates are copied, without it every slot holds the one candidate 0.
    /// The upgrade targets and the booty list stay shared with this unit type.
    ClassGlobalUnit Clone(bool with_armor) const;

    template <class V>
    void fields(V& v) {
        v("name", name)("name_text", name_text)("soldier_type", soldier_type)("squad_type", squad_type);
        v("unit_type", unit_type)("nation", nation)("dialog", dialog)("save", save)("save_body", save_body);
        v("save_armor", save_armor)("save_skills", save_skills)("character", character)("player", player);
        v("hero", hero)("clan", clan)("type", type)("man", man)("name_index", name_index)("level", level);
        v("unit", unit)("health", health)("health_restore", health_restore)("price_index", price_index);
        v("skills", skills)("body", body)("armor", armor)("item", item)("next_solder", next_solder);
        v("booty", booty);
    }

private:
    int HealthSkill() const { return skills.skill.empty() ? 0 : skills.skill[0].score; }
    bool HasSlot(int slot, const char* operation) const;
};

/// A group of identical soldiers, or one named character, in an army, garrison,
/// prisoner or loss list. 0 <= count_alive <= count after AddCount.
class ClassGlobalTypeUnit {
public:
    int clan = 0;
    int type = 0;
    int skill_type = 0;  // EnumSkillManType role of the group's character; 0 none
    int count = 1;
    int count_alive = 1;  // fit to fight; the others are wounded
    int experience = 0;
    int experience_max = 100;
    bool lord = false;  // the army's commander

    /// Adds `value` to both counts, each then raised to 0 if it fell below.
    void AddCount(int value);
    /// Adds `value` to the fit soldiers only, kept within 0..count.
    void AddCountAlive(int value);
    void SetCount(int value);
    ClassGlobalTypeUnit Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("clan", clan)("type", type)("skill_type", skill_type)("count", count)("count_alive", count_alive);
        v("experience", experience)("experience_max", experience_max)("lord", lord);
    }
};

/// A counted kind in a loss list.
class ClassGlobalTypeUnitSimple {
public:
    int clan = 0;
    int type = 0;
    int count = 0;

    ClassGlobalTypeUnitSimple Clone() const { return *this; }

    template <class V>
    void fields(V& v) {
        v("clan", clan)("type", type)("count", count);
    }
};

/// Counted kinds, one entry per (clan, type).
class ClassGlobalTypeUnitSimpleArray {
public:
    std::vector<ClassGlobalTypeUnitSimple> units;

    /// Counts one more of (clan, type), appending the kind when it is new.
    void Add(int clan, int type);
    int GetCount() const;

    template <class V>
    void fields(V& v) {
        v("units", units);
    }
};

/// An army led by a character, or a building (town or castle, village, port), by
/// `type` (EnumGlobalUnitType).
class ClassGlobalMapUnit {
public:
    bool player = false;
    int index = 0;  // place in the campaign data's flat list of map units
    int clan = 0;
    int old_clan = 0;
    int type_clan = 0;
    int index_clan = 0;
    int index_type = 0;
    int index_unit = 0;
    std::string name;
    std::string name_text;
    std::string name_home;
    int name_index = 0;
    int name_index_near = 0;  // <= 0 none
    int type = 0;
    int type_level = 2;
    int icon = 0;
    int recruit = 0;
    int home = -1;    // < 0 none
    int owner = -1;   // < 0 none
    int friend_ = 1;  // "friend" in data; the word is reserved in C++
    int scale = 1;
    int king = 0;  // 0 none, 1 king, 2 warlord
    int min_units = 10;
    int max_units = 30;
    int unit_count = 0;
    int unit_alive_count = 0;
    int point = 0;
    int profit = 5000;
    int gate = 1;
    int gate_weapon = 0;
    int squad = -1;
    int character_counts = 0;
    int flag = 0;
    int start_loss = -1;  // -1 none
    int photo = 0;
    int ignore_unit = -1;
    int engineering = 0, tactics = 0, scouting = 0, surgery = 0, bandaging = 0, veterinary = 0, training = 0,
        trading = 0, shipping = 0, packaging = 0, animalcare = 0, weaponcare = 0, booting = 0;
    int enginer = 0, tactic = 0, scout = 0, surgeon = 0, bandager = 0, veterinar = 0, trainer = 0, trader = 0,
        shipper = 0, weaponcarer = 0;
    float squad_speed = 0;
    bool attack = true;
    std::vector<int> owners;
    std::vector<int> tower = std::vector<int>(4);
    std::vector<int> type_castle = std::vector<int>(4);
    std::vector<int> dialog;  // by EnumDialogParam
    engine::Handle<sc_global_unit> script_unit;
    engine::Handle<sc_global_build> script_build;
    engine::Handle<engine::GameObject> transform_point;
    ClassGlobalTypeUnit commander;
    std::vector<ClassGlobalTypeUnit> unit;
    std::vector<ClassGlobalTypeUnit> prisoner;
    std::vector<int> siege;
    std::vector<int> fight_unit;

    /// unit_count and unit_alive_count := the sums of count and count_alive over unit.
    void ColculateSolders();
    /// Removes every group whose count is 0 or less, keeping the order of the others.
    void RomoveDeadUnits();

    template <class V>
    void fields(V& v) {
        v("player", player)("index", index)("clan", clan)("old_clan", old_clan)("type_clan", type_clan);
        v("index_clan", index_clan)("index_type", index_type)("index_unit", index_unit)("name", name);
        v("name_text", name_text)("name_home", name_home)("name_index", name_index);
        v("name_index_near", name_index_near)("type", type)("type_level", type_level)("icon", icon);
        v("recruit", recruit)("home", home)("owner", owner)("friend", friend_)("scale", scale)("king", king);
        v("min_units", min_units)("max_units", max_units)("unit_count", unit_count);
        v("unit_alive_count", unit_alive_count)("point", point)("profit", profit)("gate", gate);
        v("gate_weapon", gate_weapon)("squad", squad)("character_counts", character_counts)("flag", flag);
        v("start_loss", start_loss)("photo", photo)("ignore_unit", ignore_unit);
        v("engineering", engineering)("tactics", tactics)("scouting", scouting)("surgery", surgery);
        v("bandaging", bandaging)("veterinary", veterinary)("training", training)("trading", trading);
        v("shipping", shipping)("packaging", packaging)("animalcare", animalcare)("weaponcare", weaponcare);
        v("booting", booting);
        v("enginer", enginer)("tactic", tactic)("scout", scout)("surgeon", surgeon)("bandager", bandager);
        v("veterinar", veterinar)("trainer", trainer)("trader", trader)("shipper", shipper);
        v("weaponcarer", weaponcarer);
        v("squad_speed", squad_speed)("attack", attack)("owners", owners)("tower", tower);
        v("type_castle", type_castle)("dialog", dialog)("script_unit", script_unit)("script_build",
                                                                                    script_build);
        v("transform_point", transform_point)("commander", commander)("unit", unit)("prisoner", prisoner);
        v("siege", siege)("fight_unit", fight_unit);
    }
};

/// One of a clan's lists of map units; list 0 holds its armies.
class ClassGlobalUnitList {
public:
    std::vector<ClassGlobalMapUnit> global_unit;

    template <class V>
    void fields(V& v) {
        v("global_unit", global_unit);
    }
};

/// The relation between two clans; both clans' respect_clan point to the same entry.
class ClassClanRespect {
public:
    std::string name;
    EnumClanName clan1 = EnumClanName::Игрок;
    EnumClanName clan2 = EnumClanName::Игрок;
    EnumClanRespectType state = EnumClanRespectType::Peace;
    int respect = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("clan1", clan1)("clan2", clan2)("state", state)("respect", respect);
    }
};

/// Object lists of one kind of shop.
class ClassClanShopType {
public:
    std::string name;
    std::vector<ClassClanShopObj> type;

    template <class V>
    void fields(V& v) {
        v("name", name)("type", type);
    }
};

class ClassSquadTypeUnit {
public:
    EnumSquadTypes unit = EnumSquadTypes::Рекрут;
    int procent = 100;  // its share of the squad

    template <class V>
    void fields(V& v) {
        v("unit", unit)("procent", procent);
    }
};

/// One squad composition: soldiers and leaders by squad slot.
class ClassSquadType {
public:
    std::string name;
    bool horses = false;
    std::vector<ClassSquadTypeUnit> squad;
    std::vector<ClassSquadTypeUnit> lord;
    std::vector<int> procent;

    template <class V>
    void fields(V& v) {
        v("name", name)("horses", horses)("squad", squad)("lord", lord)("procent", procent);
    }
};

/// A named set of squad compositions.
class ClassClanSquadType {
public:
    std::string name;
    std::vector<ClassSquadType> squad;

    template <class V>
    void fields(V& v) {
        v("name", name)("squad", squad);
    }
};

/// A squad formed by a clan's AI.
class ClassClanSquad {
public:
    EnumGlobalMoveDoing doing = EnumGlobalMoveDoing::idle;
    int lords_count = 0;
    int target_index = -1;
    float timer = 0;
    float timer_max = 0;
    engine::Vec3 target_position{0, 0, 0};
    engine::Handle<sc_global_unit> target;
    std::vector<engine::Handle<sc_global_unit>> unit;

    template <class V>
    void fields(V& v) {
        v("doing", doing)("lords_count", lords_count)("target_index", target_index)("timer", timer);
        v("timer_max", timer_max)("target_position", target_position)("target", target)("unit", unit);
    }
};

/// A clan's battle roster for one game mode.
class ClassClanGameMod {
public:
    EnumGameMod mod = EnumGameMod::Battle;
    std::vector<ClassCGMMans> man;
    std::vector<int> horse;

    template <class V>
    void fields(V& v) {
        v("mod", mod)("man", man)("horse", horse);
    }
};

/// A clan's rosters, indexed by EnumGameMod value.
class ClassClanGameMods {
public:
    std::vector<ClassClanGameMod> mod;

    template <class V>
    void fields(V& v) {
        v("mod", mod);
    }
};

/// A clan or state. Clan 0 is the player's; its units[0] is the player's character.
class ClassClan {
public:
    std::string name;  // typed by the player (clan 0 only)
    std::string name_text;
    std::string nation;
    engine::Color color = engine::Color::clear();
    int index = 0;
    int name_index = 0;
    int squad_type_index = 0;
    int king = -1;
    int warlord = -1;
    int war_time = 0;
    int attack_defence = 70;  // share of attacks over defence in its AI, percent
    bool bandits = false;
    bool draw_name = true;
    EnumCultureProduct culture_product = EnumCultureProduct::Нет;
    std::vector<ClassClanShopType> shop;
    std::vector<ClassGlobalUnit> units;
    std::vector<int> title = std::vector<int>(2);  // [0] king, [1] warlord
    std::vector<int> ships;
    std::vector<int> icon_man;
    std::vector<int> icon_horse;
    std::vector<int> icon_camp;
    std::vector<int> soldier_type;  // per EnumSquadTypes value the unit type filling it
    std::vector<int> squad_type_all;
    std::vector<int> squad_type_king;
    std::vector<int> squad_type_warlord;
    std::vector<int> squad_type_town;
    std::vector<int> squad_type_castle;
    std::vector<int> squad_type_village;
    std::vector<ClassSquadType> squad_type;
    std::vector<ClassListInt> product;
    std::vector<ClassClanPlayerHistory> player_history;
    std::vector<int> respect_clan;
    std::vector<int> unit;
    std::vector<int> building;
    std::vector<int> native_buildings;
    std::vector<int> stat_buildings;
    std::vector<ClassListInt> native_unit = std::vector<ClassListInt>(4);  // one per EnumGlobalUnitType
    std::vector<ClassGlobalUnitList> global_unit;
    ClassClanGameMods game_mods;
    engine::Handle<sc_clan_ai> clan_ai;
    int tribute = 0;
    int tribute_my = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("name_text", name_text)("nation", nation)("color", color)("index", index);
        v("name_index", name_index)("squad_type_index", squad_type_index)("king", king)("warlord", warlord);
        v("war_time", war_time)("attack_defence", attack_defence)("bandits", bandits)("draw_name", draw_name);
        v("culture_product", culture_product)("shop", shop)("units", units)("title", title)("ships", ships);
        v("icon_man", icon_man)("icon_horse", icon_horse)("icon_camp", icon_camp)("soldier_type",
                                                                                  soldier_type);
        v("squad_type_all", squad_type_all)("squad_type_king", squad_type_king);
        v("squad_type_warlord", squad_type_warlord)("squad_type_town", squad_type_town);
        v("squad_type_castle", squad_type_castle)("squad_type_village", squad_type_village);
        v("squad_type", squad_type)("product", product)("player_history", player_history);
        v("respect_clan", respect_clan)("unit", unit)("building", building)("native_buildings",
                                                                            native_buildings);
        v("stat_buildings", stat_buildings)("native_unit", native_unit)("global_unit", global_unit);
        v("game_mods", game_mods)("clan_ai", clan_ai)("tribute", tribute)("tribute_my", tribute_my);
    }
};

/// A named character's lasting data.
class ClassUnit {
public:
    std::string name;
    std::string name_text;
    int name_index = 0;
    int age = 0;
    int unit_info = 0;  // its ClassUnitInfo
    ResourcesTexture image;
    std::vector<int> relation = std::vector<int>(1);
    std::vector<int> dialog = std::vector<int>(10);  // by EnumDialogParam
    std::vector<int> history = std::vector<int>(10);

    template <class V>
    void fields(V& v) {
        v("name", name)("name_text", name_text)("name_index", name_index)("age", age)("unit_info", unit_info);
        v("image", image)("relation", relation)("dialog", dialog)("history", history);
    }
};

/// Where a named character is.
class ClassUnitInfo {
public:
    EnumUnitStatus status = EnumUnitStatus::Нет;
    int building_clan = 0;
    int building = 0;
    int timer = 0;

    template <class V>
    void fields(V& v) {
        v("status", status)("building_clan", building_clan)("building", building)("timer", timer);
    }
};

/// The address of a unit type.
class ClassUnitIndex {
public:
    int clan = 0;
    int type = 0;

    template <class V>
    void fields(V& v) {
        v("clan", clan)("type", type);
    }
};
