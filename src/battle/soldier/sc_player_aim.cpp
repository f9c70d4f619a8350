// The aiming half of the player's control: the target lock, the point under the
// screen centre, the assist that turns the camera onto the target, the ground
// marker, the target's health bar, the soldier's death and the spectator view.
#include <algorithm>
#include <cmath>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_attack_area.h"

using engine::Vec3;

namespace {

constexpr float kMeleeCone = 30;  // lock cone of a melee weapon, degrees either side
constexpr float kBowCone = 20;
// Tighter than the bow's lock cone: FindEnemy may lock a target 15 degrees off the view, but
// AimAssist lets go of one that is 10 degrees or more off.
constexpr float kBowAssistCone = 10;
constexpr float kMeleeRange = 10;

bool IsBow(const sc_man& m) {
    return m.current_weapon.kick_type.type == EnumWeaponType::bow;
}

// World heading in degrees from one point to the other. Coincident points give 0, since a zero
// vector has no direction to turn into a rotation.
float Heading(Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    return engine::magnitude(d) > 0 ? engine::to_euler(engine::look_rotation(d)).y : 0.0f;
}

// End point for sight lines: the spine bone when the soldier has one, otherwise 1.3 above its
// origin, so the line does not run along the ground.
Vec3 Chest(const sc_man& m) {
    const engine::GameObject* s = m.spine_2.get();
    return s ? s->transform().position() : m.transform().position() + Vec3(0, 1.3f, 0);
}

}  // namespace

engine::Sprite sc_player::SpriteOf(const engine::Handle<engine::SpriteAsset>& h) {
    const engine::SpriteAsset* s = h.get();
    const engine::TextureAsset* t = s ? s->texture.get() : nullptr;
    return t ? engine::Sprite{t->texture(), s->rect, s->pivot} : engine::Sprite{};
}

// The drop grows with the square of the distance, and 1.5 is always added to lift the aim off the
// target's feet. At distance 87 on level ground it is 8.7 + 1.5 = 10.2. A target 41 higher scales
// the drop by 1.1, giving 11.07; one 45 lower divides it by 1.1, giving about 9.41. Height
// differences from -5 to 15 change nothing.
float sc_player::BowLift(float distance, float dy) {
    float drop = distance * distance / 870;
    if (dy > 15) {
        drop *= std::abs(dy) / 410 + 1;
    } else if (dy < -5) {
        drop /= std::abs(dy) / 450 + 1;
    }
    return drop + 1.5f;
}

// Mounted, the view turns apart from the rig, so the heading comes from camera_child; on foot, or
// without that object, it comes from the rig. FindEnemy and AimAssist both measure their cones
// from this value, so they agree on where the player looks.
float sc_player::ViewHeading() const {
    const sc_man* m = script_man.get();
    const engine::GameObject* view = m && m->script_horse && camera_child ? camera_child.get() : _camera.get();
    return view ? view->transform().euler_angles().y : 0.0f;
}

bool sc_player::InSight(sc_man& from, sc_man& to) const {
    const sc_game* g = script_game.get();
    engine::QueryOptions q;
    q.mask = static_cast<engine::LayerMask>(g ? g->layer_mask_kick : 0);
    q.exclude_tree = &from.object();
    // The soldier's own tree is left out, or the line, which starts inside its body, could stop at
    // once on its own colliders.
    const auto hit = engine().service<engine::PhysicsWorld>().linecast(Chest(from), Chest(to), q);
    // The line has to end on the target itself, so hitting nothing counts as not seen. A target
    // whose colliders are outside layer_mask_kick can therefore never be locked.
    if (!hit || !hit->root) {
        return false;
    }
    const engine::GameObject* root = hit->root.get();
    const sc_horse* horse = to.script_horse.get();
    // A rider may be shielded by the horse, so a hit on the target's mount also counts as seeing
    // the target.
    return root == &to.object().root() || (horse && root == &horse->object().root());
}

void sc_player::FindEnemy() {
    // Re-armed before any early return, so the search keeps running while there is no soldier, no
    // game or no wish for a lock.
    Functions::Invoke(*this, "FindEnemy", 0.5f);
    sc_man* m = script_man.get();
    const sc_game* g = script_game.get();
    if (!m || !find_enemy || !g) {
        return;
    }
    const bool bow = IsBow(*m);
    // A bow's reach grows with skill: a weapon distance of 1 and a skill of 50 give 100, and no
    // skill still gives 50. Other weapons use the fixed melee range.
    float range = bow ? m->current_weapon.kick_type.distance * static_cast<float>(m->weapon_skill + 50) : kMeleeRange;
    const Vec3 own = m->transform().position();
    const float view = ViewHeading();
    auto off = [&](const sc_man& e) {
        return std::abs(Functions::AngleSingle180(Heading(own, e.transform().position()) - view));
    };
    // A fallen target is let go at once, whatever range and cone say.
    if (sc_man* e = script_man_enemy.get(); e && !e->death) {
        // A target that still passes all three tests is kept even if another enemy is now nearer,
        // which stops the lock from jumping between enemies. Enemy() is not called again for it.
        if (engine::distance(own, e->transform().position()) < range && off(*e) < (bow ? kBowCone : kMeleeCone) &&
            InSight(*m, *e)) {
            return;
        }
    }
    // Cleared before the team index is checked, so a soldier without a valid enemy team ends up
    // with no lock rather than an old one.
    script_man_enemy = {};
    if (m->team_enemy < 0 || m->team_enemy >= static_cast<int>(g->team.size())) {
        return;
    }
    float cone = kBowCone;
    sc_man* found = nullptr;
    for (const engine::Handle<sc_man>& h : g->team[static_cast<std::size_t>(m->team_enemy)].man) {
        sc_man* e = h.get();
        // The team is compared as well as the list, so a man listed there who shares the player's
        // team is not locked.
        if (!e || e == m || e->death || e->team == m->team) {
            continue;
        }
        // Range and cone first: the sight line is the costly test.
        const float d = engine::distance(own, e->transform().position());
        if (d >= range) {
            continue;
        }
        const float a = off(*e);
        // With a bow both limits shrink with each find, so a later enemy must be nearer and also
        // closer to the view's centre. After one at 50 and 5 degrees, another at 30 and 8 degrees
        // is passed over. In melee the cone stays at 30 degrees and the nearest visible enemy
        // wins.
        if (a >= (bow ? cone : kMeleeCone) || !InSight(*m, *e)) {
            continue;
        }
        found = e;
        range = d;
        cone = a;
    }
    if (found) {
        script_man_enemy = engine::handle_of(found);
        m->Enemy(found);
    }
}

// Casts from the main camera through the screen centre and stores the point for the soldier and
// for TargetMarker. While the rig is inactive the last point stays in force.
void sc_player::AimPoint(sc_man& m) {
    const engine::GameObject* rig = _camera.get();
    const engine::Camera* cam = engine::Camera::main(engine());
    if (!rig || !rig->active_in_hierarchy() || !cam) {
        return;
    }
    const Vec3 origin = cam->transform().position();
    const Vec3 forward = cam->transform().forward();
    engine::QueryOptions q;
    q.mask = static_cast<engine::LayerMask>(layer_mask_cross);
    const auto hit = engine().service<engine::PhysicsWorld>().raycast(origin, forward, 5000, q);
    // Open sky gives no hit, so a point 500 ahead stands in and the soldier still has a direction
    // to aim in.
    camera_ray_pos = hit ? hit->point : origin + forward * 500.0f;
    // AimAssist writes the same field for a bow with a locked target, so whichever of the two runs
    // later decides where the shot goes.
    m.target_position = camera_ray_pos;
}

// Turns the view a little towards the locked target on each call, and for a bow also sets the aim
// point with lift and lead. It acts only in a fight with the lock wanted, and drops the lock when
// the target dies or the player looks too far away from it.
void sc_player::AimAssist(sc_man& m) {
    sc_man* e = script_man_enemy.get();
    if (e && e->death) {
        script_man_enemy = {};
        return;
    }
    if (!e || !find_enemy || !m.fight) {
        return;
    }
    const bool bow = IsBow(m);
    const Vec3 target = e->transform().position();
    temp_position = m.transform().position();
    temp_velocity = {0, 0, 0};
    temp_height = 0;
    temp_angle = 20;
    temp_distance = engine::distance(temp_position, target);
    if (bow) {
        temp_height = BowLift(temp_distance, target.y - temp_position.y);
        // The distance was measured from the soldier, but the angles must start at the bow's aim
        // origin, so the start point is swapped only now.
        if (const engine::GameObject* c = camera_child.get()) {
            temp_position = c->transform().position();
        }
        // Lead for a moving target, growing with distance: at 60 the factor is 60 * 0.0166 =
        // 0.996, so a velocity of 3 moves the aim point about 2.99 ahead.
        temp_velocity = e->current_velocity * temp_distance * 0.0166f;
        m.target_position = target + temp_velocity + Vec3(0, temp_height, 0);
    }
    const Vec3 p = target + temp_velocity + Vec3(0, temp_height, 0);
    const Vec3 look = p - temp_position;
    temp_rotation = engine::magnitude(look) > 0 ? engine::to_euler(engine::look_rotation(look)) : Vec3(0);
    const float view = ViewHeading();
    temp_angle_diff = std::abs(Functions::AngleSingle180(view - temp_rotation.y));
    if (bow) {
        temp_angle = temp_rotation.x;
    }
    // Looking away is how the player breaks a lock: past the cone the target is released instead
    // of pulling the view back.
    if (temp_angle_diff >= (bow ? kBowAssistCone : kMeleeCone)) {
        script_man_enemy = {};
        return;
    }
    sc_camera2* c = script_camera.get();
    const float dt = engine().time().delta_time;
    // The camera script holds a rider's view as an offset from the soldier's heading, so the
    // target's heading is made relative first. Only the bow turns a mounted view; with other
    // weapons the rider keeps full control of it.
    if (m.script_horse) {
        if (bow && c) {
            c->lt_angle = engine::lerp_angle(
                c->lt_angle, Functions::AngleSingle180(temp_rotation.y - m.transform().euler_angles().y), dt * 5);
        }
    } else if (engine::GameObject* rig = _camera.get()) {
        const Vec3 r = rig->transform().euler_angles();
        // Only the heading is replaced, while pitch and roll stay the rig's own. The factor dt * 5
        // closes about a twelfth of the remaining gap per frame at 60 frames a second, so the turn
        // is eased.
        rig->transform().set_rotation(
            engine::slerp(rig->transform().rotation(), engine::euler(r.x, temp_rotation.y, r.z), dt * 5));
    }
    if (bow && c) {
        // In spite of its name, rotate_y receives a pitch here: temp_angle holds the x angle of
        // the look rotation, which includes the bow's lift.
        c->rotate_y = engine::lerp_angle(c->rotate_y, temp_angle, dt * 5);
    }
}

// One marker serves two uses, in this order: the landing point of an engine the player controls,
// then the locked enemy. With neither it is hidden.
void sc_player::TargetMarker(sc_man& m) {
    sc_enemy_point* marker = target_plane.get();
    if (!marker) {
        return;
    }
    engine::GameObject& o = marker->object();
    sc_siege* s = m.script_siege.get();
    engine::GameObject* tp = s ? s->target_point.get() : nullptr;
    // Only the man at the controlling place aims the engine; others in its crew fall through to
    // the enemy marker.
    if (tp && m.siege_place == s->controll_place) {
        if (s->type == sc_siege::EnumSiegeType::balista) {
            tp->transform().set_position(camera_ray_pos);  // last frame's aim point
            ShowObject(&o, false);
            return;
        }
        const sc_game* g = script_game.get();
        engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
        engine::QueryOptions q;
        q.mask = static_cast<engine::LayerMask>(g ? g->layer_mask_static_default : 0);
        temp_position = tp->transform().position();
        const engine::Camera* cam = engine::Camera::main(engine());
        const Vec3 se = s->transform().euler_angles();
        // Pitch comes from the camera but heading from the engine, so looking up or down sets the
        // range while the aim sideways follows the way the engine is turned.
        const Vec3 dir = Functions::Direction({cam ? cam->transform().euler_angles().x : 0.0f, se.y, se.z});
        const engine::GameObject* cp = s->camera_point.get();
        const Vec3 from = (cp ? cp->transform().position() : s->transform().position()) + Vec3(0, 3, 0);
        std::optional<engine::RaycastHit> used;
        if (auto hit = world.raycast(from, dir, s->range, q)) {
            // A hit closer than range_min is ignored, and the target point stays where it was. The
            // downward ray is not tried in that case, as it belongs to the other branch.
            if (engine::distance(hit->point, s->transform().position()) > s->range_min) {
                used = hit;
            }
        } else if (auto down = world.raycast(temp_position + Vec3(0, 50, 0), Vec3(0, -1, 0), 100, q)) {
            used = down;
        }
        if (used) {
            // look_rotation points the forward axis along the surface normal; a further quarter
            // turn about x brings the up axis there, so the marker lies flat on a slope.
            temp_rotation = engine::to_euler(engine::look_rotation(used->normal)) + Vec3(90, 0, 0);
            temp_position = used->point;
        }
        tp->transform().set_position(temp_position);
        o.transform().set_euler_angles(temp_rotation);
        o.transform().set_position(temp_position + Vec3(0, 0.2f, 0));
        o.transform().set_local_scale({3, 3, 3});
        if (!o.active_self()) {
            o.set_active(true);
            ShowObject(marker->arrow.get(), true);
        }
        return;
    }
    const sc_man* e = script_man_enemy.get();
    if (e && !e->death) {
        // For a rider the marker goes under the horse, because the man's own origin is up in the
        // saddle.
        const sc_horse* h = e->script_horse.get();
        const Vec3 at = h ? h->transform().position() : e->transform().position();
        o.transform().set_position(at + Vec3(0, 0.2f, 0));
        o.transform().set_local_scale({1, 1, 1});
        o.transform().set_euler_angles({0, 0, 0});
        if (!o.active_self()) {
            o.set_active(true);
            ShowObject(marker->arrow.get(), false);
        }
        return;
    }
    ShowObject(&o, false);
}

void sc_player::on_gui() {
    const sc_game* g = script_game.get();
    const sc_man* m = script_man.get();
    const sc_man* e = script_man_enemy.get();
    const engine::GameObject* rig = _camera.get();
    // The size test guards textures[1] and textures[2] below, and the health_max test guards the
    // division for the fill.
    if ((g && g->pause) || !m || !m->enabled() || !rig || !rig->active_in_hierarchy() || !e || e->health <= 0 ||
        e->health_max <= 0 || textures.size() < 3) {
        return;
    }
    const engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) {
        return;
    }
    const Vec3 s = cam->world_to_screen_point(e->transform().position() + Vec3(0, 2, 0));
    // A point behind the camera still projects to screen coordinates, so without this test the bar
    // would show while the player faces away.
    if (s.z <= 0) {
        return;
    }
    const engine::Rect r = TargetBarRect(s, engine::screen_width(), engine::screen_height());
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Color before = gui.color();
    gui.set_color(engine::Color::white());
    gui.draw_texture(r, textures[1]);
    gui.set_color(engine::Color::red());
    // Health is capped at its maximum so the fill cannot run past the background: 60 of 80 on a
    // bar 100 wide fills 75.
    const float fill = r.width / static_cast<float>(e->health_max) * static_cast<float>(std::min(e->health, e->health_max));
    gui.draw_texture({r.x, r.y, fill, r.height}, textures[2]);
    // The colour is state of the shared Gui, so it is put back to keep later drawing from coming
    // out red.
    gui.set_color(before);
}

// Screen y runs up and GUI y runs down, hence the flip. On 1920 x 1080 the bar is 3000 / 30 = 100
// wide and 20 high; for a point at (960, 700) it starts at x 910 and y 1080 - 700 - 20 = 360, so
// its lower edge rests on the point.
engine::Rect sc_player::TargetBarRect(Vec3 s, int width, int height) {
    const auto w = static_cast<float>((width + height) / 30);  // whole pixels, as the other bars
    const float h = w / 5;
    return {s.x - w / 2, static_cast<float>(height) - s.y - h, w, h};
}

void sc_player::PlayerDeath() {
    sc_man* m = script_man.get();
    if (sc_camera2* c = script_camera.get(); c && m) {
        c->NextCamera(0, &m->object());
    }
    sc_input* hud = Hud();
    sc_info* info = script_info.get();
    if (!info && script_game) {
        info = script_game->script_info.get();
    }
    if (engine::Image* img = hud ? hud->img_health.get() : nullptr; img && info && !info->sprite_bar.empty()) {
        img->sprite = SpriteOf(info->sprite_bar.back());
    }
    if (gui_attack_area* a = hud ? hud->attack_area.get() : nullptr) {
        a->Reset();
    }
    script_man_enemy = {};
    const engine::NetClient* net = engine().find_service<engine::NetClient>();
    // The master of a network room gets no ad; offline players and other members of a room do.
    if (!net || !net->in_room() || !net->is_master()) {
        // The call goes by the name registered in methods(), where "AdShow" stands for ShowAd, so
        // the two strings must change together.
        Functions::Invoke(*this, "AdShow", 3.0f);
    }
}

void sc_player::ShowAd() {
    if (engine::GameObject* o = adShow.get(); o && !o->send_message("Show")) {
        engine::log_once("sc_player: the ad object has no Show");
    }
}

void sc_player::Spectator() {
    sc_input* hud = Hud();
    sc_game* g = script_game.get();
    if (hud) {
        ShowObject(hud->input_man.get(), false);
    }
    if (!g || g->man.empty()) {
        if (hud) {
            ShowObject(hud->input_spectator.get(), false);
        }
        return;
    }
    if (hud) {
        ShowObject(hud->input_spectator.get(), true);
    }
    sc_camera2* c = script_camera.get();
    const sc_man* watched = c ? c->target_man.get() : nullptr;
    if (hud) {
        const bool profile = watched && !g->script_arena;
        ShowObject(hud->input_spec_profile.get(), profile);
        if (profile) {
            sc_info* info = script_info ? script_info.get() : g->script_info.get();
            const sc_player_info* seat = watched->player_info.get();
            if (engine::Text* name = hud->text_spec_name.get()) {
                // A soldier with a player's seat shows that player's name and avatar; one without
                // shows the name and picture of its unit.
                name->text = seat ? seat->profile_name : watched->unit.name_text;
                // A negative team takes the colour of team 0.
                const int t = std::max(0, watched->team);
                if (t < static_cast<int>(g->team_info.size())) {
                    name->color = g->team_info[static_cast<std::size_t>(t)].color;
                }
            }
            if (engine::Image* pic = hud->img_spec_avatar.get()) {
                if (seat) {
                    if (sc_info_simple* simple = g->script_info_simple.get();
                        simple && seat->avatar >= 0 && seat->avatar < static_cast<int>(simple->avatar.size())) {
                        ResourcesSprite rs = simple->avatar[static_cast<std::size_t>(seat->avatar)].sprite;
                        if (!rs.path.empty()) {
                            pic->sprite = SpriteOf(rs.LoadAsync());
                        }
                    }
                } else if (info && watched->unit.unit >= 0 && watched->unit.unit < static_cast<int>(info->unit.size())) {
                    pic->sprite = SpriteOf(info->unit[static_cast<std::size_t>(watched->unit.unit)].image.GetSprite());
                }
            }
            if (engine::Image* hp = hud->img_health_profile.get()) {
                hp->color = Functions::GetColorHealth(static_cast<float>(watched->health),
                                                      static_cast<float>(watched->health_max));
            }
            if (engine::RectTransform* bar = hud->bar_profile_health.get()) {
                const Vec3 sc = bar->transform().local_scale();
                const float want = Ratio(static_cast<float>(watched->health), static_cast<float>(watched->health_max));
                bar->transform().set_local_scale({engine::lerp(sc.x, want, engine().time().delta_time * 5), 1, 1});
            }
        }
    }
    // A target is picked here only while the camera has none, after more than five seconds of
    // waiting. An empty slot in the list also restarts the wait, so the next try comes five
    // seconds later.
    if (c && !c->target) {
        timer_next_target += engine().time().delta_time;
        if (timer_next_target > 5) {
            if (hud) {
                ShowObject(hud->input_spectator.get(), true);
            }
            cam_spec_index = watch_random_.range(0, static_cast<int>(g->man.size()));
            if (sc_man* next = g->man[static_cast<std::size_t>(cam_spec_index)].get()) {
                c->SetTarget(&next->object());
            }
            timer_next_target = 0;
        }
    }
}

void sc_player::NextCameraTarget() {
    sc_camera2* c = script_camera.get();
    const sc_game* g = script_game.get();
    // Stepping needs a target already set, so the buttons do nothing until the spectator view has
    // picked its first one.
    if (!c || !c->target || !g || g->man.empty()) {
        return;
    }
    const int n = static_cast<int>(g->man.size());
    // Wraps from the last man to the first. The index is stored even if that slot is empty; the
    // camera then stays put and the next press moves on.
    cam_spec_index = std::clamp(cam_spec_index + 1 >= n ? 0 : cam_spec_index + 1, 0, n - 1);
    if (sc_man* next = g->man[static_cast<std::size_t>(cam_spec_index)].get()) {
        c->SetTarget(&next->object());
    }
}

void sc_player::PrevCameraTarget() {
    sc_camera2* c = script_camera.get();
    const sc_game* g = script_game.get();
    if (!c || !c->target || !g || g->man.empty()) {
        return;
    }
    const int n = static_cast<int>(g->man.size());
    // Wraps from the first man to the last. The clamp covers an index left from a longer list: 12
    // in a list of 5 steps to 11 and is cut to 4.
    cam_spec_index = std::clamp(cam_spec_index - 1 < 0 ? n - 1 : cam_spec_index - 1, 0, n - 1);
    if (sc_man* next = g->man[static_cast<std::size_t>(cam_spec_index)].get()) {
        c->SetTarget(&next->object());
    }
}
