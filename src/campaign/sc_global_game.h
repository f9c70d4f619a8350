// The campaign controller on "GlobalGame": the calendar and the periodic checks of
// the campaign rules, the map's info lines and the standing changes, the money
// label and the weekly income report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_sector.h"
#include "data/enums_windows.h"
#include "data/records.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "engine/time.h"

class sc_global_move;
class sc_global_player;
class sc_global_camera;
class sc_global_input;
class sc_add_global_builds;

class sc_info;
class sc_language;
class global_windows;
class gui_label;

/// One line of the weekly income report; `type` picks its label in gwn_profit.
class ClassProfit {
public:
    int money = 0;  // income positive, expense negative
    int type = 0;
    int type2 = 0;  // type 22: the hero's character in sc_info.unit
    std::string text;

    template <class V>
    void fields(V& v) {
        v("money", money)("type", type)("type2", type2)("text", text);
    }
};

/// One kind of the older purchased businesses.
class ClassBisnes {
public:
    int price = 0;
    int profit = 0;  // nominal weekly profit

    template <class V>
    void fields(V& v) {
        v("price", price)("profit", profit);
    }
};

/// What the map's money label shows: the running sum of the visible changes.
class ClassMoneyLabel {
public:
    bool shown = false;
    std::string text;
    engine::Color color = engine::Color::clear();
    int sounds = 0;  // coin sounds played

    template <class V>
    void fields(V& v) {
        v("shown", shown)("text", text)("color", color)("sounds", sounds);
    }
};

class sc_global_game : public engine::Component {
public:
    /// Report lines by type.
    static constexpr int kProfitArmy = 0, kProfitGarrison = 1, kProfitCastles = 2, kProfitTowns = 3,
                         kProfitDebt = 4, kProfitBisnes = 5, kProfitVillages = 11, kProfitPorts = 12,
                         kProfitTotal = 13, kProfitTribute = 14, kProfitTributePaid = 15, kProfitHero = 22;
    static constexpr float kInfoLineSeconds = 3;
    static constexpr float kMoneyLabelSeconds = 3;

    bool pause = false;
    bool nav_mesh = true;
    bool start_money = false;  // development aid: a million 10 s after the start
    bool all_products = false;
    bool mobile = false;
    float sector_size = 100;
    std::vector<ClassGlobalSector> sector;  // the grid, row by row (entry i x n + j)
    ClassTime time;
    engine::GuiStyle gui_style;
    std::vector<engine::Handle<sc_global_unit>> unit;       // every map object, by map-unit index
    std::vector<engine::Handle<sc_global_unit>> buildings;  // the buildings among them
    std::vector<ClassPathPoint> path;
    std::vector<ClassTarget> target;
    std::vector<ClassProfit> profit;  // the last report
    std::vector<ClassBisnes> bisnes;
    std::vector<engine::Color> color_info;
    std::vector<engine::Handle<engine::GameObject>> building_points;
    std::vector<engine::Handle<engine::GameObject>> water;  // one per water quality 0..5
    engine::Handle<engine::GameObject> global_map_point;
    engine::TemplateRef fight_ob;  // makes "FightInfo" when the scene has none
    engine::TemplateRef global_fight_ob;
    engine::Handle<engine::GameObject> input_ob;  // the map's input panel
    engine::Handle<engine::GameObject> _camera;
    engine::Handle<engine::GameObject> target_task;
    engine::TemplateRef target_task_ob;
    engine::Handle<engine::Text> lab_time_0;  // clock
    engine::Handle<engine::Text> lab_time_1;  // date
    engine::Handle<engine::Image> lab_squad_arrow;
    std::vector<ClassGLS> list_info;          // the map's info lines, oldest first
    engine::Handle<gui_label> lab_money_add;  // the money change label; carries the coin sound
    ClassMoneyLabel money_label;              // what that label shows
    engine::Handle<gui_label> lab_save;       // "Saving...", shown while the campaign is written
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_player> script_global_player;
    engine::Handle<sc_global_camera> script_camera;
    engine::Handle<sc_global_input> script_global_input;
    engine::Handle<sc_add_global_builds> script_global_builds;  // the building set's registry
    // Layers of the map ground and objects that taps and ground probes hit.
    int lm_global_unit = ~0;
    int lm_landscape = ~0;      // ground and water
    int lm_landscape_ray = ~0;  // the colliders tagged with the ground kind
    engine::Handle<sc_fight_info> script_fight;
    engine::Handle<sc_global_unit> script_unit;  // the player's army
    engine::Handle<sc_global_move> script_unit_move;
    engine::Handle<sc_global_unit> task_castle;
    int player_clan_war = 0;
    int add_money = 0;  // sum of the money changes on display
    float timer = 0;    // game minutes not yet on the clock
    float info_timer = 0;
    float timer5 = 0, timer10 = 0, timer20 = 0, timer30 = 0, timer60 = 0;
    float task_timer = 0;
    engine::Vec3 landscape_pos_old{0, 0, 0};
    float time_speed = 60;  // game minutes per second of scaled time
    float DeltaTime = 0;

    void on_start() override;
    void on_update() override;

    /// Builds the campaign map from the current setting's templates.
    void CreateMap();
    /// Divides the setting's map into its square grid of sectors.
    void CreateSectors();
    /// Shows the army-upgrade marker and opens the skills window on a pending level-up.
    void CheckExperience(bool _mail);

    // ---- start ----
    void SetWaterQuality();
    void StartTimer();
    void AddFightMessages();
    void Pause(bool _index, int _time);
    void VisualSave();
    /// Binds the player's map army and brings the map camera to it.
    void SetPlayer(engine::GameObject* _player);
    /// Switches every map object's components on or off.
    void ActivateUnits(bool _active);
    /// Shadowed text at `_position` (measured from the bottom of the screen), in a GUI pass.
    void DrawText(engine::Vec2 _position, const std::string& _text, int _style, engine::Color _color);
    void DrawTextSimple(engine::Vec2 _position, const std::string& _text, int _style, engine::Color _color);

    // ---- clock ----
    /// Advances the calendar by one minute and runs the day, week, month and weekday events.
    void NextTime();
    /// Puts `minutes` of game time on the clock, whole minutes now and the rest later.
    void AddGameMinutes(float minutes);
    void NextDay() {}
    void NextWeek();
    void NextMounth() {}
    void NextYear() {}
    void Monday();
    void Tuesday() {}
    void Wednesday() {}
    void Thursday();
    void Friday() {}
    void Saturday() {}
    void Sunday();

    // ---- periodic checks ----
    void Timer5();
    void Timer10();
    void Timer20() {}
    void Timer30();
    void Timer60();
    void Timer5min() {}

    // ---- info lines and standing ----
    void InfoAdd(const std::string& _text);
    void AddFame(int _num);
    void AddRespect(int _num);
    void AddThrone(int _num);
    void AddLordSupport(int _num);
    /// Adds the fame and respect a won battle earned.
    void AddInfo();
    void AddFlagFightSpirit();

    // ---- money ----
    void AddMoney(int _money, bool _visual);
    engine::Routine MoneyVisualFalse();
    void AddStartMoney();
    /// The weekly income report: books the week's total once and opens its window.
    void Profit();

    // ---- map encounters and the hand-over to battle (sc_global_game_hit.cpp) ----
    /// unit1 has reached unit2: computer sides enter, join or start map fights; with the
    /// player's army the sides are gathered and the fitting window opens.
    void HitUnit(sc_global_unit& unit1, sc_global_unit& unit2, bool ready_to_fight);
    /// Adds the siege kit the object carries to side `team` of the battle record.
    void HUAddSiegeWeapon(sc_global_unit& unit, int team);
    /// unit1 joins unit2's map fight, on unit2's side when `_friend`.
    void AddTeamFight(sc_global_unit& unit1, sc_global_unit& unit2, bool _friend);
    /// The information window about unit2 and the armies sheltering in it.
    void GoTo(sc_global_unit& unit1, sc_global_unit& unit2);
    /// The ground point under `pos`, or `pos` when no ground is found.
    engine::Vec3 GetPosition(engine::Vec3 pos);
    /// The fame and respect the coming battle promises.
    void FightInfo();
    /// Rolls the booty and prisoners of the coming battle.
    void Booty();
    void BootyClear();
    void StartBooty();
    /// Opens the captured-town window for a town the player's clan took from `old_clan`.
    void TownLoss(sc_global_unit& unit, int old_clan);
    /// A player king pays for new recruits of his own building; false when he cannot.
    bool AddSoldersOldClan(const ClassGlobalTypeUnit& temp_solders);
    /// Reports a new siege of `building` by `clan`: info line, the player's letter, the owner's AI.
    void Siege(sc_global_unit& building, int clan);
    /// Tells the player that a building of his clan is besieged by `clan`.
    void PlayerTownAttack(int clan, sc_global_unit& unit);
    /// One more of type_unit's kind in `unit`.
    void AddLoss(const ClassGlobalTypeUnit& type_unit, std::vector<ClassGlobalTypeUnit>& unit);
    /// Refreshes every map object's label.
    void DrawNames();

    // ---- automatic map fights (sc_global_fight.cpp) ----
    void CreateGlobalFight(sc_global_unit& unit1, sc_global_unit& unit2);
    /// `fight_scale` random exchanges between the sides; the knocked-out leave their list.
    ClassAutoFightUnit GlobalFight(std::vector<engine::Handle<sc_global_unit>>& units1,
                                   std::vector<engine::Handle<sc_global_unit>>& units2, int fight_scale);
    /// Releases everyone and defeats the side left empty; `fight` (may be none) is removed.
    void EndFight(std::vector<engine::Handle<sc_global_unit>>& unit_0,
                  std::vector<engine::Handle<sc_global_unit>>& unit_1,
                  std::vector<engine::Handle<sc_global_unit>>& unit_all_0,
                  std::vector<engine::Handle<sc_global_unit>>& unit_all_1, engine::GameObject* fight,
                  bool end_fight);
    int GFAddFightUnits(std::vector<engine::Handle<sc_global_unit>>& units);
    ClassGlobalTypeUnit GFDamageUnit(sc_global_unit& unit, ClassAutoFightUnit& loss, int unit_loss);
    void GFAddExperience(sc_global_unit& unit, const ClassGlobalTypeUnit& dead_unit);
    void GFCalculateSolders(std::vector<engine::Handle<sc_global_unit>>& unit_0,
                            std::vector<engine::Handle<sc_global_unit>>& unit_1);

    // ---- battle landscape (sc_global_game_landscape.cpp) ----
    /// The ground kind and castle backdrop of the coming battle or visit; a field battle on water goes to sea.
    void SetLandscape();
    void LoadFonCastle();
    /// The ground kind under the player's army for the unit preview; 9 is water.
    int GetLandscape();
    /// True when the preview must be rebuilt: first time, or the army moved more than 30.
    bool GetLandscapeDistance();

    // ---- campaign rules the periodic checks start by name; their bodies join with the rules ----
    void CheckHunger();
    void CheckHungerAnimals();
    void CheckSpirit();
    void CheckTask();
    void CheckSquadStamina();
    void SquadStaminaCamp();
    void CheckWarTime();
    void AddProductBuisness();
    void Deserters();
    void DeclareWarClan();
    void RestoreWoundedUnits();
    void RestoreWoundedHorses();
    void TrainingSquad();
    void Rebels();
    void AddTask();
    void CheckFood();
    void CheckFoodAnimals();
    void SquadStamina();
    void ObjectsCondition();
    void HungerUnits();
    void HungerHorses();
    void Tribute();
    void AddPoliticalStats();
    void UpdateHeroesInfo();
    void HeroRandomTavern();
    void ProfitBuisness();
    /// The week's lines of the simple businesses bought in buildings not at war with the player.
    std::vector<ClassProfit> BisnesProfit();
    void LoadTask();
    void AddSpirit(int _num);
    void AddSquadStamina(int _num);
    void AddSkillExperience(EnumSkill _skill, int _exp, bool _mex);
    void AddSkillScore(EnumSkill _skill, int _exp);

    // ---- tasks and building searches ----
    enum class EnumFNBtype : int { Все = 0, БезДеревень = 1 };
    void MillitaryCampaign(const ClassClan& _clan, const ClassGlobalMapUnit& _castle);
    void DefenceCampaign(const ClassClan& _clan, const ClassGlobalMapUnit& _castle);
    void ResetTask();
    void CreateTargetTask(sc_global_unit& _target);
    engine::Vec3 MiddleClanPos(const ClassClan& _clan);
    sc_global_unit* FindNearBuild(int _index);
    sc_global_unit* FindNearBuild(engine::Vec3 _pos, int _distance, EnumFNBtype _type);
    sc_global_unit* FindNearBuildClan(int _clan, engine::Vec3 _pos);

    // ---- advisor queries ----
    int ClanFriendCount(const ClassClan& _clan);
    int ClanEnemyCount(const ClassClan& _clan);
    const ClassClan* LowClanFriend(const ClassClan& _clan);
    const ClassClan* HighClanEnemy(const ClassClan& _clan);
    const ClassClan* NearClanFriend(const ClassClan& _clan, int _buildings);

    // ---- war and peace between clans ----
    /// Puts the two clans at war (nothing when they are one clan or already at war).
    void DeclareWarSingle(int clan_0, int clan_1, bool _open_window, int _reason,
                          const std::string& _reason_text);
    /// Ends a war between the two clans; nothing when they are not at war.
    void MakesPeaceSingle(int clan_0, int clan_1, int _reason, const std::string& _reason_text);
    /// Queues a declaration; the running loop makes one per frame.
    void AddDeclareWar(int clan_0, int clan_1, int _reason, const std::string& _reason_text);
    /// Queues a declaration of each attacked army's clan on the attacker's.
    void DeclareWar(sc_global_unit& unit_0, const std::vector<engine::Handle<sc_global_unit>>& unit_1);
    /// Changes the respect between two clans, with an info line when the player's clan is one of them.
    void AddClanRespect(int _clan1, int _clan2, int _respect);
    /// Small clans at war with `_clan` think better of the player.
    void AddClanEnemiesRespect(int _clan);
    /// The older form of the random war rule; nothing calls it.
    void DeclareWarClanOld();

    // ---- tribute ----
    /// The clan that suits as a tributary of `_clan`: the one with the fewest buildings
    /// (at least one) at peace with it that pays no tribute; none without.
    const ClassClan* ClanTribute(const ClassClan& _clan);

    // ---- computer-run armies ----
    /// A random point of a random target area, on the ground where a ray finds it.
    engine::Vec3 GetRandomPlace();

    template <class V>
    void fields(V& v) {
        v("pause", pause)("nav_mesh", nav_mesh)("start_money", start_money)("all_products", all_products);
        v("mobile", mobile)("sector_size", sector_size)("time", time)("gui_style", gui_style)("unit", unit);
        v("buildings", buildings)("path", path)("target", target)("profit", profit)("bisnes", bisnes);
        v("color_info", color_info)("building_points", building_points)("water", water);
        v("global_map_point", global_map_point)("fight_ob", fight_ob)("global_fight_ob", global_fight_ob);
        v("input_ob", input_ob)("_camera", _camera)("target_task", target_task);
        v("target_task_ob", target_task_ob)("lab_time_0", lab_time_0)("lab_time_1", lab_time_1);
        v("lab_squad_arrow", lab_squad_arrow)("lab_money_add", lab_money_add)("lab_save", lab_save)(
            "script_info", script_info)("language", language)("script_windows", script_windows);
        v("script_global_player", script_global_player)("script_camera", script_camera)(
            "script_global_input", script_global_input)("lm_global_unit", lm_global_unit);
        v("lm_landscape", lm_landscape)("lm_landscape_ray", lm_landscape_ray);
        v("script_fight", script_fight)("script_unit", script_unit)("script_unit_move", script_unit_move)(
            "task_castle", task_castle);
        v("player_clan_war", player_clan_war)("time_speed", time_speed);
    }

    static void methods(engine::Methods<sc_global_game>& m);

private:
    // A job that waits while the map is paused: schedules itself again after a new
    // random 0..3 s and tells the caller to do nothing now.
    bool PutOff(const char* job);
    // Schedules each job after its own random 0..3 s, drawn in the order given.
    void Schedule(std::initializer_list<const char*> jobs);
    // Adds `_num` to a standing counter and reports it; `guard` ignores changes at 1000.
    void AddStanding(int& counter, int _num, bool guard, int label, engine::Color color);
    void ShowMoneyLabel();
    void MirrorMoneyLabel();
    void OpenWindow(int window);
    // Shared by the upkeep and recovery rules (the player's army and its helpers).
    ClassGlobalMapUnit* Army();
    bool Camping();
    bool Marching();
    const ClassDifficulty* Difficulty();
    void OpenHelp(int index);
    void RemoveArmySoldier(ClassGlobalMapUnit& army, int group);
    void OfferTask(int help, const std::string& before, const std::string& after, int type, int castle,
                   int time, int num);
    int RelationState(const ClassClan& a, const ClassClan& b);
    // Shared by the war, peace and tribute rules.
    ClassClanRespect* Relation(int clan_0, int clan_1);
    int PlayerClan();
    ClassClan* Clan(int _clan);
    std::string WarReason(int index);  // entry of gwn_war_reason
    std::string InfoWord(int index);   // entry of gwn_info
    void OpenWarWindow(int clan_0, int clan_1, int war_index, int reason, const std::string& text);
    void PeaceAttempt(int clan_0, int clan_1);  // random peace, naming a small clan that paid
    void PlayerWarTurn(const std::vector<int>& clans);
    sc_info* Info();
    sc_language* Language();
};
