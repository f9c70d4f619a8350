// The campaign-map object of one army or building: its soldier groups, power and
// periodic work, its defeat and change of clan, its label and markers.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_info;
class sc_global_game;
class sc_global_move;
class sc_global_bot;
class sc_global_build;
class sc_global_fight;
class ClassGlobalMapUnit;
class ClassGlobalTypeUnit;
class ClassInventoryItem;

class sc_global_unit : public engine::Component {
public:
    static constexpr float kCameraRange = 150;  // nearer objects show their icon and label
    static constexpr float kTruceSeconds = 120;

    std::vector<ClassInventoryItem> inventory;                // what it carries; the player's siege kit at an encounter
    std::vector<int> wounded_unit;                            // groups with wounded soldiers
    std::vector<engine::Handle<engine::GameObject>> friend_;  // armies sheltering inside
    int sector = -1;                           // the controller's sector that lists this object; -1 none
    engine::Handle<sc_global_fight> fight;     // the running map fight this object is in
    int index = 0;                             // its record in sc_info.global_unit
    int power = 0;
    int power_index = 1;  // 3 for buildings and for armies inside one
    int place = 0;
    int new_clan = -1;  // a clan change waiting for the end of the object's map fight
    int d_throne = 0;
    int d_warlord = 0;
    int fire_stone = 0;
    bool player = false;
    bool hide = false;  // an army inside a building
    bool siege = false;
    bool draw_name = false;
    bool player_controll = false;
    engine::Color color = engine::Color::clear();
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_bot> script_bot;  // computer control; none on the player's army
    engine::Handle<sc_global_move> script_move;
    engine::Handle<sc_global_build> script_build;
    engine::Handle<sc_info> script_info;  // found on "Info" when empty
    engine::Handle<engine::Text> name_text_mesh;
    engine::Handle<engine::Text> name_text_mesh_fon;    // backing copy; keeps its own colour
    engine::Handle<engine::GameObject> king_ob;         // crown marker
    engine::Handle<engine::GameObject> star_ob;         // warlord's star marker
    engine::Handle<engine::GameObject> flag_ob;         // banner
    engine::Handle<engine::TextureAsset> flag_texture;  // what the banner shows
    float camera_timer = 0;
    float camera_timer_max = 1;
    float loss_timer = 0.2f;
    float timer_10 = 0, timer_10_hide = 0, timer_30 = 0;
    std::string name_text;
    int font_size = 100;

    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    /// The bound record in sc_info.global_unit; nullptr (and a log line) when missing.
    ClassGlobalMapUnit* global_unit();
    bool IsBuilding();

    // ---- counts and power ----
    void ColculateSolders();
    void CalculatePower();
    void ColculateCharacters();
    void SetSquadSkills();

    // ---- group editing ----
    void AddSolders(const ClassGlobalTypeUnit& group);
    void AddSoldersSingle(const ClassGlobalTypeUnit& group, bool insert);
    void AddSoldersNew(const ClassGlobalTypeUnit& group);
    void AddSoldersClan(int min, int max);
    void AddSoldersOldClan(int min, int max);
    void AddUnits(bool add, const std::vector<ClassGlobalTypeUnit>& groups);
    void RemoveSolders(int group);
    void RemoveSolder(const ClassGlobalTypeUnit& group);
    void RomoveAllUnits();

    // ---- periodic work ----
    void InCamera();
    void AddToSector();
    void AddSoldierTimer();
    void RestoreWoundedUnits();
    void AddWoundedUnits();
    void Timer10();
    void Timer30();
    void Timer10Hide();

    // ---- defeat, clan change, truce ----
    void Loss(const ClassGlobalMapUnit& winner);
    void StartLoss();
    void NewClan(int clan);
    void FightFalse();
    void ActivateComponents(bool on);
    void RestoreLord();
    void HitUnit(sc_global_unit& other);
    void SetIgnoreUnit(int unit);
    void CheckIgnoreUnit();
    void IgnoreUnitFalse();

    // ---- label and markers ----
    void LoadNameText();
    void SetColor();
    void LoadName();
    void ActivateName(bool show);
    /// Shows the crown for a king whose clan owns buildings, the star for a warlord,
    /// neither otherwise.
    void ActivateKing();
    void ActivateFlag();
    /// The label's text: name, "-" and the count (fit/all when some are wounded).
    std::string LabelText();

    template <class V>
    void fields(V& v) {
        v("wounded_unit", wounded_unit)("friend", friend_)("index", index)("power", power);
        v("power_index", power_index)("place", place)("new_clan", new_clan)("d_throne", d_throne);
        v("d_warlord", d_warlord)("fire_stone", fire_stone)("player", player)("hide", hide)("siege", siege);
        v("draw_name", draw_name)("player_controll", player_controll)("color", color);
        v("script_game", script_game)("script_bot", script_bot)("script_move", script_move);
        v("script_build", script_build);
        v("script_info", script_info)("name_text_mesh", name_text_mesh)("name_text_mesh_fon",
                                                                        name_text_mesh_fon);
        v("king_ob", king_ob)("star_ob", star_ob)("flag_ob", flag_ob)("camera_timer", camera_timer);
        v("camera_timer_max", camera_timer_max)("loss_timer", loss_timer)("timer_10", timer_10);
        v("timer_10_hide", timer_10_hide)("timer_30", timer_30)("name_text", name_text)("font_size",
                                                                                        font_size);
    }
    static void methods(engine::Methods<sc_global_unit>& m);

private:
    sc_info* Info();
    sc_global_game* Game();
    bool Paused();
    float Jitter(float seconds);
    // The map object of map unit `u`; nullptr when there is none.
    sc_global_unit* MapObject(int u);
    // Where a beaten army goes; nullptr when no building will have it.
    sc_global_unit* RetreatTarget(const ClassGlobalMapUnit& army);
    void Disband();
};
