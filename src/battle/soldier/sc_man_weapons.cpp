// The soldier's weapons: the list (bare hands first) with each weapon's models in
// the hand, on the back or hip and in the quiver, the one melee trigger all blades
// share, arming and its selection rules, and a remote copy following the owner's.
#include <algorithm>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "battle/soldier/soldier_looks.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace looks = soldier_looks;
using engine::GameObject;
using engine::Vec3;

namespace {

// Compared with the item's type2, not with the attack kind: CreateWeapon hangs such a quiver on
// leg_r instead of the bone named by the attack kind.
constexpr int kQuiverOnThigh = 8;  // a weapon family whose quiver hangs on the right thigh
constexpr int kRanged = static_cast<int>(EnumWeaponType::bow);
// Seconds between telling the animator which weapon is armed and asking it for the draw animation.
constexpr float kSelectAnimDelay = 0.1f;

// Resolves the handle first, so a model that was never made or is already gone is skipped and
// callers need no test of their own.
void SetShown(const engine::Handle<GameObject>& h, bool shown) {
    if (GameObject* g = h.get()) {
        g->set_active(shown);
    }
}

// Both ends count: 1 and 4 are melee, 0 and 5 are not. WeaponSelectCharacter uses this for a
// soldier on foot.
bool Melee(int type2) {
    return type2 >= 1 && type2 <= 4;
}
// The close weapons WeaponSelectCharacter looks for when the soldier is on a horse.
bool Mounted(int type2) {
    return type2 == 5 || type2 == 6;
}

}  // namespace

// Appends one catalogue item to the list and builds its models. Index 0 is bare hands and is
// refused here. The method returns nothing, so a caller that must know whether the item was found
// compares the list's size before and after, as SelectWeaponNetwork does.
void sc_man::AddWeapon(int index) {
    if (index == 0) {
        return;
    }
    sc_info* info = engine::Linked(engine(), script_info, "Info");
    ClassObject* item = info ? looks::Item(*info, index, "sc_man.AddWeapon") : nullptr;
    if (!item) {
        return;
    }
    ClassWeapon w;
    w.index = index;
    w.info = *item;
    const sc_game* g = script_game.get();
    const int kind = item->type2;
    // type2 comes from item data and indexes the attack kinds directly, so both a negative and a
    // too large value must be caught before the cast is used.
    if (g && kind >= 0 && static_cast<std::size_t>(kind) < g->kick_type.size()) {
        w.kick_type = g->kick_type[static_cast<std::size_t>(kind)];
    } else {
        engine::log("sc_man.AddWeapon: item " + std::to_string(index) + " \"" + item->name + "\" names attack kind " +
                    std::to_string(kind) + " of " + std::to_string(g ? g->kick_type.size() : 0) +
                    "; fought as the first kind");
        // With no game script or an empty table the attack kind keeps its default state, and the
        // weapon is still added.
        if (g && !g->kick_type.empty()) {
            w.kick_type = g->kick_type.front();
        }
    }
    // The weapon goes into the list before its models are made, so CreateWeapon writes the handles
    // into the stored element and not into the local that was moved from.
    weapon.push_back(std::move(w));
    CreateWeapon(weapon.back());
}

// Works in two parts: first the models for use, split into ranged and all other kinds, then the
// copy carried on the body. With full_costume_weapon set, neither the held model nor the carried
// copy is made, but the shot and the melee trigger still are.
void sc_man::CreateWeapon(ClassWeapon& _weapon) {
    if (_weapon.index == 0) {
        return;
    }
    _weapon.objects.clear();
    ClassObject& item = _weapon.info;
    const ClassKickType& kick = _weapon.kick_type;
    if (static_cast<int>(kick.type) == kRanged) {
        if (!full_costume_weapon) {
            if (GameObject* held = MakeItem(item, 0, Bone(kick.bone), {0, 0, 0})) {
                _weapon.weapon_object = held->handle();
                _weapon.objects.push_back(_weapon.weapon_object);
            }
            if (ShowsQuivers()) {  // worn whichever weapon is armed
                GameObject* hang = item.type2 == kQuiverOnThigh ? leg_r.get() : Bone(kick.bone_quiver);
                // The result is not kept in the weapon, so WeaponSelect has no handle through
                // which to hide the quiver.
                MakeItem(item, 1, hang, {0, 0, 0});
            }
        }
        // The shot starts hidden and goes into temp_object, not objects: arming the weapon shows
        // everything in objects, and the shot must not appear with it.
        if (GameObject* shot = MakeItem(item, 2, Bone(kick.bone_object), {0, 0, 0})) {
            shot->set_active(false);
            _weapon.temp_object = shot->handle();
        }
    } else {
        // Made when the first weapon that is not ranged arrives; later ones find the handle set
        // and share it. If creation fails the handles below stay empty, and the next such weapon
        // tries again.
        if (!weapon_controller) {
            CreateWeaponController();
        }
        _weapon.weapon_controller = weapon_controller;
        if (sc_weapon_controller* trigger = weapon_controller.get()) {
            // The trigger's own collision handle wins; the collider on the same object serves only
            // when that handle is empty.
            _weapon.weapon_collider = trigger->collision ? trigger->collision
                                                         : engine::handle_of(trigger->get_component<engine::Collider>());
        }
        if (!full_costume_weapon) {
            if (GameObject* held = MakeItem(item, 0, Bone(kick.bone), {0, 0, 0})) {
                _weapon.weapon_object = held->handle();
                _weapon.objects.push_back(_weapon.weapon_object);
                if (looks::ItemFlag(item, 1)) {  // a banner pole
                    held->transform().set_local_euler_angles({200, 0, 0});
                    sc_info* info = script_info.get();
                    if (fight_unit.flag >= 1 && info) {
                        GameObject* group = held->find_child("root");
                        const std::string name = "flag_" + std::to_string(engine().random().range(0, 3));
                        if (GameObject* cloth = group ? group->find_child(name) : nullptr) {
                            cloth->set_active(true);
                            JoinBodyLevels(cloth, false);  // an army's banner is seen from afar
                            if (const auto picture = looks::BannerPicture(*info, fight_unit.flag)) {
                                if (engine::Renderer* r = cloth->get_component<engine::Renderer>()) {
                                    // A renderer without a material gets an empty one, because the
                                    // texture is written through material() just below.
                                    if (!r->material()) {
                                        r->set_shared_material(std::make_shared<engine::Material>());
                                    }
                                    r->material()->main_texture = picture->texture();
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // One carried copy per carrying kind, on the back or at the hip.
    const sc_game* g = script_game.get();
    // One slot for each carrying kind in the game's template list. It is sized on first use, so an
    // empty list here means nothing has been carried yet.
    if (weapon_point.empty() && g) {
        weapon_point.resize(g->weapon_point.size());
    }
    const int kind = static_cast<int>(kick.weapon_point);
    // Kind 0 is not carried at all. A filled slot also ends the work: of two weapons with the same
    // carrying kind, the first gets the copy and the second keeps an empty weapon_hide. Arming the
    // second therefore leaves the first one's copy in view.
    if (full_costume_weapon || kind == 0 || kind < 0 || static_cast<std::size_t>(kind) >= weapon_point.size() ||
        weapon_point[static_cast<std::size_t>(kind)] || !ShowsCarried() || !g) {
        return;
    }
    GameObject* parent = kind == static_cast<int>(EnumWeaponPointType::sword) ? spine_1.get() : spine_2.get();
    if (!parent || g->weapon_point[static_cast<std::size_t>(kind)].empty()) {
        return;
    }
    GameObject* point = engine().instantiate(g->weapon_point[static_cast<std::size_t>(kind)], parent);
    if (!point) {
        return;
    }
    point->transform().set_local_position({0, 0, 0});
    point->transform().set_local_euler_angles({0, 0, 0});
    // The slot is taken as soon as the mount exists, before the model is hung on the mount's first
    // child.
    weapon_point[static_cast<std::size_t>(kind)] = point->handle();
    if (GameObject* carried = MakeItem(item, 0, point->child(0), {0, 0, 0})) {
        _weapon.weapon_hide = carried->handle();
    }
}

// Hangs the shared trigger under the right hand and ties it to this soldier. On each early return
// weapon_controller stays empty, which is how CreateWeapon knows there is nothing to share.
void sc_man::CreateWeaponController() {
    const sc_game* g = script_game.get();
    GameObject* hand = item_r.get();
    if (!g || g->weapon_controller.empty() || !hand) {
        return;
    }
    GameObject* copy = engine().instantiate(g->weapon_controller, hand);
    if (!copy) {
        return;
    }
    copy->transform().set_local_position({0, 0, 0});
    copy->transform().set_local_euler_angles({0, -90, 0});
    GameObject* first = copy->child(0);
    sc_weapon_controller* trigger = first ? first->get_component<sc_weapon_controller>() : nullptr;
    if (!trigger) {
        engine::log("sc_man.CreateWeaponController: template " + g->weapon_controller +
                    " has no trigger as its first child");
        return;
    }
    weapon_controller = engine::handle_of(trigger);
    // The layer is worked out from the team at this moment, so team must be set before the first
    // blade is created.
    first->set_layer(battle_layers::WeaponLayer(team));
    trigger->script_man = engine::handle_of(this);
    if (!trigger->collision) {
        trigger->collision = engine::handle_of(first->get_component<engine::Collider>());
    }
    // The blade touches only while a swing, a parry or a couched lance has it out: an
    // idle weapon would collect every neighbour it brushes (and a swing would open on
    // them), and thousands of idle triggers cost the physics for nothing.
    if (engine::Collider* c = trigger->collision.get()) {
        c->set_enabled(weapon_controller_enabled);
    }
}

// ---- arming --------------------------------------------------------------------------------

void sc_man::WeaponSelect(int index, bool _shield, bool ignore_kick) {
    // The index is a position in the list, not a catalogue index. A change is refused while the
    // soldier is busy, picking something up or in the middle of a swing; ignore_kick lifts only
    // the last of these.
    if (weapon.empty() || doing != EnumDoing::none || doing_local == EnumDoingLocal::take_object ||
        (kick && !ignore_kick)) {
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= weapon.size()) {
        engine::log("sc_man.WeaponSelect: no weapon " + std::to_string(index) + " of " +
                    std::to_string(weapon.size()));
        return;
    }
    // The shield comes down while current_weapon is still the old weapon, so Shield works on the
    // one that was blocking.
    if (shielding) {
        Shield(false, false);
    }
    // The whole list is walked, not just the old and new weapon, so the models end up right
    // whatever was shown before. Held models and the carried copy are opposites: a weapon in the
    // hand leaves the back or hip.
    for (std::size_t j = 0; j < weapon.size(); ++j) {
        const bool armed = j == static_cast<std::size_t>(index);
        ClassWeapon& w = weapon[j];
        for (const engine::Handle<GameObject>& m : w.objects) {
            SetShown(m, armed);
        }
        if (!w.objects.empty()) {
            SetShown(w.temp_object, false);
        }
        SetShown(w.weapon_hide, !armed);
    }
    fight = false;
    fight_timer = 0;
    weapon_index = index;
    // This is a copy. Later changes to the element in the list do not reach current_weapon until
    // the weapon is armed again.
    current_weapon = weapon[static_cast<std::size_t>(index)];
    current_shield_inarm = _shield;
    // Both are set together, so this change leaves no difference between the current and the old
    // index.
    current_weapon_index = old_weapon_index = current_weapon.index;
    const ClassKickType& kick_type = current_weapon.kick_type;
    const int base = static_cast<int>(kick_type.base_skill);
    const int skill = static_cast<int>(kick_type.skill);
    const auto& bases = unit.skills.base_skill;
    const auto& skills = unit.skills.skill;
    weapon_base_skill = base >= 0 && static_cast<std::size_t>(base) < bases.size()
                            ? bases[static_cast<std::size_t>(base)].score
                            : 0;
    // A negative skill means the weapon relies on strength: with power 12 the score is 36. A skill
    // past the end of the soldier's table scores 0.
    if (skill < 0) {
        weapon_skill = 3 * power;
    } else {
        weapon_skill = static_cast<std::size_t>(skill) < skills.size() ? skills[static_cast<std::size_t>(skill)].score : 0;
    }
    engine::Animator* a = animator.get();
    if (a) {
        a->set_integer("weapon", kick_type.type_anim);
        a->set_integer("weapon_type", current_weapon.info.type2);
    }
    // Called by name. WeaponSelectAnim reads current_weapon when it runs, so after two quick
    // changes it animates the later weapon.
    invoke("WeaponSelectAnim", kSelectAnimDelay);
    if (GameObject* arm = shield.get()) {
        // The shield needs both the caller's wish and a weapon kind that allows one.
        // current_shield_inarm above keeps the bare wish, even when the weapon rules the shield
        // out.
        have_shield = _shield && kick_type.shield;
        arm->set_active(have_shield);
        SetShown(shield_hide, !have_shield);
        if (a) {
            a->set_bool("have_shield", have_shield);
        }
    }
    if (sc_weapon_controller* trigger = current_weapon.weapon_controller.get()) {
        // All blades share the trigger, so it is stretched anew at each arming: an item value of
        // 0.9 gives a length scale of 1.0.
        trigger->transform().set_local_scale({0.25f, 0.25f, looks::ItemInfo(current_weapon.info, 1) + 0.1f});
    }
    if (player) {
        const sc_game* g = script_game.get();
        if (sc_player* control = g ? g->script_player.get() : nullptr) {
            control->UpdateWeaponIcon();
        }
    }
}

void sc_man::WeaponSelectAnim() {
    if (!animator_enabled) {
        return;
    }
    weapon_selecting = true;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("select_weapon", current_weapon.kick_type.select_anim);
    }
}

// Arms the last entry, which is the one AddWeapon has just appended.
void sc_man::WeaponSelectCurrent() {
    if (!weapon.empty()) {
        WeaponSelect(static_cast<int>(weapon.size()) - 1, true, false);
    }
}

// Takes a catalogue index and turns it into a list position; an index the soldier does not carry
// changes nothing.
void sc_man::WeaponSelectIndex(int index) {
    for (std::size_t i = 0; i < weapon.size(); ++i) {
        if (weapon[i].index == index) {
            WeaponSelect(static_cast<int>(i), true, false);
        }
    }
}

void sc_man::WeaponSelectRandom(bool _without_hands) {
    const int from = _without_hands ? 1 : 0;
    const int n = static_cast<int>(weapon.size());
    // Keeps the draw from an empty range: with bare hands alone and _without_hands set, n and from
    // are both 1 and the armed weapon stays.
    if (n <= from) {
        return;
    }
    WeaponSelect(engine().random().range(from, n), true, false);
}

// Notes the first foot weapon, the first mounted weapon and the first ranged weapon in list order,
// then chooses between the close one that suits the soldier's state and the ranged one.
void sc_man::WeaponSelectCharacter() {
    if (weapon.empty()) {
        return;
    }
    int m = -1;
    int k = -1;
    int r = -1;
    for (int i = 0; i < static_cast<int>(weapon.size()); ++i) {
        const ClassWeapon& w = weapon[static_cast<std::size_t>(i)];
        if (m < 0 && Melee(w.info.type2)) {
            m = i;
        }
        if (k < 0 && Mounted(w.info.type2)) {
            k = i;
        }
        if (r < 0 && static_cast<int>(w.kick_type.type) == kRanged) {
            r = i;
        }
    }
    // A rider's foot blade is not a candidate: carrying a foot blade and a bow but no mounted
    // weapon, he takes the bow.
    const int close = use == EnumUse::horse ? k : m;
    int pick = -1;
    if (close >= 0 && r >= 0) {
        pick = engine().random().range(0, 2) == 0 ? close : r;
    } else if (close >= 0) {
        pick = close;
    } else if (r >= 0) {
        pick = r;
    }
    if (pick >= 0) {
        WeaponSelect(pick, true, false);
    } else {
        // Nothing suited him, so anything but bare hands will do, even a weapon meant for the
        // other state.
        WeaponSelectRandom(true);
    }
}

void sc_man::NextWeapon(bool next) {
    if (weapon.empty() || kick_index != 0 || shielding) {
        return;
    }
    const int n = static_cast<int>(weapon.size());
    // Wraps at both ends: with three weapons, next from position 2 gives 3 and so 0, and previous
    // from 0 gives -1 and so 2. Bare hands take their turn like the rest.
    int i = weapon_index + (next ? 1 : -1);
    if (i >= n) {
        i = 0;
    } else if (i < 0) {
        i = n - 1;
    }
    WeaponSelect(i, true, false);
}

// ---- a remote copy ---------------------------------------------------------------------------

void sc_man::SelectWeaponNetwork(int index, bool shield_inarm) {
    // A weapon already in the list is armed where it stands; only an unknown index falls through
    // to be added, so repeated messages do not pile up copies.
    for (std::size_t i = 0; i < weapon.size(); ++i) {
        if (weapon[i].index == index) {
            WeaponSelect(static_cast<int>(i), shield_inarm, false);
            return;
        }
    }
    const std::size_t before = weapon.size();
    AddWeapon(index);
    if (weapon.size() == before) {
        // Not a weapon this catalogue knows: taken as seen, so it is not asked for again.
        old_weapon_index = current_weapon_index;
        return;
    }
    WeaponSelectCurrent();
}

void sc_man::ShieldNetwork(bool _shielding) {
    // Both flags change together, so the new state does not look like a change still to be
    // handled.
    shielding = old_shielding = _shielding;
    if (have_shield) {
        if (engine::Collider* c = shield_collider.get()) {
            c->set_enabled(shielding);
        }
        return;
    }
    // Without a shield the parry is made with the weapon, so its collider opens and closes with
    // the block.
    if (engine::Collider* c = current_weapon.weapon_collider.get()) {
        c->set_enabled(shielding);
    }
    // Kept in step with the collider, because CreateWeaponController gives a new trigger its
    // enabled state from this flag.
    weapon_controller_enabled = shielding;
    kick_hit = shielding;
}
