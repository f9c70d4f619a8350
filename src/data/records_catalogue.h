// The item catalogue, inventory bags, trade goods, businesses and sieges, skill
// rules, difficulties, campaign settings, save-slot counters, the campaign clock
// and the notes a battle or town visit carries back to the map.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_authoring.h"
#include "data/records_basic.h"
#include "data/records_campaign_windows.h"
#include "data/records_units.h"
#include "engine/math.h"

/// One catalogue item; object 0 is the empty object. What `info` holds depends on
/// `type`: defence, damage, strength, speed, capacity ... (see the price and
/// inventory rules); stats marked wear-scaled there follow the owned item's condition.
class ClassObject {
public:
    std::string name;
    int name_index = 0;
    int price = 0;
    ResourcesTexture image_res;
    int type = 0;   // EnumObjectType
    int type2 = 0;  // weapon family (2, 4, 6 two-handed) or, for books, the book's index
    EnumObjectConditionGlobalType global_type = EnumObjectConditionGlobalType::БроняОружие;
    EnumProductPriceType price_type = EnumProductPriceType::Нет;
    EnumObjectConditionType condition_type = EnumObjectConditionType::Нет;
    EnumObjectHealthType health_type = EnumObjectHealthType::Нет;
    EnumWeaponMaterialType physic_material = EnumWeaponMaterialType::SwordSpear;
    EnumWeaponMaterial physic_material2 = EnumWeaponMaterial::Blade;
    engine::Vec3 rotation{0, 0, 0};  // local Euler angles of the worn model
    bool newest = false;
    bool dellete = false;
    bool purchase = false;  // stays on sale in the equipment shop after being bought
    ResourcesTransforms res_objects;
    std::vector<float> info;
    std::vector<bool> value;  // read only by the authoring commands

    template <class V>
    void fields(V& v) {
        v("name", name)("name_index", name_index)("price", price)("image_res", image_res)("type", type);
        v("type2", type2)("global_type", global_type)("price_type", price_type)("condition_type",
                                                                                condition_type);
        v("health_type", health_type)("physic_material", physic_material)("physic_material2",
                                                                          physic_material2);
        v("rotation", rotation)("newest", newest)("dellete", dellete)("purchase", purchase);
        v("res_objects", res_objects)("info", info);
        v("value", value);
    }
};

/// One bag of the player's inventory, indexed by EnumInventoryType 0 to 5.
class ClassInventory {
public:
    std::vector<ClassInventoryItem> item;

    template <class V>
    void fields(V& v) {
        v("item", item);
    }
};

/// An item with the bag it lies in (Снаряжение: worn by the player).
class ClassItemInventoryType {
public:
    ClassInventoryItem item;
    EnumInventoryType type = EnumInventoryType::Вещи;

    template <class V>
    void fields(V& v) {
        v("item", item)("type", type);
    }
};

/// Wording of one wear kind: the word for each 20-point wear step, 0 most worn.
class ClassObjectCondition {
public:
    std::string name;
    float condition_factor = 1;
    EnumObjectConditionType type = EnumObjectConditionType::Нет;
    EnumGender gender = EnumGender::Мужской;
    std::vector<EnumObjectCondition> condition =
        std::vector<EnumObjectCondition>(5, EnumObjectCondition::Новый);

    template <class V>
    void fields(V& v) {
        v("name", name)("condition_factor", condition_factor)("type", type)("gender", gender);
        v("condition", condition);
    }
};

/// A group of trade goods stocked by map buildings.
class ClassProduct {
public:
    std::string name;
    EnumProduct type = EnumProduct::Ресурсы;
    EnumProductType culture_product = EnumProductType::Нет;  // else from the owning clan's culture list
    bool add_price_count = true;
    int count = 0;
    std::vector<int> product;

    template <class V>
    void fields(V& v) {
        v("name", name)("type", type)("culture_product", culture_product)("add_price_count", add_price_count);
        v("count", count)("product", product);
    }
};

/// The normal stock of a trade-goods class: the stock at which the supply factor is 1.
class ClassProductPrice {
public:
    EnumProductPriceType type = EnumProductPriceType::Нет;
    int price_count = 10;

    template <class V>
    void fields(V& v) {
        v("type", type)("price_count", price_count);
    }
};

/// Goods typical of a culture, one named object list per EnumProductType.
class ClassCultureProduct {
public:
    std::string name;
    EnumCultureProduct type = EnumCultureProduct::Нет;
    std::vector<ClassClanShopObj> product;

    template <class V>
    void fields(V& v) {
        v("name", name)("type", type)("product", product);
    }
};

/// A kind of production business.
class ClassBuisneseCreate {
public:
    std::string name;
    int name_index = 0;
    int profit_index = 0;
    int build_price = 0;
    int one_worker_animals = 0;
    int animals_index = 0;
    int animals_count = 0;
    int workers_index = 0;
    int workers_count = 0;
    int animal_productivity = 0;
    int product_procent = 0;
    std::vector<ClassIntAndCount> resources;
    std::vector<int> objects;
    std::vector<int> food;
    std::vector<int> products;

    template <class V>
    void fields(V& v) {
        v("name", name)("name_index", name_index)("profit_index", profit_index)("build_price", build_price);
        v("one_worker_animals", one_worker_animals)("animals_index", animals_index)("animals_count",
                                                                                    animals_count);
        v("workers_index", workers_index)("workers_count", workers_count);
        v("animal_productivity", animal_productivity)("product_procent", product_procent);
        v("resources", resources)("objects", objects)("food", food)("products", products);
    }
};

/// A business running in a town building.
class ClassBuildBuisnes {
public:
    bool start = false;
    bool trader = false;
    bool provider = false;
    int type = 0;  // index into the business kinds
    int workers_count = 0;
    int animals_count = 0;
    std::vector<int> objects;
    std::vector<int> product;
    std::vector<int> food;

    template <class V>
    void fields(V& v) {
        v("start", start)("trader", trader)("provider", provider)("type", type)("workers_count",
                                                                                workers_count);
        v("animals_count", animals_count)("objects", objects)("product", product)("food", food);
    }
};

/// A siege laid to a map building.
class ClassBuildSiege {
public:
    int clan = 0;
    int unit = 0;
    float process = 0;
    float speed = 1;

    template <class V>
    void fields(V& v) {
        v("clan", clan)("unit", unit)("process", process)("speed", speed);
    }
};

/// A readable book; skill_second -1 trains one skill only.
class ClassBook {
public:
    int index = 0;
    EnumSkill skill_first = EnumSkill::Здоровье;
    EnumSkill skill_second = EnumSkill::Здоровье;
    bool readed = false;
    float process = 0;

    template <class V>
    void fields(V& v) {
        v("index", index)("skill_first", skill_first)("skill_second", skill_second)("readed", readed);
        v("process", process);
    }
};

/// A banner the player can buy.
class ClassFlag {
public:
    int price = 0;
    int fight_spirit = 0;
    ResourcesTexture res_image;
    bool buyed = false;

    template <class V>
    void fields(V& v) {
        v("price", price)("fight_spirit", fight_spirit)("res_image", res_image)("buyed", buyed);
    }
};

/// A campaign difficulty: which campaign rules are in force.
class ClassDifficulty {
public:
    std::string name;
    bool squad_fight_spirit = false;
    bool squad_food = false;
    bool squad_stamina = false;
    bool animal_food = false;
    bool item_permission = false;
    int level = 0;
    int retreat = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("squad_fight_spirit", squad_fight_spirit)("squad_food", squad_food);
        v("squad_stamina", squad_stamina)("animal_food", animal_food)("item_permission", item_permission);
        v("level", level)("retreat", retreat);
    }
};

/// Rules of one attribute.
class ClassBaseSkillInfo {
public:
    EnumBaseSkill name = EnumBaseSkill::Сила;
    ResourcesTexture image;
    int name_index = 0;
    int type = 0;
    int factor = 0;
    std::vector<int> skills;

    template <class V>
    void fields(V& v) {
        v("name", name)("image", image)("name_index", name_index)("type", type)("factor", factor);
        v("skills", skills);
    }
};

/// A specialist role of a character in an army.
class ClassSkillManType {
public:
    EnumSkillManType type = EnumSkillManType::None;
    ResourcesTexture icon;
    ResourcesSprite icon_sprite;
    int skill = 0;  // the EnumSkill the role is judged by
    int skill_second = 0;

    template <class V>
    void fields(V& v) {
        v("type", type)("icon", icon)("icon_sprite", icon_sprite)("skill", skill)("skill_second",
                                                                                  skill_second);
    }
};

/// The skill rules.
class ClassAllSkillInfo {
public:
    int max_level = 50;
    int max_base_score = 100;
    int max_score = 100;
    int base_score_plus = 3;  // level-up points per level
    int score_plus = 15;      // not read by the rules
    int conviction_random = 120;
    std::vector<ClassBaseSkillInfo> base_skill = std::vector<ClassBaseSkillInfo>(5);
    std::vector<ClassSkillInfo> skill = std::vector<ClassSkillInfo>(30);
    std::vector<ClassSkillManType> skill_man_type;
    std::vector<EnumSkill> skill_list = std::vector<EnumSkill>(30, EnumSkill::Здоровье);  // display order
    std::vector<int> experience_max;  // experience to leave each level, entry level - 1
    engine::Color base_skill_color = engine::Color::white();
    engine::Color skill_color = engine::Color::white();

    /// The experience that fills a skill's bar at that score: score × 10 + 100.
    int GetSkillExpMax(int score) const { return score * 10 + 100; }

    template <class V>
    void fields(V& v) {
        v("max_level", max_level)("max_base_score", max_base_score)("max_score", max_score);
        v("base_score_plus", base_score_plus)("score_plus", score_plus)("conviction_random",
                                                                        conviction_random);
        v("base_skill", base_skill)("skill", skill)("skill_man_type", skill_man_type)("skill_list",
                                                                                      skill_list);
        v("experience_max", experience_max)("base_skill_color", base_skill_color)("skill_color", skill_color);
    }
};

/// A background the player can choose at a new campaign.
class ClassStartHistory {
public:
    EnumStartHistory name = EnumStartHistory::Рыбак;
    int level = 0;
    std::vector<int> skill;
    std::vector<int> base_skill;

    template <class V>
    void fields(V& v) {
        v("name", name)("level", level)("skill", skill)("base_skill", base_skill);
    }
};

/// A campaign setting (era and map).
class ClassMod {
public:
    EnumMod mod = EnumMod::Varnholt_14th;
    bool load_map = false;
    bool load_global_units = false;
    std::string buildings;  // asset path of the template holding the setting's buildings
    int global_map = 0;
    int year = 0;
    int army_scale = 100;  // percent applied to every map unit's min_units and max_units
    std::vector<int> all_clans;
    std::vector<int> main_clans;
    std::vector<int> save_clans;
    std::vector<int> clans;
    std::vector<int> clan_name;
    std::vector<ClassClanRespect> clan_respect;
    std::vector<ClassUnitIndex> hero;

    template <class V>
    void fields(V& v) {
        v("mod", mod)("load_map", load_map)("load_global_units", load_global_units)("buildings", buildings);
        v("global_map", global_map)("year", year)("army_scale", army_scale)("all_clans", all_clans);
        v("main_clans", main_clans)("save_clans", save_clans)("clans", clans)("clan_name", clan_name);
        v("clan_respect", clan_respect)("hero", hero);
    }
};

/// A campaign map.
class ClassMap {
public:
    std::string global_map;  // asset path of the map's template
    engine::Vec3 sector_position{0, 0, 0};
    int sector_count = 0;
    int sector_size = 0;

    template <class V>
    void fields(V& v) {
        v("global_map", global_map)("sector_position", sector_position)("sector_count", sector_count);
        v("sector_size", sector_size);
    }
};

/// Campaign flags and counters kept with the save.
class ClassSaveInfo {
public:
    bool save_characters = true, save_units = true, save_skills = true, save_armor = true, save_body = true;
    bool load_characters = true, load_units = true, load_skills = true, load_armor = true, load_body = true;
    bool mail_trainers = false;
    bool advisor = false;
    int trainers = 0;
    int avatar = 0;
    int player_nation = 0;
    int player_history = 0;
    std::string task_info;
    int task_type = 0;
    int task_castle = 0;
    int task_time = 0;
    int task_num = 0;
    int camp_book = 0;
    float camp_forging = 0;
    std::vector<int> camp_forge_object;
    float trade_factor = 100;  // the player's trade bonus, percent
    int kills = 0, deaths = 0;
    int kills_bow = 0, kills_sword = 0, kills_axe = 0, kills_spear = 0, kills_mace = 0, kills_crossbow = 0;
    int deaths_bow = 0, deaths_sword = 0, deaths_axe = 0, deaths_spear = 0, deaths_mace = 0,
        deaths_crossbow = 0;

    template <class V>
    void fields(V& v) {
        v("save_characters", save_characters)("save_units", save_units)("save_skills", save_skills);
        v("save_armor", save_armor)("save_body", save_body)("load_characters", load_characters);
        v("load_units", load_units)("load_skills", load_skills)("load_armor", load_armor)("load_body",
                                                                                          load_body);
        v("mail_trainers", mail_trainers)("advisor", advisor)("trainers", trainers)("avatar", avatar);
        v("player_nation", player_nation)("player_history", player_history)("task_info", task_info);
        v("task_type", task_type)("task_castle", task_castle)("task_time", task_time)("task_num", task_num);
        v("camp_book", camp_book)("camp_forging", camp_forging)("camp_forge_object", camp_forge_object);
        v("trade_factor", trade_factor)("kills", kills)("deaths", deaths)("kills_bow", kills_bow);
        v("kills_sword", kills_sword)("kills_axe", kills_axe)("kills_spear", kills_spear)("kills_mace",
                                                                                          kills_mace);
        v("kills_crossbow", kills_crossbow)("deaths_bow", deaths_bow)("deaths_sword", deaths_sword);
        v("deaths_axe", deaths_axe)("deaths_spear", deaths_spear)("deaths_mace", deaths_mace);
        v("deaths_crossbow", deaths_crossbow);
    }
};

/// The campaign calendar.
class ClassTime {
public:
    int minute = 0;
    int hour = 0;
    int day = 0;
    int day1 = 0;  // weekday
    int mounth = 0;
    int year = 0;

    template <class V>
    void fields(V& v) {
        v("minute", minute)("hour", hour)("day", day)("day1", day1)("mounth", mounth)("year", year);
    }
};

/// Timing of the rate-the-game prompt.
class ClassGameInfo {
public:
    float rate_time = 0;
    int rate_time_min = 0;
    int rate_time_max = 0;
    int rate_min = 0;

    template <class V>
    void fields(V& v) {
        v("rate_time", rate_time)("rate_time_min", rate_time_min)("rate_time_max", rate_time_max);
        v("rate_min", rate_min);
    }
};

/// What a campaign battle changes, carried back to the map.
class ClassFIInfo {
public:
    int fame = 0, respect = 0, throne = 0, spirit = 0, stamina = 0;
    int player_count = 0;
    int friend_count = 0;

    template <class V>
    void fields(V& v) {
        v("fame", fame)("respect", respect)("throne", throne)("spirit", spirit)("stamina", stamina);
        v("player_count", player_count)("friend_count", friend_count);
    }
};

/// What a tavern informant knows of one hero.
class ClassFIHeroInfo {
public:
    bool know = false;
    bool pay = false;
    int pay_price = 0;
    int build = 0;
    int build_near = 0;
    int clan = 0;

    template <class V>
    void fields(V& v) {
        v("know", know)("pay", pay)("pay_price", pay_price)("build", build)("build_near", build_near)("clan",
                                                                                                      clan);
    }
};

/// Who is present in the building being visited.
class ClassFIBuildInfo {
public:
    int build_index = 0;
    bool bookseller = false;
    bool traveler = false;
    std::vector<int> books;
    std::vector<int> heroes;
    std::vector<ClassFIHeroInfo> heroes_info;

    template <class V>
    void fields(V& v) {
        v("build_index", build_index)("bookseller", bookseller)("traveler", traveler)("books", books);
        v("heroes", heroes)("heroes_info", heroes_info);
    }
};
