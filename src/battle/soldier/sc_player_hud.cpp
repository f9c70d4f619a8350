// The player's head-up display: mode markers for flags and bombs, the level,
// health, stamina, shield and horse indicators, the defence button and swipe help,
// the crosses, the experience flash and the weapon icon.
#include <algorithm>
#include <cmath>

#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "data/dynamic_functions.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_attack_area.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_ui_label.h"
#include "widgets/window_widgets.h"

using engine::Vec3;

namespace {

// Turns the state of the player's soldier, seat and battle into changes on the widgets of the
// sc_input that Hud() returns; without one the display is left alone. ModeMarkers places markers
// over world points, Indicators fills bars and labels, and Crosses picks one of two aiming
// crosses. Health figures go through LossPercent to a percentage lost, and through BarSprite to an
// index in the catalogue's bar sprites. AddExperience writes to the sc_info, flashes a cross
// through ExperienceEffect, which HitEffectFalse ends later, and opens the level window on a gain.
constexpr int kBarSprites = 37;  // a full bar and 36 steps toward empty
constexpr float kMarkerNear = 20;
constexpr float kBombTargetNear = 10;
constexpr int kHelpBow = 34;
constexpr int kHelpMelee = 33;

// Moves the width a share `t` of the way to `target` instead of setting it, so the bar glides:
// from 100 toward 200 with `t` 0.06 it becomes 106, then 111.64.
void SetBarWidth(engine::RectTransform* bar, float target, float t) {
    if (bar) {
        bar->size_delta.x = engine::lerp(bar->size_delta.x, target, t);
    }
}

}  // namespace

// Gives the share of health lost, not left: 30 of 120 gives 75. A maximum of zero or less counts
// as everything lost, which also keeps the division below from a zero divisor.
float sc_player::LossPercent(float health, float health_max) {
    if (health_max <= 0) {
        return 100;
    }
    // The clamp holds health above the maximum at a loss of 0 and negative health at 100.
    return std::clamp(100 - 100 * health / health_max, 0.0f, 100.0f);
}

// Maps a loss of 0 to 100 onto sprite 0 (full) to 36 (empty). A short table is logged and still
// used, its last sprite standing for the larger losses.
int sc_player::BarSprite(float procent, int count) {
    if (count < kBarSprites) {
        engine::log_once("sc_player: the bar table has " + std::to_string(count) + " sprites of " +
                         std::to_string(kBarSprites));
    }
    // The divisor sits just under 100 / 36, so a loss of exactly 100 gives 36.01 and reaches
    // sprite 36; 2.778 would stop at 35. A loss of 75 gives 27.007, sprite 27.
    const int i = static_cast<int>(std::floor(procent / 2.777f));
    // An empty table gives 0, which is no valid index there, so the caller has to test the count
    // first, as show_bar in Indicators does.
    return std::clamp(i, 0, std::max(0, count - 1));
}

// ---- markers of the flag and bomb modes ----------------------------------------------------

void sc_player::ModeMarkers() {
    sc_game* g = script_game.get();
    sc_input* hud = Hud();
    if (!g || !hud) {
        return;
    }
    const sc_player_info* seat = g->player_info.get();
    // A seat with a negative team counts as having no soldier; `me` is then null and `point` hides
    // what it is given.
    const sc_man* me = seat && seat->team >= 0 ? seat->script_man.get() : nullptr;
    const engine::Camera* cam = engine::Camera::main(engine());
    DynamicFunctions* df = g->dynamic_functions.get();
    const auto w = static_cast<float>(engine::screen_width());
    const auto h = static_cast<float>(engine::screen_height());
    auto place = [&](engine::RectTransform& r, Vec3 at) {
        // Anchors are fractions of the screen, so the pixel position is divided by its size: (960,
        // 270) on 1920 by 1080 gives (0.5, 0.25). The size test prevents a division by zero; when
        // the test fails the marker keeps its old anchors.
        if (cam && df && w > 0 && h > 0) {
            const engine::Vec2 p = df->WorldToScreenPositionClamp(*cam, at);
            r.anchor_min = r.anchor_max = {p.x / w, p.y / h};
        }
    };
    // Shown and placed on `at` while it is farther than `near` from the soldier.
    auto point = [&](engine::RectTransform* r, Vec3 at, float near) {
        if (!r) {
            return;
        }
        const bool far = me && engine::distance(me->transform().position(), at) > near;
        ShowObject(&r->object(), far);
        if (far) {
            place(*r, at);
        }
    };
    if (g->game_mod == EnumGameMod::Bomb) {
        sc_bomb* bomb = g->game_setting.bomb.get();
        engine::Image* marker = hud->bomb.get();
        if (!bomb || !me) {
            window_kit::Show(hud->bomb, false);
            return;
        }
        const std::vector<engine::Handle<engine::GameObject>>& targets = g->game_setting.bomb_target_point;
        // Widget i belongs to target i. Target markers are for the bomb's carrier only, and a
        // widget with no target behind it is hidden.
        for (std::size_t i = 0; i < hud->bomb_target.size(); ++i) {
            engine::RectTransform* r = hud->bomb_target[i].get();
            const engine::GameObject* t = i < targets.size() ? targets[i].get() : nullptr;
            if (!me->script_bomb || !t) {
                ShowObject(r ? &r->object() : nullptr, false);
            } else {
                point(r, t->transform().position(), kBombTargetNear);
            }
        }
        using C = sc_bomb::EnumCondition;
        if (me->script_bomb || bomb->condition == C::Explode || bomb->condition == C::Destroy || !marker) {
            return;
        }
        const Vec3 at = bomb->transform().position();
        const bool far = engine::distance(me->transform().position(), at) > kMarkerNear;
        ShowObject(&marker->object(), far);
        if (!far) {
            return;
        }
        if (engine::RectTransform* r = marker->get_component<engine::RectTransform>()) {
            place(*r, at);
        }
        auto colour = [&](std::size_t i) {
            if (i < hud->color_bomb.size()) {
                marker->color = hud->color_bomb[i];
            }
        };
        // With a short table or an empty sprite the marker keeps the picture it has.
        auto sprite = [&](std::size_t i) {
            if (engine::Sprite s = i < hud->sprite_bomb.size() ? SpriteOf(hud->sprite_bomb[i]) : engine::Sprite{};
                !s.empty()) {
                marker->sprite = s;
            }
        };
        // Colour 0 marks the own side's bomb, with sprite 0 when dropped and 1 otherwise. The
        // other side's bomb takes colour 1 and sprite 0 when planted; in the remaining conditions
        // it takes colour 2 and the sprite stays as it was.
        if (bomb->team == me->team) {
            colour(0);
            sprite(bomb->condition == C::Dropped ? 0 : 1);
        } else if (bomb->condition == C::Planted) {
            colour(1);
            sprite(0);
        } else {
            colour(2);
        }
        return;
    }
    if (g->game_mod != EnumGameMod::CaptureFlag) {
        return;
    }
    // -1 matches no flag index, so without a soldier no flag is `mine` and the team lookup below
    // is skipped.
    const int own = me ? me->team : -1;
    const sc_flag* own_flag = own >= 0 && own < static_cast<int>(g->team.size())
                                  ? g->team[static_cast<std::size_t>(own)].script_flag.get()
                                  : nullptr;
    using F = sc_flag::EnumCondition;
    // Decides which flag the loop points to: the own one while it is dropped or taken, otherwise
    // those of the other sides. With the player on team 0 and flag 0 taken, marker 0 follows flag
    // 0 and marker 1 is hidden; with flag 0 at its base it is the reverse.
    const bool own_away = own_flag && (own_flag->condition == F::Dropped || own_flag->condition == F::Taken);
    for (std::size_t i = 0; i < hud->flag.size(); ++i) {
        engine::RectTransform* r = hud->flag[i].get();
        const sc_flag* f = i < g->team.size() ? g->team[i].script_flag.get() : nullptr;
        const bool mine = static_cast<int>(i) == own;
        if (!r) {
            continue;
        }
        if (!f || !me) {
            ShowObject(&r->object(), false);
        } else if (me->script_flag) {
            // A flag carrier is led to the base point of his own flag, not to the flag itself, and
            // the other markers are hidden.
            const engine::GameObject* home = f->base_point.get();
            if (mine && home) {
                point(r, home->transform().position(), kMarkerNear);
            } else {
                ShowObject(&r->object(), false);
            }
        } else if (!own_away) {
            if (mine) {
                ShowObject(&r->object(), false);
            } else {
                point(r, f->transform().position(), kMarkerNear);
            }
        } else if (mine) {
            point(r, f->transform().position(), kMarkerNear);
        } else {
            ShowObject(&r->object(), false);
        }
    }
}

// ---- indicators ----------------------------------------------------------------------------

void sc_player::Indicators(sc_man& m) {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    ShowObject(hud->input_man.get(), true);
    ShowObject(hud->input_spectator.get(), false);
    sc_game* g = script_game.get();
    // The player's own link is preferred; the game's is used only when that handle is empty.
    sc_info* info = script_info ? script_info.get() : (g ? g->script_info.get() : nullptr);
    if (sc_language* l = language.get()) {
        if (engine::Text* t = hud->text_level.get()) {
            t->text = std::to_string(m.unit.level) + "-" + l->GetText(l->window_level, 0);
        }
        if (engine::Text* t = hud->text_stamina.get()) {
            t->text = l->GetText(l->skills, 5);
        }
    }
    const float dt = engine().time().delta_time;
    float current = 0, max = 0;
    // The seat's experience wins over the soldier's record. Without a seat the maximum comes from
    // the table by level, where level 1 reads entry 0; a level outside the table gives a maximum
    // of 0.
    if (const sc_player_info* seat = g ? g->player_info.get() : nullptr) {
        current = static_cast<float>(seat->experience);
        max = static_cast<float>(seat->experience_max);
    } else if (info) {
        const std::vector<int>& table = info->skill_info.experience_max;
        const int at = m.unit.level - 1;
        max = at >= 0 && at < static_cast<int>(table.size()) ? static_cast<float>(table[static_cast<std::size_t>(at)]) : 0;
        current = static_cast<float>(m.unit.skills.experience);
    }
    // `bl_size` and `bs_size` are the widths at a ratio of 1. The step scales with frame time: at
    // 0.02 s a bar covers 6% of the remaining gap.
    SetBarWidth(hud->bar_level.get(), hud->bl_size * Ratio(current, max), dt * 3);
    SetBarWidth(hud->bar_stamina.get(), hud->bs_size * Ratio(m.stamina, static_cast<float>(m.stamina_max)), dt * 3);
    const int count = info ? static_cast<int>(info->sprite_bar.size()) : 0;
    // The zero count test must come before BarSprite, whose result would otherwise index an empty
    // table. An empty sprite leaves the last picture in place.
    auto show_bar = [&](const engine::Handle<engine::Image>& img, float procent) {
        engine::Image* image = img.get();
        if (!image || count == 0) {
            return;
        }
        if (engine::Sprite s = SpriteOf(info->sprite_bar[static_cast<std::size_t>(BarSprite(procent, count))]);
            !s.empty()) {
            image->sprite = s;
        }
    };
    const auto hmax = static_cast<float>(m.health_max);
    // Health is held at 1 or more before the loss is taken, so with a maximum of 100 even health 0
    // shows a loss of 99, sprite 35, and not the empty bar. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    health_procent = LossPercent(std::clamp(static_cast<float>(m.health), 1.0f, std::max(1.0f, hmax)), hmax);
    show_bar(hud->img_health, health_procent);
    window_kit::Show(hud->img_health_shield, m.have_shield);
    // There is no lower limit of 1 here: a shield at 0 gives a loss of 100 and sprite 36.
    health_shield_procent =
        LossPercent(static_cast<float>(m.shield_health), static_cast<float>(m.shield_health_max));
    show_bar(hud->img_health_shield, health_shield_procent);
    if (const sc_horse* h = m.script_horse.get()) {
        health_horse_procent = LossPercent(static_cast<float>(h->health), static_cast<float>(h->health_max));
        show_bar(hud->img_health_horse, health_horse_procent);
    }
    // The squad button waits for the player's whole side on the field.
    if (const sc_fight* f = script_fight.get(); f && !f->fight_sit.empty()) {
        window_kit::Show(hud->ui_but_squad, f->fight_sit[0].create);
    }
}

void sc_player::DefenceAndHelp(sc_man& m) {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    if (gui_button_fire* b = hud->but_defence.get()) {
        // Either a shield or a weapon that can defend enables the button. This comes before the
        // weapon test below, so the button of a soldier without weapons is still updated.
        const bool can = m.have_shield || m.current_weapon.kick_type.defence;
        if (b->enabled() != can) {
            b->set_enabled(can);
        }
    }
    gui_attack_area* area = hud->attack_area.get();
    if (m.weapon.empty() || !area) {
        return;
    }
    engine::RectTransform* help = area->area.get();
    gui_ui_label* label = hud->label_help_fire.get();
    // The wish for help is not enough: the attack area must also be active in the scene, so the
    // hint and its label go away with a hidden area.
    if (area->draw_help && area->object().active_in_hierarchy()) {
        ShowObject(help ? &help->object() : nullptr, true);
        if (label) {
            // Without a language holder the label is still activated, with the text it already
            // has.
            if (sc_language* l = language.get()) {
                const bool bow = m.current_weapon.kick_type.type == EnumWeaponType::bow;
                label->SetText(l->GetText(l->menu_options, bow ? kHelpBow : kHelpMelee));
            }
            label->Activate(true);
        }
    } else {
        ShowObject(help ? &help->object() : nullptr, false);
        if (label && label->activate) {
            label->Activate(false);
        }
    }
}

// Swaps between two crosses. The knight's one needs a horse, the spear, an active `_camera`
// object, a hit point and a main camera all at once; if one is missing, the ordinary cross is
// shown.
void sc_player::Crosses(sc_man& m) {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    const engine::GameObject* rig = _camera.get();
    const sc_weapon_controller* wc = m.weapon_controller.get();
    const engine::GameObject* tip = wc ? wc->hit_point.get() : nullptr;
    const engine::Camera* cam = engine::Camera::main(engine());
    if (m.script_horse && m.knight_spear && rig && rig->active_in_hierarchy() && tip && cam) {
        // The world position is kept in a field, then turned into screen fractions as in
        // ModeMarkers, but through the camera directly instead of the clamping helper.
        horse_cross_poss = tip->transform().position();
        window_kit::Show(hud->cross, false);
        window_kit::Show(hud->cross_knight, true);
        const Vec3 s = cam->world_to_screen_point(horse_cross_poss);
        const auto w = static_cast<float>(engine::screen_width());
        const auto h = static_cast<float>(engine::screen_height());
        engine::Image* k = hud->cross_knight.get();
        engine::RectTransform* r = k ? k->get_component<engine::RectTransform>() : nullptr;
        if (r && w > 0 && h > 0) {
            r->anchor_min = r->anchor_max = {s.x / w, s.y / h};
        }
        return;
    }
    window_kit::Show(hud->cross, true);
    window_kit::Show(hud->cross_knight, false);
}

// ---- experience and the weapon icon --------------------------------------------------------

void sc_player::AddExperience(int num) {
    // Comes before the lookups, so the flash appears even when no sc_info is found.
    ExperienceEffect();
    sc_man* man = script_man.get();
    sc_info* info = script_info ? script_info.get() : (man ? man->script_info.get() : nullptr);
    if (!info) {
        // Last resort after the player's and the soldier's links. The handle is local, so the
        // result is not kept and a later call looks it up again.
        engine::Handle<sc_info> found;
        info = engine::Linked(engine(), found, "Info");
    }
    if (!info) {
        return;
    }
    // Read before the add, because a gain is found by comparing: 4 before and 5 after opens the
    // window, 4 and 4 returns.
    const int level = info->player_unit().level;
    info->AddExperience(num);  // at most one level a call
    if (info->player_unit().level <= level) {
        return;
    }
    windows* w = script_windows.get();
    if (!w) {
        engine::Handle<sc_game> game = script_game ? script_game : (man ? man->script_game : engine::Handle<sc_game>{});
        const sc_game* g = engine::Linked(engine(), game, "Game");
        w = g ? g->script_windows.get() : nullptr;
    }
    if (w) {
        w->ActivateWindow(EnumWindow::level);
    }
}

void sc_player::ExperienceEffect() {
    if (sc_input* hud = Hud()) {
        window_kit::Show(hud->cross_hit, true);
    }
    // The method is named by a string, so a rename of HitEffectFalse has to be made here too; the
    // compiler will not notice a mismatch.
    Functions::Invoke(*this, "HitEffectFalse", 0.5f);
}

void sc_player::HitEffectFalse() {
    if (sc_input* hud = Hud()) {
        window_kit::Show(hud->cross_hit, false);
    }
}

// Opens the window without looking at the level and, unlike AddExperience, does not search through
// the game when `script_windows` is empty.
void sc_player::OpenLevel() {
    if (windows* w = script_windows.get()) {
        w->ActivateWindow(EnumWindow::level);
    }
}

void sc_player::UpdateWeaponIcon() {
    const sc_man* m = script_man.get();
    sc_input* hud = Hud();
    engine::Image* icon = hud ? hud->select_weap_icon.get() : nullptr;
    if (!m || !icon) {
        return;
    }
    ResourcesTexture res = m->current_weapon.info.image_res;
    // With no image path or no texture the icon keeps its sprite. `res` is a copy, so what loading
    // changes in it is not written back to the soldier's weapon.
    const engine::TextureAsset* t = res.path.empty() ? nullptr : res.LoadAsync().get();
    if (t) {
        // The rectangle spans the whole texture: {0, 0, 128, 64} for one of 128 by 64.
        const engine::Texture tex = t->texture();
        icon->sprite = engine::Sprite::from_texture(
            tex, {0, 0, static_cast<float>(tex.width), static_cast<float>(tex.height)}, {0, 0});
    }
}
