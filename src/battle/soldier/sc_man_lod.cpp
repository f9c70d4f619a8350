// The soldier's animation levels: the level chosen from the level of detail its body
// is drawn at, the switch between the animator (level 0), the baked player (level 1)
// and a still body (level 2), the baked clip asked for at level 1, and the swing
// clock that keeps blows on time where no animation runs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_man.h"
#include "engine/animator.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/render.h"
#include "save/sc_info_simple.h"

namespace {

constexpr int kLevelAnimator = 0;
constexpr int kLevelBaked = 1;
constexpr int kLevelStill = 2;
constexpr int kClipKnightSpear = static_cast<int>(EnumAnimLegasy::knight_spear_shield);
constexpr int kClipShieldMoving = static_cast<int>(EnumAnimLegasy::run_forward_shield);
constexpr int kClipShield = static_cast<int>(EnumAnimLegasy::shielding);
constexpr int kClipKnight = static_cast<int>(EnumAnimLegasy::knight_idle);
constexpr int kGridHalf = 2;  // grid cells run -2..2

// Halves go to the even neighbour.
int Nearest(float x) {
    return static_cast<int>(std::nearbyint(x));
}

// Entry `i` of a preset table; a shorter table lends its last entry.
int Entry(const std::vector<int>& table, std::size_t i) {
    return table.empty() ? 0 : table[std::min(i, table.size() - 1)];
}

}  // namespace

void sc_man::AddLODController() {
    lod_mesh.clear();  // the renderers of a body built before are gone with it
    if (sc_animation_man* baked = animation_man.get()) {
        baked->set_enabled(anim_component_enabled);  // the new body's player follows the level in force
    }
    const engine::GameObject* body = transform_child.get();
    const engine::LodGroup* group = body ? body->get_component<engine::LodGroup>() : nullptr;
    if (!lod_controller || player || !group) {
        // A body without levels (or the player's own) stays at full detail, also after a
        // body that had them.
        if (check_lod) {
            check_lod = false;
            lod = lod_visible = 0;
        }
        return;
    }
    lod_mesh_own_ = true;
    for (const engine::LodGroup::Level& level : group->levels) {
        lod_mesh.push_back(level.renderers.empty() ? engine::Handle<engine::Renderer>{} : level.renderers.front());
        if (const engine::Renderer* r = lod_mesh.back().get(); r && !r->object().is_child_of(object())) {
            lod_mesh_own_ = false;
        }
    }
    check_lod = true;
}

void sc_man::JoinBodyLevels(engine::GameObject* made, bool join) {
    // A far soldier draws its one far mesh: what it wears and carries shows at the finer
    // levels only, and the culling then passes those models by without reading their
    // bones, a few thousand of them in a big battle.
    const engine::GameObject* body = transform_child.get();
    engine::LodGroup* group = body ? body->get_component<engine::LodGroup>() : nullptr;
    if (!made || !group || group->levels.size() < 2) {
        return;
    }
    const std::vector<engine::Renderer*> drawn = made->get_components_in_children<engine::Renderer>(true);
    const auto listed = [&](const engine::Handle<engine::Renderer>& h) {
        return !h || std::find(drawn.begin(), drawn.end(), h.get()) != drawn.end();
    };
    for (std::size_t i = 0; i + 1 < group->levels.size(); ++i) {
        std::vector<engine::Handle<engine::Renderer>>& list = group->levels[i].renderers;
        // The level's own renderer stays first (the level checks read it); models made
        // before and gone leave, and so do these before they join again.
        if (!list.empty()) {
            list.erase(std::remove_if(list.begin() + 1, list.end(), listed), list.end());
        }
        for (engine::Renderer* r : join ? drawn : std::vector<engine::Renderer*>{}) {
            list.push_back(engine::handle_of(r));
        }
    }
}

void sc_man::CheckLod() {
    if (MasterClient()) {
        lod_visible = 0;
        lod = 0;
        return;
    }
    sc_game* g = script_game.get();
    const sc_info_simple* simple = g ? engine::Linked(engine(), g->script_info_simple, "InfoSimple") : nullptr;
    static const ClassFightOpt kNoPreset;
    const ClassFightOpt& opt = simple ? simple->current_fight_opt : kNoPreset;
    if (!render_) {
        render_ = engine().find_service<engine::RenderSystem>();
    }
    // Most of a big battle is out of sight: its levels' renderers, each a read of its
    // own, need not be asked one by one when nothing of the soldier was drawn.
    const bool any_drawn = !lod_mesh_own_ || !render_ || render_->drawn(object());
    for (std::size_t i = 0; any_drawn && i < lod_mesh.size(); ++i) {
        const engine::Renderer* r = lod_mesh[i].get();
        if (!r || !r->is_visible()) {
            continue;
        }
        if ((opt.lod.size() <= i || opt.lod_visible.size() <= i) && !lod_table_warned_) {
            lod_table_warned_ = true;
            engine::log("sc_man.CheckLod: the display preset lists " + std::to_string(opt.lod.size()) + " levels and " +
                        std::to_string(opt.lod_visible.size()) + " ray waits for a body of " +
                        std::to_string(lod_mesh.size()) + " levels; the last entries serve the rest");
        }
        lod_visible = Entry(opt.lod_visible, i);
        lod = Entry(opt.lod, i);
        return;
    }
    lod_visible = static_cast<int>(lod_mesh.size());
    lod = kLevelStill;
}

void sc_man::UpdateAnimatorActiavate() {
    switch (lod) {
        case kLevelAnimator:
            ActivateAnimator(true);
            ActivateAnimation(false);
            break;
        case kLevelBaked:
            ActivateAnimator(false);
            ActivateAnimation(true);
            break;
        default:
            ActivateAnimator(false);
            ActivateAnimation(false);
            break;
    }
}

void sc_man::ActivateAnimator(bool _activate) {
    if (animator_enabled == _activate) {
        return;  // the flag first: the animator itself is seldom in the cache
    }
    engine::Animator* a = animator.get();
    if (!a) {
        return;
    }
    a->set_enabled(_activate);
    animator_enabled = _activate;
    pose_late_ = pose_late_ || _activate;
    // The draw and the stagger end with their animations' events, which a switched animator no longer raises.
    if (weapon_selecting) {
        SelectWeaponFalse();
    }
    if (hit) {
        HitFalse();
    }
}

void sc_man::ActivateAnimation(bool _activate) {
    if (anim_component_enabled == _activate) {
        return;
    }
    sc_animation_man* baked = animation_man.get();
    if (!baked) {
        return;
    }
    baked->set_enabled(_activate);
    anim_component_enabled = _activate;
    if (engine::GameObject* s = shield.get()) {
        s->transform().set_local_euler_angles({0, 0, 0});
    }
}

void sc_man::AnimationManUpdate() {
    sc_animation_man* baked = animation_man.get();
    if (!baked) {
        return;
    }
    std::vector<int>& ev = baked->anim_event;
    if (ev.size() < 5) {
        ev.resize(5, 0);
    }
    const ClassKickType& kind = current_weapon.kick_type;
    if (kick_index != 0) {
        if (kick_index > 0 && static_cast<std::size_t>(kick_index) < kind.direction.size()) {
            baked->PlayAnimation(static_cast<int>(kind.direction[static_cast<std::size_t>(kick_index)].animation_legasy));
        }
        if (kind.type == EnumWeaponType::bow) {
            if (ev[1] == 1) {
                ev[1] = 2;
                Shoot();
            }
        } else if (kind.type == EnumWeaponType::sword) {
            if (lod_visible > 1 || script_horse) {
                if (ev[4] == 1) {
                    ev[4] = 2;
                    HitEnemy();  // far or mounted: the blow lands without contact tests
                }
            } else if (ev[1] == 1) {
                ev[1] = 2;
                StartKick();
            } else if (ev[2] == 1) {
                ev[2] = 2;
                EndKick();
            }
        }
        if (ev[3] == 1) {
            ev[3] = 2;
            KickFalse();
        }
        return;
    }
    if (knight_spear) {
        baked->PlayAnimation(kClipKnightSpear);
    } else if (have_shield && shielding) {
        baked->PlayAnimation(engine::magnitude(velocity) > 0.2f ? kClipShieldMoving : kClipShield);
    } else if (script_horse) {
        baked->PlayAnimation(kClipKnight);
    } else {
        if (update_timer_01 < 1) {  // every 6th frame
            const float half = 0.5f * speed_max;
            direction_anim_current = transform().inverse_transform_direction(velocity) / (half != 0 ? half : 1.0f);
            direction_anim = engine::Vec3(static_cast<float>(Nearest(std::clamp(direction_anim_current.x, -2.0f, 2.0f))),
                                          0,
                                          static_cast<float>(Nearest(std::clamp(direction_anim_current.z, -2.0f, 2.0f))));
        }
        const sc_game* g = script_game.get();
        const int type = kind.type_anim;
        const int row = static_cast<int>(direction_anim.z) + kGridHalf;
        const int column = static_cast<int>(direction_anim.x) + kGridHalf;
        if (!g || type < 0 || static_cast<std::size_t>(type) >= g->anim_legasy.size()) {
            return;  // no grid for this weapon: the clip playing goes on
        }
        const std::vector<ClassAnimLegasy>& rows = g->anim_legasy[static_cast<std::size_t>(type)].anim;
        if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
            return;
        }
        const std::vector<EnumAnimLegasy>& cells = rows[static_cast<std::size_t>(row)].anim;
        if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) {
            return;
        }
        baked->PlayAnimation(static_cast<int>(cells[static_cast<std::size_t>(column)]));
    }
}

void sc_man::LodKickClock(float dt) {
    if (lod != kLevelStill || kick_index == 0) {
        return;
    }
    const std::vector<ClassKickDirection>& dirs = current_weapon.kick_type.direction;
    if (kick_index < 0 || static_cast<std::size_t>(kick_index) >= dirs.size()) {
        return;
    }
    const ClassKickDirection d = dirs[static_cast<std::size_t>(kick_index)];
    lod_kick_timer += dt;
    if (lod_kick_timer > 0.9f * d.time_kick_full) {
        KickFalse();
        lod_kick_timer = 0;
    }
    if (lod_kick_timer > d.time_kick_full * d.time_kick_start && !lod_kicked) {
        if (current_weapon.kick_type.type == EnumWeaponType::bow) {
            Shoot();
        } else {
            HitEnemy();
        }
        lod_kicked = true;
    }
}

void sc_man::AnimatorCullMode() {
    if (engine::Animator* a = animator.get()) {
        a->culling_mode = engine::CullingMode::CullUpdateTransforms;
    }
}

void sc_man::SelectWeaponFalse() {
    if (engine::Animator* a = animator.get()) {
        a->set_integer("select_weapon", 0);
    }
    weapon_selecting = false;
}
