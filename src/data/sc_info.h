// The campaign data component on the scene object "Info": the item and clan
// catalogue, the state of the current save slot and the campaign rules over them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/records.h"
#include "data/records_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/methods.h"

// Components of the campaign map and the profile that sc_info refers to; the members
// working on them are defined in those folders (campaign/sc_info_campaign.cpp, save/).
class sc_clan_ai;
class sc_global_build;
class sc_global_game;
class sc_global_unit;
class sc_info_simple;

class sc_info : public engine::Component {
public:
    // ---- campaign state of the player ----
    std::string player_name;
    std::string money_current;  // Base64 of the decimal text of money; the copy the save files keep
    int money = 0;              // never negative
    int dept = 0;               // debt, 0 or less
    int fame = 0;
    int respect = 0;
    int throne = 0;
    int lord_support = 0;
    int spirit = 0;
    int spirit_count = 0;
    int squad_stamina = 0;
    int squad_stamina_temp = 0;
    int difficulty = 0;       // index into difficulties
    int max_price_level = 0;  // each level adds a fifth of the base equipment budget, up to 5
    int info_king_fame = 500;
    int info_king_respect = 300;
    int info_warlord_fame = 150;
    int info_warlord_respect = 100;
    int save_index = 0;  // 0 to 9; prefix of the slot's setting keys
    bool add_level = false;

    // ---- named characters and inventory ----
    std::vector<ClassUnit> unit;
    std::vector<ClassUnitInfo> unit_info;
    std::vector<ClassInventory> inventory;  // the six bags, by EnumInventoryType
    std::vector<int> inventory_max = std::vector<int>(6);
    std::vector<int> inventory_not_sell_index;  // per bag, items before it are held back from sale
    std::vector<int> inventory_not_sell_min;

    // ---- asset references ----
    std::vector<ResourcesTransforms> res_head, res_head_player, res_hair, res_hair_player;  // by man
    std::vector<ResourcesTextures> res_tex_face;
    std::vector<ResourcesTextures> res_unit_photo;
    ResourcesTransforms res_icon, res_icon_camp;
    ResourcesTextures res_icon_difficulty;
    ResourcesSprites res_sprite_difficulty;
    std::vector<engine::Handle<engine::GameObject>> hand;
    std::vector<engine::Color> color_hair, color_player_hair;
    std::vector<int> player_heads, player_faces;
    std::vector<engine::Handle<engine::SpriteAsset>> sprite_bar;
    engine::TemplateRef global_unit_ob;
    engine::TemplateRef clan_ai_ob;

    // ---- catalogue (read only; names and types as in CampaignCatalogue) ----
    std::vector<ClassObject> objects;
    std::vector<ClassProduct> product;
    std::vector<ClassProductPrice> product_price;  // by EnumProductPriceType
    std::vector<ClassBuisneseCreate> buisnese_create;
    std::vector<ClassFlag> flag;
    std::vector<ClassInt> weapon_anim;
    std::vector<ClassBodyType> body_type;  // by ClassGlobalUnit.man
    std::vector<ClassClanSquadType> squad_type;
    std::vector<ClassObjectCondition> object_condition;  // by EnumObjectConditionType
    std::vector<ClassCultureProduct> culture_product;
    std::vector<ClassBook> book;
    std::vector<ClassMod> mod_type;

    // ---- world state ----
    std::vector<ClassClan> clan;                  // 0 the player's clan
    std::vector<ClassGlobalMapUnit> global_unit;  // every map unit; 0 the player's army
    std::vector<engine::Handle<engine::GameObject>> global_unit_transform;  // same index
    std::vector<engine::Handle<sc_clan_ai>> clan_ai;
    std::vector<ClassMap> global_map;
    std::vector<ClassDifficulty> difficulties;
    std::vector<ClassStartHistory> start_history;
    ClassGameInfo game_info;
    ClassInfo info;
    ClassSaveInfo save_info;
    ClassAllSkillInfo skill_info;
    ClassHeroInfo hero_info;
    ClassGlobalUnitInfo global_unit_info;
    ClassMod current_mod;
    EnumMod mod = EnumMod::Varnholt_14th;

    // ---- worked out by the rules ----
    float overall_speed = 0;   // mean speed of the player's ships
    int overall_capacity = 0;  // their summed capacity

    // ---- authoring-command parameters ----
    int copy_global_units_s = 0;
    int copy_global_units_e = 0;
    int copy_clan = 0;
    int paste_clan = 0;

    // ---- references (found by object name at creation when scene data left them empty) ----
    engine::Handle<sc_global_game> script_global_game;  // empty outside the campaign map
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_unit> script_global_player;

    // ---- loading switches and bookkeeping of the save files ----
    bool save = false;
    int save_unit = 0;  // not read
    bool load = false;  // Save writes nothing
    bool load_old_type = false;
    bool load_characters = false;
    bool load_clan_units = false;
    int load_num = 0;  // not read
    int unit_num = 0;  // not read
    std::string save_path;
    std::string log_text;  // developer log, shown by nothing

    /// The player's clan, clan[0].
    ClassClan& player_clan();
    /// The player's character, clan[0].units[0].
    ClassGlobalUnit& player_unit();
    /// The player's army, clan[0].global_unit[0].global_unit[0].
    ClassGlobalMapUnit& player_global_unit();

    /// Moves a loaded catalogue into the same-named fields.
    void TakeCatalogue(CampaignCatalogue catalogue);
    /// Copies the soldiers' look tables; the character's head and face choices, when
    /// none are authored, are every entry all body kinds have.
    void TakeLooks(const ClassSoldierLooks& looks);

    void on_create() override;
    void on_start() override;

    // ---- lookups ----
    /// clan[clan].units[type]; an address outside the lists reads as an empty unit type.
    ClassGlobalUnit& GetClanUnit(int clan, int type);
    ClassGlobalUnit& GetClanUnit(const ClassGlobalTypeUnit& entry) {
        return GetClanUnit(entry.clan, entry.type);
    }
    ClassGlobalUnit& GetClanUnit(const ClassUnitIndex& entry) { return GetClanUnit(entry.clan, entry.type); }
    int GetDifficultyInvert() const { return 5 - difficulty; }
    /// Summed catalogue price of the objects in the seven slots.
    int GetUnitArmorPrice(const ClassGlobalUnit& unit);
    /// Armour of slots 0 to 2 (all seven with `weapon`); heroes count their worn items' wear.
    int CalculateArmor(const ClassGlobalUnit& unit, bool weapon);
    /// As above from the catalogue candidates; with `random` one drawn per slot.
    int CalculateArmor(const ClassGlobalUnit& unit, bool weapon, bool random);
    /// Stat info[n] of the item's object scaled by the item's wear, truncated: a third
    /// of it at condition 0, all of it at 100.
    int GetItemConditionInfo(const ClassInventoryItem& item, int n);
    /// One-line stat description of an owned item.
    std::string GetObjectInfo(const ClassInventoryItem& item);
    /// " (word)" naming the item's wear, or empty for an object that does not wear.
    std::string GetItemCondition(const ClassInventoryItem& item);

    // ---- money, debt and inventory ----
    /// Changes the money by `amount`; a shortfall below 0 becomes debt.
    void AddMoney(int amount);
    bool CheckMoney(int amount) const { return money >= amount; }
    /// Pays as much of the debt as the money allows.
    void PayDept();
    /// Appends a new item without a capacity test; a negative condition is drawn in 0..99.
    void AddInventoryOld(int bag, int object, float condition, float health);
    /// Appends `item` without a capacity test.
    void AddInventory(int bag, const ClassInventoryItem& item);
    /// Appends `item` unless the bag is full; false when it is.
    bool AddInventory(EnumInventoryType bag, const ClassInventoryItem& item);
    /// Takes the item off the player (type -1) or out of its bag.
    void RemoveInventoryType(const ClassItemInventoryType& entry);
    /// The bag's own item list; a bag that does not exist reads as an empty list.
    std::vector<ClassInventoryItem>& GetInventory(int bag);
    void ColculateInventoryMax();
    /// Fleet speed and capacity, and the ship model the player's army shows on water.
    void ColculateShips();
    bool CheckObjectInInventory(int object);
    /// The bag's items of that object, in bag order; valid until the bag changes.
    std::vector<ClassInventoryItem*> CheckObjectsInInventory(EnumInventoryType bag, int object);
    /// The bag's items whose object has that type, in bag order; valid until the bag changes.
    std::vector<ClassInventoryItem*> CheckTypesInInventory(EnumInventoryType bag, int type);
    bool CheckTypeInInventory(int type, int type2);
    bool CheckSiegeWeapon();

    // ---- save files ----
    /// Base64 of the UTF-8 bytes of `text`.
    static std::string Encode(std::string_view text);
    /// The text whose UTF-8 bytes `text` encodes; none when it is not Base64.
    static std::optional<std::string> Decode(std::string_view text);
    void FindSavePath();
    void LoadMod();
    void LoadSetting();
    void LoadMain();
    void LoadPlayer();
    void CreateGlobalUnits();
    void LoadEnd();
    void LoadCharacters();
    void LoadClanUnits();
    void LoadAvatar();
    /// Writes the whole campaign state of the current slot. True once the slot holds it;
    /// false when nothing was written (a scene that does not save, a failed write:
    /// the slot then keeps its former content).
    bool Save();
    // ---- calendar file and game info (src/save/sc_info_calendar.cpp) ----
    /// rate_time from "gi_r", else a random whole number of rate_time_min .. 3 x rate_time_min - 1.
    void LoadGameInfo();
    /// "gi_r" = rate_time truncated.
    void SaveGameInfo();
    /// The slot's calendar into `time` (the minute is not stored); a new campaign starts
    /// at hour 12 of day 1 of the setting's year. The camera's distance and angle are set
    /// only where the slot holds them.
    void LoadGame(ClassTime& time, std::optional<float>& camera_distance, std::optional<float>& camera_angle);
    /// Writes the calendar and the camera view; false when the file could not be written.
    bool SaveGame(const ClassTime& time, float camera_distance, float camera_angle);
    // ---- main, clan unit types and characters files; hires (src/save/save_main.cpp,
    //      save_clan_units.cpp, save_characters.cpp, hires.cpp) ----
    /// Each writer stores the file or, while it is missing or load_old_type is set, the
    /// older keys; false when the file could not be written.
    bool SaveMain();
    bool SaveClanUnits();
    bool SaveCharacters();
    /// A level kept by the older storage: above 10 it is halved and kept within 10..50;
    /// the player gets that level and twice as many unspent skill points.
    void LoadOldLevel(int level);
    /// One soldier of (clan, type) joins the player's army in the map units file and, on
    /// the running campaign map, in memory. False, and nothing changed (so no price is
    /// due), when there is no such unit type or no army of the player to join.
    bool AddSolder(int clan, int type);
    /// As AddSolder for a hero, who then stays in the player's squad; also false when
    /// the army has the hero already.
    bool AddHero(int clan, int type);
    /// The player's army in the map units file holds a group of (clan, type).
    bool CheckHero(int clan, int type);
    /// Soldiers of the player's army in the map units file.
    int GetSaveMaxSolders();
    // ---- map units, world creation, clans, businesses and the save chain (src/save/save_units.cpp,
    //      world_creation.cpp, save_clans.cpp, save_business.cpp, save_chain.cpp) ----
    /// Writes every army and building of the map; false when the file could not be written.
    bool SaveUnits();
    /// Reads the armies and buildings; records the slot does not hold take their
    /// new-campaign state; ends with the link pass.
    void LoadUnits();
    /// Rewrites in place the start of defeat and the soldier groups of records that fought.
    bool SaveFihtUnits(const std::vector<ClassGlobalMapUnit>& records);
    /// Fills the flat list of map units from the clans' army lists and fixes each
    /// record's identity; the building registry appends the buildings after it.
    void AddGlobalUnits();
    /// Turns the buildings' owners into positions in their clan's army list and gives
    /// buildings without a marker their building point.
    void SetGlobalOwners();
    /// One map object per map unit, with its movement, computer control or building part.
    void CreateUnits();
    /// Tidies the player's army: named characters who may not serve leave, heroes go first.
    void LoadPlayerUnits();
    /// Puts the army's commander group first in its group list.
    void CreateLord(ClassGlobalMapUnit& army);
    void CreateClanAI();
    void LoadClans();
    void LoadClanName(ClassClan& clan);
    void LoadClanUnitNames(ClassClan& clan);
    void LoadClanProducts(ClassClan& clan);
    bool SaveClans();
    /// No tribute either way between the player's army's clan and a clan at war with it.
    void CheckTribute();
    bool SaveBusiness();
    void LoadBusiness();
    /// The five business slots of building `_index` of clan `_clan` as last saved.
    std::vector<ClassBuildBuisnes> GetLoadBusiness(int _clan, int _index);
    /// Leaving a campaign battle: the main file, the clan unit types (when this scene read
    /// them) and the records of both sides that fought, as one save.
    bool SaveFightExit(const std::vector<ClassGlobalMapUnit>& side_0,
                       const std::vector<ClassGlobalMapUnit>& side_1);
    /// Leaving the arena: the main file.
    bool SaveArenaExit();
    /// Leaving the town interior: the main file, and the characters and clan unit types
    /// when this scene read them, as one save.
    bool SaveTownExit();
    /// Finishes a save of the current slot that stopped after its commit, or discards
    /// one that stopped before it.
    void RecoverSave();
    bool global_units_registered = false;  // the flat list holds the registered map units
    bool clan_units_loaded = false;        // this scene read (or set up) the clan unit types
    bool characters_loaded = false;        // this scene read (or set up) the characters
    bool world_loaded = false;             // CreateGlobalUnits brought the slot into the map

    // ==== campaign rules: prices and trade, experience and skills, relations, titles, names ====
    // (sc_info_prices.cpp, sc_info_skills.cpp, sc_info_relations.cpp; the members working on map
    // components in campaign/sc_info_campaign.cpp)

    // ---- prices, wear and trade ----
    /// Catalogue price lowered by wear and health, times `factor`, truncated; kept in item.price.
    int CalculateItemPrice(ClassInventoryItem& item, float factor);
    /// The price at a building's market: the base price scaled by the stock of its goods
    /// class and, with `trade_factor`, by the trade factor; kept in item.price.
    int CalculateItemPrice(ClassInventoryItem& item, const sc_global_build& build, bool trade_factor,
                           bool buy);
    /// Supply surcharge in percent of a stock against the normal stock (25 when empty).
    int GetPricePercent(int count, int count_normal);
    int GetPricePercent(const sc_global_build& build, int price_type);
    /// Supply factor of the building's stock of a goods class: 1 at the normal stock.
    float GetPriceBuildFactor(const sc_global_build& build, int price_type);
    /// The same over a building's stock by goods class.
    float GetPriceBuildFactor(const std::vector<int>& stock_by_class, int price_type);
    /// Buying or selling factor from the player's trading skill and trade bonus.
    float GetTradeFactor(bool buy);
    /// As above; an item the player bought at that building sells back at 0.8.
    float GetTradeFactor(const ClassInventoryItem& item, const sc_global_build& build, bool buy);
    /// The same over the items the player bought at that building.
    float GetTradeFactor(const ClassInventoryItem& item, const std::vector<ClassInventoryItem>& bought_here,
                         bool buy);
    int GetTradePercent(bool buy);
    int GetTradePercent(const ClassInventoryItem& item, const sc_global_build& build, bool buy);
    /// Lowers the trade bonus by price / 1000, kept within 0..100.
    void AddTradeFactor(int price);

    // ---- experience, skills and squad skills ----
    /// Adds experience; at most one level per call.
    void AddExperience(ClassGlobalUnit& unit, int amount);
    void AddExperience(int amount) { AddExperience(player_unit(), amount); }
    void AddLevel(ClassGlobalUnit& unit);
    bool CheckSkillPermissionSimple(const ClassGlobalUnit& unit, int object);
    ClassReturnSkillPermission CheckSkillPermission(const ClassGlobalUnit& unit, int object);
    /// EnumSkillManType of the character's best skill above 5 that gives a role; 0 none.
    int GetSkillType(const ClassGlobalUnit& unit);
    int GetSkill(int skill) { return player_unit().GetSkill(skill); }
    int GetSkill(EnumSkill skill) { return GetSkill(static_cast<int>(skill)); }
    int GetBaseSkill(int skill) { return player_unit().GetBaseSkill(skill); }
    int GetBaseSkill(EnumBaseSkill skill) { return GetBaseSkill(static_cast<int>(skill)); }
    int GetSkillFactor(int skill);
    /// Largest army the player may lead: leadership squared / 10, rounded up.
    int GetLidership();
    /// Soldiers per prisoner the player can guard: 2..10 by discipline.
    int GetPrisonerFactor();
    int GetPrisonersCount();
    void SetHealthUnit(ClassGlobalUnit& unit);
    void AddHealthUnit(ClassGlobalUnit& unit, int points);
    void SetSquadSkills(ClassGlobalMapUnit& army);
    ClassReturnSquadSkill SetSquadSkill(ClassGlobalMapUnit& army, int skill);
    /// One casualty of an automatic fight on side 0 or 1; true when the soldier dies.
    bool KillTypeUnit(ClassGlobalMapUnit& army, ClassGlobalTypeUnit& entry, ClassAutoFightUnit& loss,
                      int side);
    /// One wound to a rider's horse; true when the horse dies.
    bool KillHorse(ClassGlobalUnit& unit, const ClassGlobalMapUnit& army);

    // ---- clan relations, titles and names ----
    bool GetClanWar(int clan1, int clan2);
    bool GetClanUnion(int clan1, int clan2);
    /// True when any of the armies belongs to a clan at war with `clan`.
    bool GetClanWarGlobalUnits(const std::vector<engine::Handle<sc_global_unit>>& armies, int clan);
    /// Gives the army's commander title 0 none, 1 king or 2 warlord.
    void SetKing(sc_global_unit& army, int title);
    // ---- map objects as the widgets read them (defined in campaign/sc_info_campaign.cpp) ----
    /// The record of map object `object` (its index into global_unit), or none for no
    /// object or an index outside the list.
    const ClassGlobalMapUnit* MapUnitRecord(const sc_global_unit* object) const;
    /// Number of the campaign game's map objects (sc_global_game.unit); 0 without a game.
    static int MapObjectCount(const sc_global_game* game);
    /// Map object `index` of that list, or none (outside the list, or destroyed).
    static const sc_global_unit* MapObject(const sc_global_game* game, int index);
    /// The campaign data component a map object reads (its script_info), or none.
    static const sc_info* InfoOf(const sc_global_unit* object);
    void ResetLordDialog();
    void ResetClanTribute();
    void SetPlayerName(const std::string& name);
    std::string GetClanName(int clan);
    std::string GetGlobalUnitName(const ClassGlobalMapUnit& unit);
    std::string GetUnitName(const ClassGlobalUnit& unit);
    /// The base name with "(count)" or "(fit/count)".
    std::string GetUnitName(const ClassGlobalTypeUnit& entry);
    std::string GetUnitName(const ClassGlobalTypeUnitSimple& entry);
    /// As above; an army's commander without a named character takes the army's name.
    std::string GetUnitName(const ClassGlobalTypeUnit& entry, const ClassGlobalMapUnit& army);
    // ==== end of campaign rules ====

    template <class V>
    void fields(V& v) {
        v("player_name", player_name)("money_current", money_current)("money", money)("dept", dept);
        v("fame", fame)("respect", respect)("throne", throne)("lord_support", lord_support)("spirit", spirit);
        v("spirit_count", spirit_count)("squad_stamina", squad_stamina)("squad_stamina_temp",
                                                                        squad_stamina_temp);
        v("difficulty", difficulty)("max_price_level", max_price_level)("info_king_fame", info_king_fame);
        v("info_king_respect", info_king_respect)("info_warlord_fame", info_warlord_fame);
        v("info_warlord_respect", info_warlord_respect)("save_index", save_index)("add_level", add_level);
        v("unit", unit)("unit_info", unit_info)("inventory", inventory)("inventory_max", inventory_max);
        v("inventory_not_sell_index", inventory_not_sell_index)("inventory_not_sell_min",
                                                                inventory_not_sell_min);
        v("res_head", res_head)("res_head_player", res_head_player)("res_hair", res_hair);
        v("res_hair_player", res_hair_player)("res_tex_face", res_tex_face)("res_unit_photo", res_unit_photo);
        v("res_icon", res_icon)("res_icon_camp", res_icon_camp)("res_icon_difficulty", res_icon_difficulty);
        v("res_sprite_difficulty", res_sprite_difficulty)("hand", hand)("color_hair", color_hair);
        v("color_player_hair", color_player_hair)("player_heads", player_heads)("player_faces", player_faces);
        v("sprite_bar", sprite_bar)("global_unit_ob", global_unit_ob)("clan_ai_ob", clan_ai_ob);
        v("objects", objects)("product", product)("product_price", product_price);
        v("buisnese_create", buisnese_create)("flag", flag)("weapon_anim", weapon_anim)("body_type",
                                                                                        body_type);
        v("squad_type", squad_type)("object_condition", object_condition)("culture_product", culture_product);
        v("book", book)("mod_type", mod_type);
        v("clan", clan)("global_unit", global_unit)("global_unit_transform", global_unit_transform);
        v("clan_ai", clan_ai)("global_map", global_map)("difficulties", difficulties);
        v("start_history", start_history)("game_info", game_info)("info", info)("save_info", save_info);
        v("skill_info", skill_info)("hero_info", hero_info)("global_unit_info", global_unit_info);
        v("current_mod", current_mod)("mod", mod);
        v("overall_speed", overall_speed)("overall_capacity", overall_capacity);
        v("copy_global_units_s", copy_global_units_s)("copy_global_units_e", copy_global_units_e);
        v("copy_clan", copy_clan)("paste_clan", paste_clan);
        v("script_global_game", script_global_game)("script_info_simple", script_info_simple);
        v("language", language)("script_global_player", script_global_player);
        v("save", save)("save_unit", save_unit)("load", load)("load_old_type", load_old_type);
        v("load_characters", load_characters)("load_clan_units", load_clan_units)("load_num", load_num);
        v("unit_num", unit_num)("save_path", save_path)("log_text", log_text);
    }

    static void methods(engine::Methods<sc_info>& m) {
        m.add("Save", &sc_info::Save);  // a timed call after the save label shows
    }

private:
    // Toward zero; NaN reads 0 and values beyond an int are pinned to its ends.
    static int Truncate(float v);
    // Catalogue object `index`; none (and a log line naming `caller`) outside the catalogue.
    const ClassObject* Object(int index, const char* caller);
    // Stat info[n] of object `index`; 0 (and a log line) when it has none.
    float ObjectStat(int index, int n, const char* caller);
    // Text `index` of one of the language component's tables; empty without one.
    const std::string& Text(ClassLanguage sc_language::*table, int index);
    // The six bags in place, so the rules can index them.
    ClassInventory* Bag(int bag, const char* caller);
};
