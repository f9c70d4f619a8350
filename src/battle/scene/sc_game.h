// The battle controller on the scene object "Game": the live lists of the battle,
// the scene's rule tables, the banks soldiers read, and the start-up of a battle
// from the settings store (offline) or the room properties (online).
#pragma once

#include <string>
#include <vector>

#include "battle/scene/game_records.h"
#include "battle/scene/hud_shown.h"
#include "battle/soldier/animal_records.h"
#include "battle/soldier/projectile_kind.h"
#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records.h"
#include "data/records_anim.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/net.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class Light;
}  // namespace engine

class ClassFU;
class DynamicFunctions;
class sc_animation_clip;
class sc_arena;
class sc_camera2;
class sc_fight;
class sc_fight_info;
class sc_horse;
class sc_info;
class sc_info_simple;
class sc_input;
class sc_language;
class sc_man;
class sc_net_work;
class sc_player;
class sc_player_info;
class sc_siege;
class sc_unit;
class sc_weapon_controller;
class sc_weather_new;
class windows;
class gui_label;

class sc_game : public engine::Component {
public:
    // ---- live lists ----
    std::vector<engine::Handle<sc_man>> man;
    std::vector<engine::Handle<sc_unit>> unit;
    std::vector<engine::Handle<sc_siege>> siege;
    std::vector<engine::Handle<engine::GameObject>> death_units;
    std::vector<engine::Handle<engine::GameObject>> garbage;
    std::vector<engine::Handle<sc_horse>> horse;
    std::vector<engine::Handle<sc_player_info>> all_player_info;
    std::vector<engine::Handle<sc_player_info>> spector_player;
    std::vector<ClassGlobalTypeUnit> player_units;
    std::vector<ClassTeam> team;  // index = team number
    std::vector<ClassTeamControll> team_controll;
    std::vector<ClassLog> all_log;
    std::vector<std::string> chat;

    // ---- shared banks (scene) ----
    std::vector<ClassKickType> kick_type;
    std::vector<engine::Vec2> defence_direction;
    std::vector<ClassObjectRes> siege_defence;
    std::vector<ClassTakeObject> take_object;
    std::vector<int> doing_man;
    std::vector<ClassInt> weapon_material;
    std::vector<ClassInt> shield_material;
    std::vector<ClassInt> damage_material;
    std::vector<ClassInt> other_material;
    std::vector<engine::Handle<engine::SoundAsset>> sound_effect;  // by EnumSoundEffect
    std::vector<engine::Handle<engine::SoundAsset>> sound_destroy_shield;
    std::vector<engine::Handle<engine::SoundAsset>> sound_release_bow;
    std::vector<engine::Handle<engine::SoundAsset>> sound_shot_bow;
    std::vector<engine::Handle<engine::SoundAsset>> sound_catapult_shoot;
    std::vector<engine::Handle<engine::SoundAsset>> sound_stone_impact;
    std::vector<ClassAudioClip> sound_attack;
    std::vector<ClassAudioClip> sound_death;
    std::vector<ClassAudioClip> sound_fire_damage;
    std::vector<ClassAudioClip> sound_breath;
    std::vector<ClassAudioClip> sound_damage;
    std::vector<ClassAudioClip> sound_hit_damage;
    std::vector<ClassAudioClip> sound_hit_weapon;
    std::vector<ClassAudioClip> sound_hit_shield;
    std::vector<ClassAudioClip> sound_hit_other;
    std::vector<ClassAudioClip> sound_foot_step;
    std::vector<ClassAudioClip> voice_laugh;
    std::vector<ClassAudioClip2> voice_cheer;
    std::vector<ClassAudioClip2> voice_siege_force;
    std::vector<ClassAudioClip2> voice_attack;
    std::vector<ClassAudioClip2> voice_attack_enemy;
    std::vector<ClassAudioClip2> voice_command_attack;
    std::vector<ClassAudioClip> sound_animal_idle;
    std::vector<ClassAudioClip> sound_animal_damage;
    std::vector<ClassAudioClip> sound_animal_death;
    std::vector<ClassAudioClip2> sound_animal_step;
    std::vector<ClassAnimAnimalArray> anim_animal;  // clip grid per animal type
    std::vector<ClassAnimationClip> clip_animal;    // clips per animal type
    std::vector<ClassAudio> sound_bomb_planted;  // per language
    std::vector<engine::Handle<engine::GameObject>> water;  // one per water quality 0..5
    std::vector<std::string> weapon_point;  // carrying-point templates by weapon-point kind
    std::vector<std::string> explosion;     // explosion templates
    std::vector<ClassTransformList> projectile;  // pools by projectile kind
    ResourcesTransforms res_projectile;
    ResourcesTransforms res_explosion_effect;
    ClassGameObjects res_object;
    std::vector<engine::Texture> textures;
    ResourcesTextures res_texture_kill;
    std::vector<engine::Color> color_hair;

    // ---- switches and counters ----
    bool pause = false;
    bool connected = false;
    bool admin_master_client = false;
    bool navmesh = false;
    bool restart = false;
    bool team_points = false;
    bool in_tower_active = false;
    bool towers_active = true;
    bool rams_active = true;
    bool catapults_active = true;
    bool horses_active = false;
    bool bows = true;
    int bots = 0;
    int horses = 0;
    int catapults = 0;
    int team_winner = 0;
    int spawn_area = 0;
    int current_team = 0;
    int bot_team = 0;
    float game_timer = 0;
    float DeltaTime = 0;
    EnumPlatform platform = EnumPlatform::pc;
    EnumGameCondition game_condition = EnumGameCondition::play;
    EnumRoundCondition round_condition = EnumRoundCondition::none;

    // ---- rules and scene tables ----
    ClassGameSettings settings;
    EnumGameMod game_mod = EnumGameMod::Change;
    ClassGameSetting game_setting;
    ClassLevelInfo level_info;
    std::vector<ClassGameModInfo> game_mod_info;  // by mode value
    std::vector<ClassTeamInfo> team_info;         // by team slot
    ClassVotePlayer vote_player;
    engine::Handle<sc_player_info> player_info;  // the local seat
    // Baked animation of distant soldiers: clips by EnumAnimLegasy value, channels by level, grids by weapon.
    std::vector<engine::Handle<sc_animation_clip>> animation_man_clip;
    ClassManAnimSetting animation_man_setting;
    std::vector<ClassAnimLegasyArray> anim_legasy;

    // ---- object references ----
    std::string man_object;    // soldier template
    std::string horse_object;  // horse template
    std::string weapon_controller;  // template of a soldier's melee trigger (the trigger its first child)
    engine::Handle<engine::GameObject> fire_man;
    engine::Handle<engine::GameObject> smola_man;
    engine::Handle<engine::GameObject> squad_catapult;
    engine::Handle<gui_label> lab_money_add;
    int layer_mask_kick = 0;
    int layer_mask_unit = 0;
    int layer_mask_static = 0;
    int layer_mask_static_default = 0;
    std::string player_material;
    engine::Handle<engine::Light> light;
    engine::Handle<engine::AudioSource> sound;
    engine::Handle<DynamicFunctions> dynamic_functions;
    engine::Handle<windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_language> language;
    engine::Handle<sc_player> script_player;
    engine::Handle<sc_net_work> script_network;
    engine::Handle<sc_camera2> script_camera;
    engine::Handle<sc_weather_new> script_weather;
    engine::Handle<sc_input> script_input;
    engine::Handle<sc_fight> scrip_fight;
    engine::Handle<sc_arena> script_arena;
    engine::Handle<sc_fight_info> script_fight_info;
    engine::Handle<sc_man> script_man;
    engine::Handle<engine::NetView> net_view;
    engine::Handle<engine::AudioSource> audio_source;
    engine::GuiStyle gui_style_0;

    // ---- operations of the start-up ----
    void AwakeOptions();
    void StartOptions();
    void LoadLight();
    void SetWaterQuality();
    void StartGame();
    void CreateGame();
    void AdminFalse();
    void OpenUnitsWindow();
    void OpenShopWindow();
    void VoteFalse();
    void PlayGame();
    void PlayGameOffline();

    // ---- operations other parts of the battle bring ----
    void StartMod();
    void StartModALL();
    void LoadModUnits();
    void Spectator();
    engine::GameObject* CreateObjectRes(const std::string& path, engine::GameObject* parent);
    /// A soldier of unit type `_type` of clan `_clan` (or of `_unit`, copied), owned by
    /// this client online when `_player`, a room object otherwise; null when the clan
    /// or unit type is not in the catalogue.
    sc_man* CreateUnit(const ClassGlobalUnit* _unit, int _clan, int _type, engine::Vec3 _pos, engine::Vec3 _rot,
                       bool _player, int _team, const ClassFU* _fu, int _type_bot, bool _team_point,
                       bool _lod_controller);
    /// The horse of catalogue item `_index`; null when the item is not a horse of the catalogue.
    sc_horse* CreateHorse(int _index, engine::Vec3 _pos, engine::Vec3 _rot);
    // Bookkeeping of blows and deaths (kill credit, experience, hit indicators, tickets).
    void DamageMan(sc_man* _man, sc_man* _killer, float _damage, int _experience);
    void DamageManAll(sc_man* _man, float _damage);
    void PlayerDeath();
    /// Breaks a spent shield model: its inner mesh flies apart, the model goes.
    void DestroyShield(engine::GameObject* _shield);
    void AddSkillExperience(ClassGlobalUnit& _unit, EnumSkill _skill, int _exp);

    /// The rules of mode `mode`; an empty record (and one log line) when the scene's table is shorter.
    const ClassGameModInfo& ModInfo(EnumGameMod mode) const;
    /// True offline and on the room's master client.
    bool Authority() const;
    bool start_game_done() const { return start_game; }
    bool create_game_done() const { return create_game; }

    // ---- units, engines and horses; battle bookkeeping ----
    /// The engine of catalogue item `_index` (its first model); null when it has none.
    sc_siege* CreateSiege(int _index, engine::Vec3 _pos, engine::Vec3 _rot);
    sc_siege* CreateSiege(const std::string& _siege, engine::Vec3 _pos, engine::Vec3 _rot);
    void SetPIUnit(int _clan, int _type, int _current_type);
    void SpawnMe();
    void SpawnAndPlay(bool _check_shop);
    void SpawnUnit(sc_player_info* _player_info);
    void DeleteUnit(sc_man* _unit);
    bool AddSolder(int _clan, int _type);
    void AddSupport(bool enemy, int _count);
    void AddEntSupport(bool enemy);
    void AddExperience(int _num);
    void AddSkillWeaponExperience(sc_man* _man, int _exp);
    void AddStats(bool death, int _index);
    void AddFame(int _num);
    void AddMoney(int _money);
    void AddMoneyInfo(int _money, bool _visual);
    bool CheckMoneyInfo(int _money) const;
    void AddSiegeDestroy(int _type, int _team);
    /// A coloured line of the battle log.
    void InfoAdd(const std::string& _text, engine::Color _color);
    /// One of the battle's own sound effects on the controller's sound source.
    void PlaySoundEffect(EnumSoundEffect _effect, float _volume);
    /// The roster of side `_team`'s clan for `_mode`; null (one log line) when there is none.
    const ClassClanGameMod* TeamRoster(int _team, EnumGameMod _mode) const;
    /// The weapon ladder of a seat's rung in mode WeaponRace; null when the roster has none.
    const std::vector<int>* WeaponLadder(const sc_player_info& _seat) const;
    /// The weapon-race weapon `_weapon` in a soldier's equipment: in place of a bow he
    /// carries, the main weapon then empty; else as the main weapon.
    static void PutRaceWeapon(ClassGlobalUnit& _unit, int _weapon);
    void AddKillsList(const std::string& _killer, const std::string& _victim, int _killer_team, int _victim_team,
                      int _weapon, bool _horse);

    // ---- projectiles and aiming ----
    /// A projectile of `_projectile` from its pool (or a new one) at the point; null
    /// when the kind has no template. A launcher with a template of its own names it
    /// in `_template`: made when the pool is empty, the kind's template when it is absent.
    engine::GameObject* CreateProjectile(EnumProjectile _projectile, engine::Vec3 _position, engine::Vec3 _rotation,
                                         const std::string& _template = {});
    /// A live stone pushed by `_dir` and spun by `_tor`, ignoring `_unit`'s collider.
    engine::GameObject* CreateProjectile(int _projectile, engine::Vec3 _pos, engine::Vec3 _rot, engine::Vec3 _dir,
                                         engine::Vec3 _tor, int _dam, sc_unit* _unit, sc_man* _killer,
                                         const std::string& _template = {});
    /// The harmless stone other players see.
    void CreateProjectileFake(int _projectile, engine::Vec3 _pos, engine::Vec3 _rot, engine::Vec3 _dir,
                              engine::Vec3 _tor, sc_unit* _unit);
    /// A soldier's or an engine's shot; online the others see a harmless copy.
    void AttackArcher(sc_man* _man, engine::Vec3 _pos, engine::Vec3 _rot, int _power, int _metkost,
                      EnumProjectile _arrow);
    /// The copy of another player's shot (a remote call: its arguments are checked).
    void AttackArcherFake(engine::Vec3 _pos, engine::Vec3 _rot, int _arrow);
    void AttackTowerArrow(EnumProjectile _arrow, engine::Vec3 _pos, engine::Vec3 _rot, int _power, int _metkost);
    /// The ballistic aim point at `_enemy` (drop and lead), or with `_angle` the Euler
    /// angles that look at it from `_position1`.
    engine::Vec3 CalcArrow(engine::Vec3 _position1, engine::GameObject* _enemy, bool _angle);
    /// The armour sum of a unit's first choice in each armour slot (every slot with `_weapon`).
    int CalculateArmor(const ClassGlobalUnit& _unit, bool _weapon);
    /// Half-width in degrees of the random turn of a shot of accuracy `_metkost`.
    static float ArrowSpread(int _metkost);

    // ---- spawning, rounds and matches ----
    /// Engine or horse of catalogue item `_index` at a spawn point of side `_team`.
    sc_siege* SpawnSiege(int _index, int _team);
    sc_horse* SpawnHorse(int _index, int _team);
    /// Castle defence engine from template slot `_index`; null when the slot has none.
    sc_siege* CreateSiegeRes(int _index, engine::Vec3 _pos, engine::Vec3 _rot);
    void StartRound();
    void GarbageClear();
    /// The spawn area of a soldier of side `_team` this match.
    int UnitSpawnArea(int _team) const;
    /// Ends the round: the side with most soldiers wins, the one with fewest pays a point.
    void WinnerRound();
    /// Ends the round for a flag capture or a bomb; the match ends when the loser is out of points.
    void WinnerRound(int _team_win, int _team_lose);
    void Winner();
    void WinnerRoundNet(int _team);
    void WinnerNet(int _team);
    void CheerMans();
    void ClearScene();
    void Restart();
    /// The sound of `_sound` in the current language (the first when it has none).
    void PlaySoundLanguage(const ClassAudioClip& _sound);

    // ---- pause, restart, unloading and the controller's sounds ----
    /// Pauses or resumes the scene as a window's row asks; online the battle never stops.
    void Pause(bool _active, int _time_scale, bool _weather, bool _camera, bool _input, bool _camera_controll);
    /// Starts clearing the battle for a restart in the same scene.
    void RestartBattle();
    /// Drops the assets nothing holds any more, waiting for the drop over frames.
    void UnloaderStart();
    engine::Routine Unloader();
    /// Physics of every living soldier off (kinematic) or on.
    void IsKinematic(bool _iskinematic);
    /// Flips the ground-ray handling of every living soldier.
    void OptimizeGrounded();
    void PlaySound(const engine::Handle<engine::SoundAsset>& _sound, float _volume);
    /// A voice line of `_sound` in the current language, else entry `_index`, at entry `_index`'s volume.
    void PlaySoundLanguage(const std::vector<ClassAudio>& _sound, int _index);
    bool OptimizeGroundedOn() const { return optimize_grounded; }

    // ---- the rest of the frame: prompts, restart clearing and what the HUD shows ----
    ClassHudShown hud;  // written every frame; the HUD draws it
    /// Cuts the cheer short: the field clears for the next round.
    void EndCheer();
    /// The restart clearing is done: the lists are empty and the next start is due.
    void RestartClear();
    /// Capture the flag: the bases stand on the ground the landscape set-up laid.
    void UpdateGameSettings();

    // ---- bots, votes, kill feed, chat and the battle log ----
    /// One more bot seat (on the room's master client or offline).
    void AddBot();
    /// The last bot seat leaves, its soldier with it.
    void RemBot();
    /// The local seat's side; a side the battle does not have makes a spectator.
    void SetTeam(int _team);
    /// Rebuilds the spectator list and each side's seat list and live count.
    void SortList();
    /// The seat owned by room player `_player` (actor number), or null.
    sc_player_info* FindPlayerInfo(int _player);
    /// Asks the master client to open a kick or ban vote on player `_player`.
    void Vote(int _player, const std::string& _reason, EnumVoteType _type);
    /// Opens the vote (master client); online the voter is the stamped sender.
    void VoteNet(int _player, const std::string& _reason, const std::string& _voter, int _type);
    /// Every client: the HUD's vote question.
    void VoteWindowNet(const std::string& _name, const std::string& _reason, int _type);
    /// One yes vote to the master client.
    void VotePlus();
    /// Counts one yes vote, one per voter; the vote passes at half the room.
    void VotePlusNet();
    void VoteMap() {}
    /// Every client: one kill-feed line (remote arguments are checked).
    void AddKillsListNet(const std::string& _name1, const std::string& _name2, int _team1, int _team2,
                         int _weapon, bool _horse);
    /// A chat line from the local seat to every client.
    void AddChatMessage(const std::string& _text);
    /// Shadowed white text in a GUI pass (style 0 only).
    void DrawText(engine::Vec2 _position, const std::string& _text, int _gui_style, float _font_size);
    /// Every client: a room info line sent through the controller's network view.
    void RoomInfoNet(int _kind, const std::string& _text);
    static constexpr std::size_t kMaxLog = 200;
    static constexpr std::size_t kMaxFeed = 5;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("kick_type", kick_type)("defence_direction", defence_direction);
        v("siege_defence", siege_defence)("take_object", take_object)("doing_man", doing_man);
        v("weapon_material", weapon_material)("shield_material", shield_material);
        v("damage_material", damage_material)("other_material", other_material)("sound_effect", sound_effect);
        v("sound_destroy_shield", sound_destroy_shield)("sound_release_bow", sound_release_bow);
        v("sound_shot_bow", sound_shot_bow)("sound_catapult_shoot", sound_catapult_shoot);
        v("sound_stone_impact", sound_stone_impact)("sound_attack", sound_attack)("sound_death", sound_death);
        v("sound_fire_damage", sound_fire_damage)("sound_breath", sound_breath)("sound_damage", sound_damage);
        v("sound_hit_damage", sound_hit_damage)("sound_hit_weapon", sound_hit_weapon);
        v("sound_hit_shield", sound_hit_shield)("sound_hit_other", sound_hit_other);
        v("sound_foot_step", sound_foot_step)("voice_laugh", voice_laugh)("voice_cheer", voice_cheer);
        v("voice_siege_force", voice_siege_force)("voice_attack", voice_attack);
        v("voice_attack_enemy", voice_attack_enemy)("voice_command_attack", voice_command_attack);
        v("sound_animal_idle", sound_animal_idle)("sound_animal_damage", sound_animal_damage);
        v("sound_animal_death", sound_animal_death)("sound_animal_step", sound_animal_step);
        v("anim_animal", anim_animal)("clip_animal", clip_animal);
        v("sound_bomb_planted", sound_bomb_planted)("water", water)("weapon_point", weapon_point);
        v("explosion", explosion)("projectile", projectile)("res_projectile", res_projectile);
        v("res_explosion_effect", res_explosion_effect)("res_object", res_object)("textures", textures);
        v("res_texture_kill", res_texture_kill)("color_hair", color_hair);
        v("navmesh", navmesh)("team_points", team_points)("in_tower_active", in_tower_active);
        v("settings", settings)("game_mod", game_mod)("game_setting", game_setting);
        v("team_controll", team_controll)("game_mod_info", game_mod_info)("team_info", team_info);
        v("man_object", man_object)("horse_object", horse_object)("weapon_controller", weapon_controller);
        v("fire_man", fire_man)("smola_man", smola_man)("squad_catapult", squad_catapult);
        v("lab_money_add", lab_money_add)("layer_mask_kick", layer_mask_kick)("layer_mask_unit", layer_mask_unit);
        v("layer_mask_static", layer_mask_static)("layer_mask_static_default", layer_mask_static_default);
        v("player_material", player_material)("light", light)("sound", sound);
        v("DynamicFunctions", dynamic_functions)("script_windows", script_windows)("script_info", script_info);
        v("script_info_simple", script_info_simple)("language", language)("script_player", script_player);
        v("script_network", script_network)("script_camera", script_camera)("script_weather", script_weather);
        v("script_input", script_input)("scrip_fight", scrip_fight)("script_arena", script_arena);
        v("net_view", net_view)("audio_source", audio_source)("gui_style_0", gui_style_0);
        v("animation_man_clip", animation_man_clip)("animation_man_setting", animation_man_setting);
        v("anim_legasy", anim_legasy);
    }
    static void methods(engine::Methods<sc_game>& m);

private:
    bool start_game = false;
    bool start_mod_all = false;
    bool create_game = false;
    bool create_units = false;
    bool optimize_grounded = true;  // soldiers on terrain ride the ground ray by default
    int restart_timer = 0;
    int destroy_timer = 0;
    std::vector<int> men_counted_;  // this frame's soldiers of each side, for the bars
    int current_pi = 0;
    int check_index = 0;
    int check_team_index = 0;
    int check_player_info = 0;
    float money_timer = 0;
    float kills_timer = 0;
    float winner_timer = 0;
    float create_timer = 0;
    float bandaging_timer = 0;

    engine::NetClient* Net() const;
    void AddTeam(int clan, int slot);
    void ReadOnline();
    void ReadOffline();
    void PrepareModeScene();

    struct SpawnPlace {
        engine::Vec3 point{0};
        engine::Vec3 rotation{0};
        const ClassSpawnArea* area = nullptr;
    };
    SpawnPlace FindSpawnPoint(int _area);
    void ChooseBotUnit(sc_player_info& _seat);
    void BuyBotArmour(sc_player_info& _seat);
    void AuthorityFrame();
    void Announce(const char* _method, int _team);
    void ClearStep();
    void RoundTests();
    void PhaseTimers();
    void TopUp();
    void Prune();
    void BandagingHeal();
    void OpenRound();
    void BeginOnEveryClient();
    void SpawnPass();
    void CountDownSeats();
    static int Soldiers(const ClassTeam& _team);
    static void DestroyWithHorse(sc_man& _man);
    void StartBattle();
    sc_siege* PlaceDefence(int _slot, int _index, int _team);
    void Prompts();
    void RespawnCountdown();
    void RestartClearing();
    void TransientHud();
    void TeamBars();
    /// Puts the round winner's line and the respawn countdown on the HUD's texts.
    void DrawHud();
    void ShowRoundWinner();
    static void SocialMethods(engine::Methods<sc_game>& m);
};
