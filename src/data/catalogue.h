// The catalogue: the scene data that the campaign data component, the profile
// component and the battle controller hold, read from data files under content/.
//
// Layout of a catalogue folder (content/catalogue/ for the game):
//     <folder>/campaign/<list>.json   the campaign data component's catalogue
//     <folder>/menu/<list>.json       the menus' catalogue of the profile component
//     <folder>/battle/<list>.json     the battle controller's catalogue
// One file per field of the section below, named after the field: "clan.json"
// holds the array of every clan (with its unit types, squads, rosters and map
// units), "objects.json" the item catalogue, "skill_info.json" the one skill-rules
// record. Each file is read through the records' field declarations: a missing
// file or field keeps its default; unknown files, unknown fields and wrong types
// are reported with the file and the field's place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/records_anim.h"
#include "data/records_info.h"
#include "engine/fields.h"

/// The campaign data component's catalogue and initial campaign data.
struct CampaignCatalogue {
    std::vector<ClassObject> objects;
    std::vector<ClassProduct> product;
    std::vector<ClassProductPrice> product_price;  // by EnumProductPriceType
    std::vector<ClassBuisneseCreate> buisnese_create;
    std::vector<ClassFlag> flag;
    std::vector<ClassInt> weapon_anim;
    std::vector<ClassBodyType> body_type;  // by ClassGlobalUnit.man
    std::vector<ClassClanSquadType> squad_type;
    std::vector<ClassObjectCondition> object_condition;  // by EnumObjectConditionType
    std::vector<ClassCultureProduct> culture_product;    // by EnumCultureProduct
    std::vector<ClassBook> book;
    std::vector<ClassMod> mod_type;
    std::vector<ClassClan> clan;  // index 0 the player's clan
    std::vector<ClassMap> global_map;
    std::vector<ClassDifficulty> difficulties;
    std::vector<ClassStartHistory> start_history;
    ClassGameInfo game_info;
    ClassAllSkillInfo skill_info;
    std::vector<ClassUnit> unit;
    std::vector<ClassUnitInfo> unit_info;
    std::vector<ClassInventory> inventory;  // the six bags, by EnumInventoryType
    ClassInfo info;            // base price of recruiting a soldier
    ClassHeroInfo hero_info;   // a hero's hire and weekly pay per level

    template <class V>
    void fields(V& v) {
        v("objects", objects)("product", product)("product_price", product_price);
        v("buisnese_create", buisnese_create)("flag", flag)("weapon_anim", weapon_anim)("body_type",
                                                                                        body_type);
        v("squad_type", squad_type);
        v("object_condition", object_condition)("culture_product", culture_product)("book", book);
        v("mod_type", mod_type)("clan", clan)("global_map", global_map)("difficulties", difficulties);
        v("start_history", start_history)("game_info", game_info)("skill_info", skill_info)("unit", unit);
        v("unit_info", unit_info)("inventory", inventory)("info", info)("hero_info", hero_info);
    }
};

/// The menus' catalogue of the profile component.
struct MenuCatalogue {
    ClassPrifileInfo prifile_info;  // initial profile
    std::vector<ClassMenuMod> mod;
    std::vector<ClassGameMap> map;
    std::vector<ClassGameMod> game_mod;
    std::vector<ClassClanSimple> clan;
    std::vector<ClassAvatar> avatar;
    std::vector<ClassAvatarPack> p_avatar;
    std::vector<ClassListInt> armor;
    std::vector<ClassListInt> buy_products;
    std::vector<ClassFightOpt> fight_opt;
    std::vector<ClassPurchashing> p;
    std::vector<ClassObject> objects;

    template <class V>
    void fields(V& v) {
        v("prifile_info", prifile_info)("mod", mod)("map", map)("game_mod", game_mod)("clan", clan);
        v("avatar", avatar)("p_avatar", p_avatar)("armor", armor)("buy_products", buy_products)("fight_opt", fight_opt)("p", p);
        v("objects", objects);
    }
};

/// The battle controller's catalogue: the sides' looks, the attack kinds, the
/// soldiers' look tables and the baked animation of distant soldiers (the clip
/// files by EnumAnimLegasy value, the channels by level, the clip grids by weapon).
struct BattleCatalogue {
    std::vector<ClassTeamInfo> team_info;
    std::vector<ClassKickType> kick_type;
    ClassSoldierLooks looks;
    std::vector<std::string> animation_man_clip;
    ClassManAnimSetting animation_man_setting;
    std::vector<ClassAnimLegasyArray> anim_legasy;
    std::vector<std::string> sprite_bar;  // sprite paths of the HUD's loss pictures, full first

    template <class V>
    void fields(V& v) {
        v("team_info", team_info)("kick_type", kick_type)("looks", looks);
        v("animation_man_clip", animation_man_clip)("animation_man_setting", animation_man_setting);
        v("anim_legasy", anim_legasy)("sprite_bar", sprite_bar);
    }
};

struct Catalogue {
    CampaignCatalogue campaign;
    MenuCatalogue menu;
    BattleCatalogue battle;

    template <class V>
    void fields(V& v) {
        v("campaign", campaign)("menu", menu)("battle", battle);
    }
};

/// Reads a catalogue folder into `catalogue`; false when anything was reported.
/// Asset references in the files are resolved through the running engine.
bool LoadCatalogue(const std::filesystem::path& folder, Catalogue& catalogue, engine::FieldReport& report);
/// Reads only the menus' section (`folder`/menu), as the menu scene needs it.
bool LoadMenuCatalogue(const std::filesystem::path& folder, MenuCatalogue& menu, engine::FieldReport& report);
/// Writes every list of `catalogue` into `folder` in the same layout; false when a
/// file cannot be written.
bool SaveCatalogue(const std::filesystem::path& folder, const Catalogue& catalogue);
