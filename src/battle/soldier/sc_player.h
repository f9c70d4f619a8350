// The human player's battle control: turns touch widgets, mouse and keyboard into
// the soldier's movement, swings, blocks, weapons, cries, horses and engines; keeps
// the target lock, the aim point and the HUD up to date; watches others once the
// player's soldier has fallen.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene.h"

class AdShow;
class in_joystick;
class sc_camera2;
class sc_enemy_point;
class sc_fight;
class sc_game;
class sc_horse;
class sc_info;
class sc_input;
class sc_language;
class sc_man;
class sc_siege;
class windows;

class sc_player : public engine::Component {
public:
    engine::Handle<engine::GameObject> _camera;       // the camera rig; its heading is the view heading
    engine::Handle<engine::GameObject> camera_child;  // rider's view heading and the bow's aim origin
    bool find_enemy = false;                          // target lock wanted (setting "aim")
    engine::Handle<in_joystick> joystick;
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_man> script_man_enemy;  // the locked target
    engine::Handle<sc_horse> script_near_horse;
    engine::Handle<sc_siege> script_near_siege;
    engine::Handle<sc_camera2> script_camera;
    engine::Handle<sc_game> script_game;
    std::vector<engine::Texture> textures;  // [1] background and [2] fill of the target's bar
    std::vector<engine::Handle<engine::SpriteAsset>> texture_use;  // [0] horse, [1 + type] engines
    std::vector<int> cameras;  // camera presets the camera button cycles through
    engine::Handle<engine::GameObject> squad_menu;
    engine::Handle<engine::GameObject> squad_man_menu;
    std::string target_plane_ob;  // template of the target marker
    engine::Handle<sc_language> language;
    engine::Handle<windows> script_windows;
    engine::Handle<sc_input> script_input;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_fight> script_fight;
    engine::Handle<engine::GameObject> adShow;  // carries the ad trigger
    int layer_mask_cross = 0;
    engine::Handle<sc_enemy_point> target_plane;
    bool cursor_lock = false;
    float timer_next_target = 0;
    float timer_find = 0;
    float timer_attack_direction = 0;
    engine::Vec3 attack_direction{0, 0, 0};
    engine::Vec3 camera_ray_pos{0, 0, 0};
    int cam_index = 0;
    int cam_spec_index = 0;
    engine::Vec3 horse_cross_poss{0, 0, 0};
    bool temp_vehicle = false;
    float temp_distance = 0, temp_angle = 0, temp_angle_diff = 0, temp_height = 0;
    float run_timer = 0;
    float health_procent = 0, health_horse_procent = 0, health_shield_procent = 0;
    engine::Vec3 temp_position{0, 0, 0}, temp_rotation{0, 0, 0}, temp_direction{0, 0, 0},
        temp_velocity{0, 0, 0}, temp_cross_pos{0, 0, 0};
    engine::Vec2 temp_pos{0, 0};

    void SetPlayer(sc_man* man);
    void ResetPlayer();
    void SetHorse(bool riding);
    void NextCamera();
    void OpenSelectWeapon();
    void SelectWeapon();
    void HideBlock();
    void UpdateWeaponIcon();
    void AddExperience(int num);
    void ExperienceEffect();
    void HitEffectFalse();
    void PlayerDeath();
    void OpenLevel();
    void NextCameraTarget();
    void PrevCameraTarget();
    /// The target-lock search; it re-arms itself every 0.5 s.
    void FindEnemy();
    void FindHorse();
    void FindSiege();

    // ---- rules the frame uses, kept apart so they can be checked on their own ----
    /// The swing index 0..4 of a direction (x, 0, z): its heading / 90, halves to even.
    static int DirectionIndex(engine::Vec3 direction);
    /// The bow's aim height above a target `distance` away and `dy` higher.
    static float BowLift(float distance, float dy);
    /// current / max, 0 when max is not above 0.
    static float Ratio(float current, float max);
    /// The bar sprite of a loss percentage (0..100), within the table's `count` entries.
    static int BarSprite(float procent, int count);
    /// The target's health bar over screen point `s` (pixels, y up) on a W x H screen, in GUI pixels.
    static engine::Rect TargetBarRect(engine::Vec3 s, int width, int height);
    /// The percentage lost of `health` out of `health_max`, 0..100; no health left reads 100.
    static float LossPercent(float health, float health_max);

    void on_start() override;
    void on_update() override;
    void on_gui() override;
    void on_destroy() override;

    template <class V>
    void fields(V& v) {
        v("_camera", _camera)("camera_child", camera_child)("find_enemy", find_enemy)("joystick", joystick);
        v("script_camera", script_camera)("script_game", script_game)("textures", textures);
        v("texture_use", texture_use)("cameras", cameras)("squad_menu", squad_menu)("squad_man_menu", squad_man_menu);
        v("target_plane_ob", target_plane_ob)("language", language)("script_windows", script_windows);
        v("script_input", script_input)("script_info", script_info)("script_fight", script_fight)("adShow", adShow);
        v("layer_mask_cross", layer_mask_cross)("cursor_lock", cursor_lock)("cam_index", cam_index);
    }
    static void methods(engine::Methods<sc_player>& m) {
        m.add("FindEnemy", &sc_player::FindEnemy).add("HitEffectFalse", &sc_player::HitEffectFalse);
        m.add("AdShow", &sc_player::ShowAd).add("NextCameraTarget", &sc_player::NextCameraTarget);
        m.add("PrevCameraTarget", &sc_player::PrevCameraTarget).add("NextCamera", &sc_player::NextCamera);
    }

private:
    bool developer_ = false;  // the developer keys act this frame
    int cursor_applied_ = -1;  // the cursor wish last given to the pointer; -1 none yet
    // The spectator's picks: a source of their own, so watching never changes how a
    // seeded battle plays out.
    engine::Random watch_random_;

    void ShowAd();
    /// Shows or hides `o` when that changes anything.
    static void ShowObject(engine::GameObject* o, bool show);
    /// The picture of a sprite asset, empty while it has no texture.
    static engine::Sprite SpriteOf(const engine::Handle<engine::SpriteAsset>& sprite);
    sc_input* Hud() const;
    bool Mobile() const;
    // 3.101 frame steps
    void CursorStep();
    void SquadButton();
    void RunStamina(sc_man& m);
    void AttackDirection(sc_man& m);
    void FightStance(sc_man& m);
    void Movement(sc_man& m);
    void AttackInput(sc_man& m);
    void CameraKeys();
    void WeaponButtons();
    void BattleCries(sc_man& m);
    void AimButton();
    void Zoom();
    void RunButton(sc_man& m);
    void Vehicles(sc_man& m);
    bool UsePressed() const;
    void ShowUse(bool show, const engine::Handle<engine::SpriteAsset>* icon);
    void CameraOnMan(sc_man& m);
    // 3.106
    float ViewHeading() const;
    bool InSight(sc_man& from, sc_man& to) const;
    void AimPoint(sc_man& m);
    void AimAssist(sc_man& m);
    void TargetMarker(sc_man& m);
    void Spectator();
    // 3.107
    void ModeMarkers();
    void Indicators(sc_man& m);
    void DefenceAndHelp(sc_man& m);
    void Crosses(sc_man& m);
};
