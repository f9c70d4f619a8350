// The player's control, frame by frame: binding to a soldier, the direction of the
// next swing, movement, attacks and blocks, weapons, cries, camera presets, and
// getting on and off horses and engines.
#include "battle/soldier/sc_player.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_layers.h"
#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_attack_area.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_weapon_new.h"
#include "widgets/window_widgets.h"

ENGINE_COMPONENT(sc_player);

using engine::Key;
using engine::Vec3;

namespace {

constexpr int kPlayerLayer = battle_layers::kLocalPlayer;
// An entry in the camera's own presets. Zoom switches to it and back without moving cam_index.
constexpr int kZoomPreset = 1;
constexpr float kStillHorse = 0.5f;  // m/s below which a horse can be mounted
// Metres. FindHorse and Vehicles use the same limit, so a horse that has just been found is not
// dropped at once for distance.
constexpr float kHorseReach = 1.5f;

// A missing body counts as standing still, so a horse without one passes the speed test in
// Mountable.
float BodySpeed(const engine::Handle<engine::Rigidbody>& rb) {
    const engine::Rigidbody* r = rb.get();
    return r ? r->speed() : 0.0f;
}

bool Mountable(const sc_horse& h) {
    return !h.script_man && !h.death && BodySpeed(h.rigid_body) < kStillHorse;
}

// The find_point test matters beyond the rule itself: FindSiege follows that handle without a
// further check once this has returned true.
bool Manable(const sc_siege& s) {
    return s.health > 0 && !s.full && s.find_point;
}

}  // namespace

// ---- rules ---------------------------------------------------------------------------------

void sc_player::ShowObject(engine::GameObject* o, bool show) {
    // Takes null, and touches the object only when its state differs, so it can be called every
    // frame.
    if (o && o->active_self() != show) {
        o->set_active(show);
    }
}

// Turns a flat direction into a number of quarter turns by its heading. The result runs from 0 to
// 4, not 3: a heading of 350 gives 3.89 and rounds to 4, while 10 gives 0, so the same quarter has
// two numbers and tables indexed by it need five entries.
int sc_player::DirectionIndex(Vec3 direction) {
    if (engine::magnitude(direction) <= 0) {
        return 0;
    }
    float h = engine::to_euler(engine::look_rotation(direction)).y;
    h = std::fmod(h, 360.0f);
    // fmod keeps the sign, so a heading of -90 arrives here negative and becomes 270, which is
    // index 3.
    if (h < 0) {
        h += 360;
    }
    // Round half to even, as the swing table expects: 45 gives 0, 135 gives 2.
    return std::clamp(static_cast<int>(std::nearbyint(h / 90.0f)), 0, 4);
}

// A maximum of zero or less gives an empty bar instead of a division by zero.
float sc_player::Ratio(float current, float max) {
    return max > 0 ? current / max : 0.0f;
}

// ---- binding -------------------------------------------------------------------------------

sc_input* sc_player::Hud() const {
    return script_input.get();
}

// Without a camera the answer is no, and the mouse and keyboard scheme applies.
bool sc_player::Mobile() const {
    const sc_camera2* c = script_camera.get();
    return c && c->mobile;
}

void sc_player::on_start() {
    if (engine::GameObject* l = engine().find("Language").get()) {
        language = engine::handle_of(l->get_component<sc_language>());
    }
    // Either handle may be set beforehand: the rig leads to its camera script, or the script leads
    // to the object it sits on.
    if (engine::GameObject* rig = _camera.get()) {
        if (sc_camera2* c = rig->get_component<sc_camera2>()) {
            script_camera = engine::handle_of(c);
        }
    } else if (sc_camera2* c = script_camera.get()) {
        _camera = engine::handle_of(&c->object());
    }
    if (sc_game* g = get_component<sc_game>()) {
        script_game = engine::handle_of(g);
    }
    // The same setting that AimButton writes as 0 or 1. Any other value is logged and read as off.
    const int aim = engine().settings().get_int("aim", 0);
    if (aim != 0 && aim != 1) {
        engine::log("sc_player: the setting \"aim\" is " + std::to_string(aim) + "; the lock stays off");
    }
    find_enemy = aim == 1;
    sc_input* hud = Hud();
    if (hud && !joystick) {
        joystick = hud->joystick;
    }
    if (gui_convas_button* b = hud ? hud->ui_but_aim.get() : nullptr) {
        b->pressing = find_enemy;
    }
    if (const sc_fight* f = script_fight.get()) {
        if (gui_convas_button* b = hud ? hud->ui_but_squad.get() : nullptr;
            b && ((f->castle && f->tactic_team == 0) || f->near_battle)) {
            // The squad button is switched off for a castle battle fought as tactic team 0, and
            // for any near battle.
            b->Enabled(false);
        }
        if (f->water_fight) {
            ShowObject(squad_man_menu.get(), false);
        }
    }
    if (!target_plane_ob.empty() && !target_plane) {
        if (engine::GameObject* made = engine().instantiate(target_plane_ob)) {
            // Hidden from the start; only the handle to its sc_enemy_point is kept.
            made->set_active(false);
            target_plane = engine::handle_of(made->get_component<sc_enemy_point>());
        }
    }
}

void sc_player::on_destroy() {
    // Ends the delayed calls on this component, among them the FindEnemy search that SetPlayer
    // starts.
    cancel_invoke();
}

// Binds the controls to a soldier. Null only clears the handle and leaves camera and screen as
// they are; ResetPlayer also drops the enemy and the camera's target.
void sc_player::SetPlayer(sc_man* man) {
    script_man = engine::handle_of(man);
    if (!man) {
        return;
    }
    man->object().set_layer(kPlayerLayer);
    // The last soldier may have been riding, so the camera, the joystick and the horse panel go
    // back to their state on foot.
    SetHorse(false);
    if (sc_camera2* c = script_camera.get()) {
        c->SetTarget(&man->object());
    }
    if (sc_input* hud = Hud()) {
        ShowObject(hud->input_spectator.get(), false);
        // A push left over from before would otherwise be read by Movement and send the new
        // soldier walking.
        if (in_joystick* j = hud->joystick.get()) {
            j->direction = {0, 0};
        }
    }
    // One chain of searches however often a soldier is bound.
    Functions::Invoke(*this, "FindEnemy", 1.0f);
}

void sc_player::ResetPlayer() {
    // With no soldier bound, on_update goes to Spectator from the next frame.
    script_man = {};
    script_man_enemy = {};
    if (sc_camera2* c = script_camera.get()) {
        c->SetTargetNull();
    }
}

void sc_player::SetHorse(bool riding) {
    sc_camera2* c = script_camera.get();
    if (c) {
        c->look_target = riding;
    }
    if (in_joystick* j = joystick.get()) {
        j->min_magnitude = riding ? 0.1f : 0.6f;
    }
    if (!riding && c) {
        // The rider's free look folds back into the rig.
        if (engine::GameObject* rig = _camera.get()) {
            const Vec3 e = rig->transform().local_euler_angles();
            rig->transform().set_local_euler_angles({e.x, e.y + c->lt_angle, e.z});
        }
        // Cleared only after it has been added to the rig: a rig at 80 with a free look of 30
        // becomes 110, and keeping the 30 would turn the view a second time.
        c->lt_angle = 0;
    }
    if (sc_input* hud = Hud()) {
        ShowObject(hud->input_horse.get(), riding);
    }
}

void sc_player::NextCamera() {
    if (cameras.empty()) {
        return;
    }
    // cam_index is a position in cameras, whose entries are the preset numbers. With three
    // entries, position 2 is followed by 0.
    cam_index = cam_index + 1 >= static_cast<int>(cameras.size()) ? 0 : cam_index + 1;
    if (sc_camera2* c = script_camera.get()) {
        c->NextCamera(cameras[static_cast<std::size_t>(cam_index)], c->target.get());
    }
}

// Opens the weapon wheel with the soldier's list and the armed weapon marked. The attack area is
// off while the wheel is up, so a touch meant for the wheel does not swing; SelectWeapon turns it
// on again.
void sc_player::OpenSelectWeapon() {
    engine::log("OpenSelectWeapon");
    sc_man* m = script_man.get();
    sc_input* hud = Hud();
    if (!m || m->death || !hud) {
        return;
    }
    if (gui_attack_area* a = hud->attack_area.get()) {
        a->set_enabled(false);
    }
    if (engine::Image* icon = hud->select_weap_icon.get()) {
        ShowObject(icon->object().parent(), false);
    }
    if (gui_weapon_new* wheel = hud->list_weapon.get()) {
        wheel->set_enabled(true);
        wheel->weapon = m->weapon;
        wheel->select_num = m->weapon_index;
    }
}

void sc_player::SelectWeapon() {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    // The screen is restored before the soldier is looked at, so one who died with the wheel open
    // does not leave the attack area switched off.
    if (gui_attack_area* a = hud->attack_area.get()) {
        a->set_enabled(true);
    }
    if (engine::Image* icon = hud->select_weap_icon.get()) {
        ShowObject(icon->object().parent(), true);
    }
    gui_weapon_new* wheel = hud->list_weapon.get();
    if (wheel) {
        wheel->set_enabled(false);
    }
    sc_man* m = script_man.get();
    if (m && !m->death && wheel) {
        // select_num is a position in the soldier's list, and WeaponSelect checks its range and
        // may still refuse the change.
        m->WeaponSelect(wheel->select_num, true, false);
    }
}

void sc_player::HideBlock() {
    const sc_man* m = script_man.get();
    sc_input* hud = Hud();
    gui_button_fire* b = hud ? hud->but_defence.get() : nullptr;
    if (m && b) {
        // The block button follows the attack kind of the armed weapon, so this has to run after a
        // weapon change.
        const bool melee = m->current_weapon.kick_type.type == EnumWeaponType::sword;
        if (b->enabled() != melee) {
            b->set_enabled(melee);
        }
    }
}

// ---- the frame -----------------------------------------------------------------------------

void sc_player::on_update() {
    // A pause stops everything below, the cursor key included.
    const sc_game* g = script_game.get();
    if (g && g->pause) {
        return;
    }
    // Asked once a frame: the switch, and no online room.
    developer_ = engine::developer_aids(engine());
    // These three steps run with or without a living soldier; everything after the Spectator check
    // needs one.
    CursorStep();
    ModeMarkers();
    SquadButton();
    sc_man* m = script_man.get();
    if (!m || !m->enabled() || m->death) {
        Spectator();
        return;
    }
    Indicators(*m);
    RunStamina(*m);
    DefenceAndHelp(*m);
    TargetMarker(*m);
    // Comes before AttackInput, so a swing started in this frame uses the direction read in this
    // frame.
    AttackDirection(*m);
    FightStance(*m);
    // Set before Movement, which passes its opposite to Run. Movement in turn fills
    // temp_direction, which Vehicles uses further down to steer an engine.
    temp_vehicle = m->script_horse || m->script_siege;
    Movement(*m);
    AttackInput(*m);
    CameraKeys();
    WeaponButtons();
    BattleCries(*m);
    AimButton();
    Zoom();
    RunButton(*m);
    Vehicles(*m);
    AimPoint(*m);
    AimAssist(*m);
}

void sc_player::CursorStep() {
    engine::Input& in = engine().service<engine::Input>();
    if (in.key_released(Key::L)) {
        cursor_lock = !cursor_lock;
    }
    // Only a change of wish touches the lock, so it neither flips every frame nor
    // fights a window that holds the pointer for its own reasons.
    if (cursor_applied_ != static_cast<int>(cursor_lock)) {
        // Remembers the last wish handed to the window, which is what the comparison above checks.
        cursor_applied_ = static_cast<int>(cursor_lock);
        in.set_cursor_lock(cursor_lock ? engine::CursorLock::Locked : engine::CursorLock::None);
    }
}

void sc_player::SquadButton() {
    sc_input* hud = Hud();
    gui_convas_button* b = hud ? hud->ui_but_squad.get() : nullptr;
    if (!b || !b->down_pressed) {
        return;
    }
    // The reader clears the flag, so one press opens the menu once. The other buttons here are
    // handled the same way.
    b->down_pressed = false;
    b->Enabled(false);
    ShowObject(squad_menu.get(), true);
    ShowObject(&hud->object(), false);
    if (engine::GameObject* menu = squad_menu.get()) {
        // The tactical map opens itself; an older button menu has nothing to open.
        engine::Value on{true};
        menu->send_message("Activate", {&on, 1});
    }
}

// Decides whether this frame trains riding or running, and pays out experience for every five
// seconds of it.
void sc_player::RunStamina(sc_man& m) {
    EnumSkill trained = EnumSkill::Нет;
    if (const sc_horse* h = m.script_horse.get()) {
        if (engine::magnitude(h->velocity) > 1) {
            trained = EnumSkill::ВерховаяЕзда;
        }
    } else {
        m.UpdateRunStamina();
        const sc_game* g = script_game.get();
        const std::vector<float>* f = g ? &g->settings.speed_factor : nullptr;
        // The walking share of full speed, or half when the settings have no second entry.
        const float walk = f && f->size() > 1 ? (*f)[1] : 0.5f;
        // Running must clearly beat a walk: with speed_max 4 and a factor of 0.5 the limit is 4 *
        // 0.5 * 1.5 = 3. Being in the run state is not enough while standing or starting.
        if (engine::magnitude(m.velocity) > m.speed_max * walk * 1.5f && m.speed_condition == sc_man::EnumSpeed::run) {
            m.SetRunStamina(0);
            trained = EnumSkill::Атлетика;
        }
    }
    if (trained == EnumSkill::Нет) {
        return;
    }
    sc_game* g = script_game.get();
    // Time is added only in frames that train, and the timer is not cleared in between, so three
    // runs of two seconds earn one award. Riding and running share it, and the award goes to
    // whichever is under way when it fills.
    run_timer += g ? g->DeltaTime : engine().time().delta_time;
    if (run_timer >= 5) {
        run_timer = 0;
        if (g) {
            g->AddSkillExperience(m.unit, trained, engine().random().range(5, 10));
        }
    }
}

// Reads the pointing gesture, holds it for a moment after it fades, and turns it into the
// soldier's swing direction or, with the shield up, his block direction.
void sc_player::AttackDirection(sc_man& m) {
    sc_input* hud = Hud();
    sc_camera2* c = script_camera.get();
    const bool mobile = Mobile();
    engine::Vec2 d{0, 0};
    if (mobile && hud) {
        const gui_attack_area* area = hud->attack_area.get();
        // The control in use decides: the block button while blocking, then the attack area if it
        // can be seen, then the fire button.
        if (m.shielding && hud->but_defence) {
            d = hud->but_defence->kick_direction;
        } else if (area && area->object().active_in_hierarchy()) {
            d = area->kick_direction;
        } else if (hud->but_fire) {
            d = hud->but_fire->kick_direction;
        }
        attack_direction = {-d.x, 0, -d.y};
    } else if (c) {
        attack_direction = {-c->view.x, 0, c->view.y};
    } else {
        attack_direction = {0, 0, 0};
    }
    engine::Image* cross = hud ? hud->cross_dir.get() : nullptr;
    // A clear gesture refills half a second of memory. A weaker one lets that time run down,
    // though above 0.2 it can still change the direction until the time is gone.
    if (engine::magnitude(attack_direction) > 0.5f) {
        timer_attack_direction = 0.5f;
    } else {
        timer_attack_direction -= engine().time().delta_time;
        if (timer_attack_direction <= 0) {
            if (mobile) {
                m.direction_defend = {0, 0};
            }
            // 1 stands for no chosen direction; the aimed swings start at 2.
            m.attack_direction = 1;
            if (m.kick_index == 0 && cross) {
                ShowObject(&cross->object(), false);
            }
            return;
        }
    }
    // A swing under way keeps the direction it began with.
    if (m.kick_index != 0 || engine::magnitude(attack_direction) <= 0.2f) {
        return;
    }
    const int n = DirectionIndex(attack_direction);
    if (m.shielding) {
        const sc_game* g = script_game.get();
        if (g && n < static_cast<int>(g->defence_direction.size())) {
            m.direction_defend = g->defence_direction[static_cast<std::size_t>(n)];
        } else {
            engine::log_once("sc_player: the controller's defence_direction has fewer than five entries");
        }
    } else {
        // Shifted past the undirected 1, so indices 0 to 4 become 2 to 6.
        m.attack_direction = n + 2;
    }
    if (cross) {
        // Index 4 turns the mark by 360 degrees, the same picture as index 0.
        cross->transform().set_local_euler_angles({0, 0, 90.0f * static_cast<float>(n)});
        ShowObject(&cross->object(), true);
    }
}

void sc_player::FightStance(sc_man& m) {
    const sc_camera2* c = script_camera.get();
    if (!m.fight || !c) {
        return;
    }
    // Only a soldier on foot is turned to the view; on a horse the body keeps its heading and only
    // RotateVer follows the camera.
    if (!m.script_horse) {
        m.RotateTo(ViewHeading(), 2);
    }
    m.RotateVer(c->rotate_y, c->lt_angle);
}

void sc_player::Movement(sc_man& m) {
    const engine::Input& in = engine().service<engine::Input>();
    auto sign = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    // Keys count as fully pressed or not at all, whatever in-between value the axis has. The
    // joystick below replaces them and keeps its partial strength.
    temp_direction = {sign(in.axis("Horizontal")), 0, sign(in.axis("Vertical"))};
    if (const in_joystick* j = joystick.get(); j && glm::length(j->direction) > 0) {
        temp_direction = {j->direction.x, 0, -j->direction.y};
    }
    // With no input Run is not called, but temp_direction has still been set to zero, which lets a
    // manned engine's throttle and steering fall back.
    if (engine::magnitude(temp_direction) > 0) {
        const Vec3 world = m.transform().transform_direction(temp_direction);
        m.Run(world, temp_direction, ViewHeading(), !temp_vehicle);
    }
}

// Strikes, blocks and changes weapons. The touch scheme ends at its own return, so the mouse, the
// wheel and the developer keys belong to the other scheme only.
void sc_player::AttackInput(sc_man& m) {
    sc_input* hud = Hud();
    const bool can_block = m.current_weapon.kick_type.defence || m.have_shield;
    // Chooses how blocking is worked. With a shield, or on a horse with a weapon whose first value
    // is set, each press flips the block; otherwise it lasts as long as the button is held.
    const bool toggle =
        m.have_shield || (m.script_horse && !m.current_weapon.info.value.empty() && m.current_weapon.info.value[0]);
    const gui_attack_area* area = hud ? hud->attack_area.get() : nullptr;
    const gui_button_fire* fire = hud ? hud->but_fire.get() : nullptr;
    const bool on_screen = (area && area->pressed) || (fire && fire->pressed);
    if (Mobile()) {
        // At an engine the same controls fire it from Vehicles, so the soldier himself must not
        // swing.
        if (on_screen && !m.script_siege) {
            m.Kick(0);
            m.Fight();
        }
        const gui_button_fire* def = hud ? hud->but_defence.get() : nullptr;
        if (can_block && def) {
            if (toggle) {
                if (def->down_pressed) {
                    m.Shield(false, true);
                }
            } else if (def->pressed && !m.shielding) {
                m.Shield(true, false);
            } else if (!def->pressed && m.shielding) {
                m.Shield(false, false);
            }
        }
        return;
    }
    const engine::Input& in = engine().service<engine::Input>();
    // The on-screen controls strike here too, as they fire an engine in either scheme.
    if ((in.mouse_held(engine::kMouseLeft) || on_screen) && !m.script_siege) {
        m.Kick(0);
        m.Fight();
    }
    // Enters the fighting stance without Kick, so a bow can be aimed before it is shot.
    if (in.mouse_held(engine::kMouseRight) && m.current_weapon.kick_type.type == EnumWeaponType::bow) {
        m.Fight();
    }
    if (can_block) {
        if (toggle) {
            if (in.mouse_pressed(engine::kMouseRight)) {
                m.Shield(false, true);
            }
        } else if (in.mouse_held(engine::kMouseRight) && !m.shielding) {
            m.Shield(true, false);
        } else if (!in.mouse_held(engine::kMouseRight) && m.shielding) {
            m.Shield(false, false);
        }
    }
    const float wheel = in.axis("Mouse ScrollWheel");
    if (wheel > 0) {
        // NextWeapon may refuse, for example during a swing. HideBlock reads the weapon actually
        // armed, so the button stays right either way.
        m.NextWeapon(true);
        HideBlock();
    } else if (wheel < 0) {
        m.NextWeapon(false);
        HideBlock();
    }
    // Everything below is a developer aid, and the switch was read at the start of this frame.
    if (!developer_) {
        return;
    }
    if (in.key_released(Key::E)) {
        if (sc_player_info* seat = m.player_info.get()) {
            seat->AddExperience(100, false);
        } else {
            AddExperience(99999);
        }
    }
    if (in.key_released(Key::K)) {
        m.Hit(400, m.transform().position() + Vec3(0, 2, 0), 5, &m, {0, 0}, true);
    }
    if (in.key_released(Key::B)) {
        m.Shield(false, true);
    }
    if (in.key_released(Key::H)) {
        m.health = m.health_max = 10000;
    }
    if (sc_fight* f = script_fight.get()) {
        if (in.key_released(Key::Y)) {
            f->Damage0();
        }
        if (in.key_released(Key::U)) {
            f->Damage1();
        }
    }
}

void sc_player::CameraKeys() {
    const engine::Input& in = engine().service<engine::Input>();
    sc_input* hud = Hud();
    gui_convas_button* b = hud ? hud->ui_but_camera.get() : nullptr;
    if (in.key_released(Key::V) || (b && b->down_pressed)) {
        if (b) {
            b->down_pressed = false;
        }
        NextCamera();
    }
    if (in.key_released(Key::M)) {
        if (sc_camera2* c = script_camera.get()) {
            // Mobile() reads this flag, so the key changes the whole control scheme and not just
            // the camera.
            c->mobile = !c->mobile;
        }
    }
}

void sc_player::WeaponButtons() {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    if (gui_convas_button* b = hud->ui_but_sel_weap.get(); b && b->down_pressed) {
        b->down_pressed = false;
        OpenSelectWeapon();
    }
    // The wheel only reports that a choice was made; the change itself happens here, inside the
    // soldier's own frame.
    if (gui_weapon_new* wheel = hud->list_weapon.get(); wheel && wheel->selected) {
        wheel->selected = false;
        SelectWeapon();
    }
}

void sc_player::BattleCries(sc_man& m) {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    if (gui_convas_button* b = hud->ui_but_voice.get(); b && b->down_pressed) {
        b->down_pressed = false;
        ShowObject(hud->input_voice.get(), true);
    }
    // Reads a press and clears it in one go, so a cry is not repeated in the next frame.
    auto pressed = [](const engine::Handle<gui_button2>& h) {
        gui_button2* b = h.get();
        if (!b || !b->down_pressed) {
            return false;
        }
        b->down_pressed = false;
        return true;
    };
    // This button only closes the panel; each of the others gives its cry first. They are tested
    // one after another without else, so no press is left waiting for a later frame.
    bool close = pressed(hud->but_v_b);
    if (pressed(hud->but_v_a)) {
        m.Action(sc_man::EnumAction::command_attack);
        close = true;
    }
    if (pressed(hud->but_v_ae)) {
        m.VoiceAttackEnemey();
        close = true;
    }
    if (pressed(hud->but_v_c)) {
        m.Action(sc_man::EnumAction::cheer);
        close = true;
    }
    if (pressed(hud->but_v_l)) {
        m.Action(sc_man::EnumAction::laugh);
        close = true;
    }
    if (close) {
        ShowObject(hud->input_voice.get(), false);
    }
}

void sc_player::AimButton() {
    sc_input* hud = Hud();
    gui_convas_button* b = hud ? hud->ui_but_aim.get() : nullptr;
    if (!b || !b->down_pressed) {
        return;
    }
    b->down_pressed = false;
    find_enemy = !find_enemy;
    // Stored at once, so on_start finds the choice next time.
    engine().settings().set_int("aim", find_enemy ? 1 : 0);
    b->pressing = find_enemy;
}

// Zooms while the key or button is held. The preset is compared first, so holding does not restart
// the switch, and letting go returns to the view cam_index still points at.
void sc_player::Zoom() {
    sc_camera2* c = script_camera.get();
    if (!c) {
        return;
    }
    const engine::Input& in = engine().service<engine::Input>();
    sc_input* hud = Hud();
    const gui_convas_button* b = hud ? hud->ui_but_zoom.get() : nullptr;
    if (in.key_held(Key::LeftShift) || (b && b->pressed)) {
        if (c->index != kZoomPreset) {
            c->NextCamera(kZoomPreset, c->target.get());
        }
    } else if (c->index == kZoomPreset && !cameras.empty()) {
        const int at = std::clamp(cam_index, 0, static_cast<int>(cameras.size()) - 1);
        c->NextCamera(cameras[static_cast<std::size_t>(at)], c->target.get());
    }
}

void sc_player::RunButton(sc_man& m) {
    const engine::Input& in = engine().service<engine::Input>();
    sc_input* hud = Hud();
    gui_convas_button* b = hud ? hud->ui_but_run.get() : nullptr;
    if (in.key_released(Key::LeftControl) || (b && b->down_pressed)) {
        if (b) {
            b->down_pressed = false;
        }
        m.SpeedCondition(m.speed_condition == sc_man::EnumSpeed::run ? sc_man::EnumSpeed::walk
                                                                     : sc_man::EnumSpeed::run);
    }
    // Refreshed every frame, so the button is also right when something else changed the soldier's
    // pace.
    if (b) {
        b->pressing = m.speed_condition == sc_man::EnumSpeed::run;
    }
}

// ---- horses and engines --------------------------------------------------------------------

bool sc_player::UsePressed() const {
    const sc_input* hud = Hud();
    const gui_convas_button* b = hud ? hud->ui_but_dismount.get() : nullptr;
    return (b && b->down_pressed) || engine().service<engine::Input>().key_released(Key::F);
}

void sc_player::ShowUse(bool show, const engine::Handle<engine::SpriteAsset>* icon) {
    sc_input* hud = Hud();
    gui_convas_button* b = hud ? hud->ui_but_dismount.get() : nullptr;
    if (!b) {
        return;
    }
    // The picture is set only as the button goes from hidden to shown. A null icon keeps the last
    // one, which is what the calls for riding and for a manned engine rely on.
    if (show && !b->object().active_self() && icon) {
        if (engine::Image* image = b->get_component<engine::Image>(); image && !SpriteOf(*icon).empty()) {
            image->sprite = SpriteOf(*icon);
        }
    }
    ShowObject(&b->object(), show);
    // A press left on a hidden button would count as a use the moment it came back beside a horse.
    if (!show) {
        b->down_pressed = false;
    }
}

// Returns to the chosen view after an engine's camera. While the camera already follows a man it
// does nothing, so it can run every frame.
void sc_player::CameraOnMan(sc_man& m) {
    sc_camera2* c = script_camera.get();
    if (!c || cameras.empty() || c->camera_type.target_type == sc_camera2::EnumCameraTargetType::man) {
        return;
    }
    const int at = std::clamp(cam_index, 0, static_cast<int>(cameras.size()) - 1);
    c->NextCamera(cameras[static_cast<std::size_t>(at)], &m.object());
}

void sc_player::Vehicles(sc_man& m) {
    // Read first, because ShowUse below may hide the button and clear the press.
    const bool pressed = UsePressed();
    sc_input* hud = Hud();
    // The cases are tried in a fixed order and each one returns: riding, a horse in reach, manning
    // an engine, an engine in reach, nothing. A horse in reach thus wins over an engine in reach.
    if (sc_horse* h = m.script_horse.get()) {
        Crosses(m);
        // The button hides while the horse moves at half a metre a second or faster.
        ShowUse(BodySpeed(h->rigid_body) < kStillHorse, nullptr);
        if (pressed) {
            m.Dismounting();
        }
        return;
    }
    Crosses(m);
    auto icon = [&](int i) -> const engine::Handle<engine::SpriteAsset>* {
        if (i < 0 || i >= static_cast<int>(texture_use.size())) {
            engine::log_once("sc_player: no use icon " + std::to_string(i) + " of " +
                             std::to_string(texture_use.size()));
            return nullptr;
        }
        return &texture_use[static_cast<std::size_t>(i)];
    };
    if (sc_horse* h = script_near_horse.get()) {
        temp_distance = engine::distance(m.transform().position(), h->transform().position());
        // Checked again each frame: the horse may have walked off, died or been taken since
        // FindHorse saw it, and then it is forgotten.
        if (temp_distance < kHorseReach && Mountable(*h)) {
            ShowUse(true, icon(0));
            if (pressed) {
                m.Mounting(h);
                m.FightFalse();
            }
        } else {
            script_near_horse = {};
        }
        return;
    }
    if (sc_siege* s = m.script_siege.get()) {
        // Only the soldier at the controlling place steers and fires; others at the engine just
        // get the button to leave it.
        if (s->controlled && m.siege_place == s->controll_place) {
            s->throttle = temp_direction.z;
            s->steer = temp_direction.x;
            const gui_attack_area* area = hud ? hud->attack_area.get() : nullptr;
            const gui_button_fire* fire = hud ? hud->but_fire.get() : nullptr;
            // The attack area fires on the press, while the fire button counts for as long as it
            // is held. The mouse is read only outside the touch scheme.
            const bool shot = (area && area->down_pressed) || (fire && fire->pressed) ||
                              (!Mobile() && engine().service<engine::Input>().mouse_pressed(engine::kMouseLeft));
            if (shot) {
                s->Fire();
            }
            sc_camera2* c = script_camera.get();
            // The camera moves over once; after that its type already matches.
            if (c && c->camera_type.target_type != sc_camera2::EnumCameraTargetType::siege) {
                c->NextCamera(s->camera_index, s->camera_point.get());
            }
        }
        ShowUse(true, nullptr);
        if (pressed) {
            m.UnuseSiege();
        }
        return;
    }
    if (sc_siege* s = script_near_siege.get()) {
        const engine::GameObject* fp = s->find_point.get();
        // An engine without a point gets a distance no radius reaches, and is forgotten below.
        temp_distance = fp ? engine::distance(m.transform().position(), fp->transform().position()) : 1e9f;
        if (fp && temp_distance < s->find_radius && Manable(*s)) {
            // Icon 0 belongs to the horse, so engines start one later: type 2 shows icon 3.
            ShowUse(true, icon(static_cast<int>(s->type) + 1));
            if (pressed) {
                m.UseSiege(s);
                script_near_siege = {};
            }
        } else {
            script_near_siege = {};
        }
        return;
    }
    ShowUse(false, nullptr);
    CameraOnMan(m);
    timer_find += engine().time().delta_time;
    // Both lists are searched once a second, not every frame, so the button can take up to that
    // long to appear.
    if (timer_find >= 1) {
        timer_find = 0;
        FindHorse();
        FindSiege();
    }
}

void sc_player::FindHorse() {
    const sc_man* m = script_man.get();
    const sc_game* g = script_game.get();
    if (!m || !g || g->horse.empty()) {
        return;
    }
    const Vec3 at = m->transform().position();
    // Takes the first horse in list order that is free and in reach, which need not be the
    // nearest.
    for (const engine::Handle<sc_horse>& handle : g->horse) {
        const sc_horse* h = handle.get();
        if (h && Mountable(*h) && engine::distance(at, h->transform().position()) < kHorseReach) {
            script_near_horse = handle;
            return;
        }
    }
}

void sc_player::FindSiege() {
    const sc_man* m = script_man.get();
    const sc_game* g = script_game.get();
    if (!m || !g || g->siege.empty()) {
        return;
    }
    const Vec3 at = m->transform().position();
    for (const engine::Handle<sc_siege>& handle : g->siege) {
        const sc_siege* s = handle.get();
        // The order of the tests matters: Manable proves there is a find_point before the distance
        // is measured from it. The reach is each engine's own.
        if (s && Manable(*s) && engine::distance(at, s->find_point->transform().position()) < s->find_radius) {
            script_near_siege = handle;
            return;
        }
    }
}
