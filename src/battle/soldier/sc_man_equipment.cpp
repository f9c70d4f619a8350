// The soldier's dressing: the equipment step with its random picks, the body model
// and its skeleton, helmet, boots, head and hair with their colours, shield, the
// armour sum, and the rebuild of a remote copy's looks from the streamed items.
#include <algorithm>
#include <limits>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_animator.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/soldier_looks.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/legacy_animation.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "save/sc_info_simple.h"

namespace looks = soldier_looks;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kShieldBlockLayer = 31;  // blocks only while the guard is up
constexpr int kSlungShieldPoint = 7;   // the carrying point the slung shield hangs on

void Place(GameObject& g, Vec3 angles) {
    g.transform().set_local_position({0, 0, 0});
    g.transform().set_local_euler_angles(angles);
}

void Destroy(engine::Handle<GameObject>& h) {
    // The handle is emptied at once although the object may live to the end of the frame, so code
    // that follows sees the place as free.
    if (GameObject* g = h.get()) {
        g->engine().destroy(g);
    }
    h = {};
}

using soldier_looks::OwnMaterial;

void Paint(GameObject* g, const engine::Color& c) {
    if (engine::Material* m = OwnMaterial(g)) {
        m->color = c;
    }
}

}  // namespace

// ---- small helpers -------------------------------------------------------------------

bool sc_man::ShowsCarried() const {
    const sc_game* g = script_game.get();
    const sc_info_simple* s = g ? g->script_info_simple.get() : nullptr;
    if (!s) {
        return true;  // no display preset: show everything
    }
    return player ? s->current_fight_opt.visible_weapon_player : s->current_fight_opt.visible_weapon;
}

bool sc_man::ShowsQuivers() const {
    const sc_game* g = script_game.get();
    const sc_info_simple* s = g ? g->script_info_simple.get() : nullptr;
    if (!s) {
        return true;
    }
    return player ? s->current_fight_opt.visible_quiver_player : s->current_fight_opt.visible_quiver;
}

GameObject* sc_man::Bone(EnumBone which) const {
    // FindBones fills the list in EnumBone order, so the enum value is the index. Null comes back
    // for a value outside the list, before a body is built, or for a bone the skeleton lacks.
    const int i = static_cast<int>(which);
    return i >= 0 && static_cast<std::size_t>(i) < bone.size() ? bone[static_cast<std::size_t>(i)].get() : nullptr;
}

GameObject* sc_man::MakeItem(ClassObject& item, int model, GameObject* _bone, Vec3 angles) {
    // A null bone is a quiet refusal, so callers may pass a bone or child without testing it
    // first, but must test the result.
    if (!_bone) {
        return nullptr;
    }
    const engine::Handle<engine::TemplateAsset> t = looks::ItemModel(item, model);
    if (!t) {
        // An item that lists no such model draws nothing by design; a listed one that
        // cannot be made is a content fault worth a line.
        if (model >= 0 && static_cast<std::size_t>(model) < item.res_objects.path.size() &&
            !item.res_objects.path[static_cast<std::size_t>(model)].empty()) {
            engine::log("sc_man: item \"" + item.name + "\" model " + std::to_string(model) + " (" +
                        item.res_objects.path[static_cast<std::size_t>(model)] + ") cannot be made; not shown");
        }
        return nullptr;
    }
    GameObject* g = t->instantiate(_bone);
    if (g) {
        Place(*g, angles);
        JoinBodyLevels(g);
    }
    return g;
}

void sc_man::TintArmour() {
    // The armour wears its side's colour; a side without a look keeps the model's own.
    GameObject* b = transform_child.get();
    const sc_game* g = script_game.get();
    if (b && g && team >= 0 && static_cast<std::size_t>(team) < g->team_info.size()) {
        engine::tint_standin_armour(*b, g->team_info[static_cast<std::size_t>(team)].all_mod.color);
    }
}

int sc_man::GetItemConditionInfo(int _item, float _info) const {
    // Only a hero's own item in that slot can alter the catalogue value. For the rest, or a slot
    // beyond the list, the value just loses its fraction, 12.7 becoming 12.
    if (unit.hero && _item >= 0 && static_cast<std::size_t>(_item) < unit.item.size()) {
        return Functions::GetItemConditionInfo(unit.item[static_cast<std::size_t>(_item)], _info);
    }
    return static_cast<int>(_info);
}

// ---- the equipment step ----------------------------------------------------------------

void sc_man::CreateMan() {
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    sc_info* info = engine::Linked(engine(), script_info, "Info");
    if (!info) {
        engine::log("sc_man.CreateMan: no catalogue (\"Info\"); the soldier stays undressed");
        return;
    }
    if (engine::CapsuleCollider* capsule = capsule_collider.get(); capsule && g) {
        capsule->set_material(g->player_material);
    }
    // The body goes first: it clears the old pieces, finds the bones the others hang on and sets
    // current_body. While that is 0 the helmet, boots, head and shield methods return at once.
    CreateBody(looks::PickSlot(unit, looks::kSlotBody));
    CreateHelmet(looks::PickSlot(unit, looks::kSlotHelmet));
    CreateBoots(looks::PickSlot(unit, looks::kSlotBoots));
    const int head_look = looks::PickLook(unit, looks::kLookHead);
    const int hair = looks::PickLook(unit, looks::kLookHair);
    const int beard = looks::PickLook(unit, looks::kLookBeard);
    const int face = looks::PickLook(unit, looks::kLookFace);
    const int color_hair = looks::PickLook(unit, looks::kLookHairColour);
    const int color_beard = looks::PickLook(unit, looks::kLookBeardColour);
    // Follows the helmet because current_helmet decides whether head, beard and hair are built.
    // CreateHelmet has already made a head from the remembered values with face and colours 0;
    // this call replaces it with the picked look.
    CreateHead(head_look, hair, beard, face, color_hair, color_beard);

    const int shield_item = looks::PickSlot(unit, looks::kSlotShield);
    int weapon_one = looks::PickSlot(unit, looks::kSlotWeaponOne);
    const int weapon_two = looks::PickSlot(unit, looks::kSlotWeaponTwo);
    const int extra = looks::PickSlot(unit, looks::kSlotExtra);
    // One soldier in five of a bannered army carries its banner in place of weapon one.
    if (!full_costume_weapon && !unit.character && fight_unit.flag >= 1) {
        const int roll = engine().random().range(0, 5);
        // The range leaves out its upper end, so the roll is 0 to 4. A soldier with no weapon one
        // keeps none, as the banner is chosen from that weapon's first info value.
        if (roll == 0 && weapon_one != 0) {
            if (const ClassObject* w = looks::Item(*info, weapon_one, "sc_man.CreateMan")) {
                weapon_one = looks::BannerFor(looks::ItemInfo(*w, 0));
            }
        }
    }
    // On a first dressing the weapon list is still empty here, so CreateShield leaves open whether
    // the shield is in the arm or slung until a weapon is selected at the end.
    CreateShield(shield_item);
    AddWeapon(looks::kBareHands);
    AddWeapon(weapon_one);
    if (extra != 0) {
        AddWeapon(extra);
    }
    AddWeapon(weapon_two);
    CreateHorse(looks::PickSlot(unit, looks::kSlotHorse));
    if (unit.character && !unit.player) {
        WeaponSelectCharacter();
    } else {
        WeaponSelectCurrent();
    }
}

// ---- the body and its skeleton -----------------------------------------------------------

void sc_man::CreateBody(int index) {
    sc_info* info = engine::Linked(engine(), script_info, "Info");
    if (!info) {
        engine::log("sc_man.CreateBody: no catalogue (\"Info\")");
        return;
    }
    // Index 0 asks for a random body out of the list for unit.man; a missing or empty list, or a 0
    // drawn from it, ends at the fallback.
    if (index == 0) {
        const std::vector<int>* choices = looks::BodyChoices(*info, unit.man);
        index = choices && !choices->empty() ? Functions::RandomValues(*choices) : 0;
        if (index == 0) {
            index = looks::kFallbackBody;  // a soldier always has a body
        }
    }
    ClassObject* item = looks::Item(*info, index, "sc_man.CreateBody");
    // Set before any piece is built, because the flags switch steps off: full_costume skips
    // gauntlets, helmet, boots and head, while full_costume_weapon hides the shield's mesh and
    // rules out a banner. An item that was not found clears both.
    full_costume = item && looks::ItemFlag(*item, 0);
    full_costume_weapon = item && looks::ItemFlag(*item, 1);

    // Everything on the old bones goes with the old body: forget it now, not at the
    // end of the frame, so the pieces built next do not take the old ones for theirs.
    if (GameObject* old = transform_child.get()) {
        old->set_active(false);
        engine().destroy(old);
    }
    transform_child = {};
    for (engine::Handle<GameObject>* h : {&c_helmet, &c_boot_l, &c_boot_r, &c_head, &c_hair, &gauntle_l, &gauntle_r,
                                          &shield, &shield_point, &shield_hide}) {
        *h = {};
    }
    shield_collider = {};
    weapon_point.clear();
    // The weapon entries stay and lose just their objects, so CreateCurrentBody can build new
    // models for the same weapons.
    for (ClassWeapon& w : weapon) {
        w.weapon_object = w.weapon_hide = w.temp_object = {};
        w.weapon_controller = {};
        w.weapon_collider = {};
        w.objects.clear();
    }

    engine::Handle<engine::TemplateAsset> model = item ? looks::ItemModel(*item, 0) : engine::Handle<engine::TemplateAsset>{};
    if (!model) {
        if (item) {  // an index outside the catalogue was reported already
            engine::log("sc_man.CreateBody: item " + std::to_string(index) + " \"" + item->name +
                        "\" has no body model; shown as item " + std::to_string(looks::kFallbackBody));
        }
        if (ClassObject* fallback = looks::Item(*info, looks::kFallbackBody, "sc_man.CreateBody")) {
            model = looks::ItemModel(*fallback, 0);
        }
    }
    GameObject* body_model = model ? model->instantiate(&object()) : nullptr;
    if (body_model) {
        transform_child = body_model->handle();
        Place(*body_model, {0, 180, 0});
        sc_animator& relay = body_model->add_component<sc_animator>();
        relay.script_man = engine::handle_of(this);
        animator = engine::handle_of(body_model->get_component<engine::Animator>());
        anim_component = engine::handle_of(body_model->get_component<engine::LegacyAnimation>());
        animation_man = engine::handle_of(body_model->get_component<sc_animation_man>());
        if (sc_animation_man* baked = animation_man.get()) {
            baked->script_man = engine::handle_of(this);
            baked->script_game = script_game;
        }
        // Bones come first: the gauntlets below hang on hand_l and hand_r, which do not belong to
        // the new model until this call.
        FindBones();
        SetAnimatorParams();
        animator_enabled = pose_late_ = true;
        // Has to stand before the gauntlets, as CreateArmor joins each new piece to the body's
        // levels.
        AddLODController();
        invoke("AnimatorCullMode", 0.1f);
        TintArmour();
        if (!full_costume) {
            GameObject* left = info->hand.size() > 0 ? info->hand[0].get() : nullptr;
            GameObject* right = info->hand.size() > 1 ? info->hand[1].get() : nullptr;
            if (GameObject* made = left ? CreateArmor(left, nullptr, 0, hand_l.get()) : nullptr) {
                gauntle_l = made->handle();
            }
            if (GameObject* made = right ? CreateArmor(right, nullptr, 0, hand_r.get()) : nullptr) {
                gauntle_r = made->handle();
            }
        }
    } else {
        animator_enabled = false;
    }
    weapon_controller = {};
    // Keeps the requested index even when the fallback model is shown, and CalculateArmor then
    // counts the requested item. Setting the old value too marks the change as done. A nonzero
    // current_body is what lets the helmet, boots, head and shield methods work.
    current_body = old_body = index;
    CalculateArmor();
}

void sc_man::FindBones() {
    looks::Bones b = looks::FindBones(transform_child.get(), "sc_man.FindBones");
    looks::AssignBones(b, *this);
    for (GameObject* item : {item_l.get(), item_r.get()}) {
        if (item) {
            item->set_name("item");
        }
    }
    point_0 = spine_1 ? engine::handle_of(spine_1->find_child("point_0")) : engine::Handle<GameObject>{};
    // The order must match EnumBone, because Bone casts the enum to an index into this list. A
    // bone that was not found keeps its place as an empty handle, so the ones after it do not
    // shift.
    bone = {pelvus, spine_1, spine_2, head, leg_l, leg_r, foot_l, foot_r, fofearm_l, fofearm_r, hand_l, hand_r,
            item_l, item_r};
}

GameObject* sc_man::FindNearBone(Vec3 position) {
    GameObject* nearest = nullptr;
    // Also the reach of the search: with no bone closer than 10 the result is null.
    float best = 10;
    for (const engine::Handle<GameObject>& h : bone) {
        if (GameObject* b = h.get()) {
            const float d = engine::distance(b->transform().position(), position);
            if (d < best) {  // strictly nearer: a tie keeps the earlier bone
                best = d;
                nearest = b;
            }
        }
    }
    return nearest;
}

void sc_man::ActivateGauntles(bool _activate) {
    for (GameObject* g : {gauntle_l.get(), gauntle_r.get()}) {
        if (g) {
            g->set_active(_activate);
        }
    }
}

// ---- worn pieces -------------------------------------------------------------------------

GameObject* sc_man::CreateArmor(GameObject* _object, ClassObject* _object_class, int _object_index,
                                GameObject* _bone) {
    // Takes a ready object, as for the gauntlets, or a catalogue item with a model index, as for
    // boots, where 0 is the left and 1 the right.
    GameObject* made =
        looks::CreateArmor(script_info.get(), _object, _object_class, _object_index, _bone, "sc_man.CreateArmor");
    JoinBodyLevels(made);
    return made;
}

void sc_man::CreateHelmet(int index) {
    // A full costume returns before current_helmet is touched, so the remembered number does not
    // change.
    if (full_costume || current_body == 0) {
        return;
    }
    sc_info* info = script_info.get();
    Destroy(c_helmet);
    if (index > 0 && info) {
        ClassObject* item = looks::Item(*info, index, "sc_man.CreateHelmet");
        if (!item) {
            item = looks::Item(*info, looks::kFallbackHelmet, "sc_man.CreateHelmet");
        }
        if (GameObject* made = item ? CreateArmor(nullptr, item, 0, head.get()) : nullptr) {
            c_helmet = made->handle();
        }
    }
    // A streamed 0 or a bad index is taken as given, so a copy does not retry it every frame.
    current_helmet = old_helmet = index;
    // A helmet changes what shows beneath it, so the head is rebuilt. Head, hair and beard are
    // remembered, but face and colours are not and go in as 0.
    CreateHead(current_head, current_hair, current_beard, 0, 0, 0);
    CalculateArmor();
}

void sc_man::CreateBoots(int index) {
    if (full_costume || current_body == 0) {
        return;
    }
    sc_info* info = script_info.get();
    Destroy(c_boot_l);
    Destroy(c_boot_r);
    // Unlike a helmet, 0 here means the default pair, not a bare body part.
    const int item_index = index == 0 ? looks::kDefaultBoots : index;
    ClassObject* item = info ? looks::Item(*info, item_index, "sc_man.CreateBoots") : nullptr;
    if (!item && info) {
        item = looks::Item(*info, looks::kFallbackBoots, "sc_man.CreateBoots");
    }
    if (item) {
        if (GameObject* l = CreateArmor(nullptr, item, 0, foot_l.get())) {
            c_boot_l = l->handle();
        }
        if (GameObject* r = CreateArmor(nullptr, item, 1, foot_r.get())) {
            c_boot_r = r->handle();
        }
    }
    // Stores the default's number in place of 0, so CalculateArmor counts those boots. An index
    // outside the catalogue is stored as it came: the fallback pair shows, but it adds no armour.
    current_boot = old_boot = item_index;
    CalculateArmor();
}

void sc_man::CreateHead(int _head, int _hair, int _beard, int _face, int _color_hair, int _color_beard) {
    if (full_costume || current_body == 0) {
        return;
    }
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    // A helmet index outside the catalogue is worn as the stand-in helmet.
    const ClassObject* helmet = nullptr;
    if (current_helmet > 0) {
        helmet = static_cast<std::size_t>(current_helmet) < info->objects.size()
                     ? &info->objects[static_cast<std::size_t>(current_helmet)]
                     : looks::Item(*info, looks::kFallbackHelmet, "sc_man.CreateHead");
    }
    const bool character = unit.character;
    Destroy(c_head);
    // Flag 0 of the helmet lets the head show and flag 1 the beard. Since the beard is part of the
    // head model, a helmet without flag 0 hides both. Hair, further down, is built just when no
    // helmet is worn.
    if (!helmet || looks::ItemFlag(*helmet, 0)) {
        const auto model = looks::HeadModel(*info, unit.man, character, _head);
        GameObject* made = model && head ? model->instantiate(head.get()) : nullptr;
        if (made) {
            Place(*made, {0, 0, 0});
            c_head = made->handle();
            JoinBodyLevels(made);
        }
        if (made && character) {
            GameObject* group = made->find_child("root");
            if (!group) {
                group = made->child(0);
            }
            const auto face = looks::FacePicture(*info, unit.man, _face);
            if (group && face) {
                for (GameObject* part : group->children()) {
                    if (engine::Material* m = OwnMaterial(part)) {
                        m->main_texture = face->texture();
                    }
                }
            }
            GameObject* beards = made->find_child("beards");
            // Beards count from 1 and children from 0, so beard 3 switches on child 2, and 0 means
            // none. It is also ruled out by unit.man other than 0, a helmet without flag 1, or a
            // head with no beards group.
            if (_beard >= 1 && unit.man == 0 && (!helmet || looks::ItemFlag(*helmet, 1)) && beards) {
                if (GameObject* b = beards->child(_beard - 1)) {
                    b->set_active(true);
                    JoinBodyLevels(b);  // drawn from now on
                    if (const engine::Color* c = looks::CharacterHairColour(*info, _color_beard)) {
                        Paint(b, *c);
                    }
                } else {
                    engine::log("sc_man.CreateHead: head " + std::to_string(_head) + " has no beard " +
                                std::to_string(_beard));
                }
            }
        }
    }
    Destroy(c_hair);
    if (_hair >= 1 && !helmet) {
        const auto model = looks::HairModel(*info, unit.man, character, _hair);
        GameObject* made = model && head ? model->instantiate(head.get()) : nullptr;
        if (made) {
            Place(*made, {0, 0, 0});
            c_hair = made->handle();
            JoinBodyLevels(made);
            const engine::Color* c =
                character ? looks::CharacterHairColour(*info, _color_hair) : looks::RandomHairColour(*info);
            // Characters use the picked colour, while others draw a random one, so their hair may
            // change colour when the head is rebuilt.
            if (c) {
                Paint(made->child(0), *c);
                if (made->child_count() >= 2) {
                    Paint(made->child(1), *c);
                }
            }
        }
    }
    // Remembered so that CreateHelmet and CreateCurrentBody can rebuild the same head.
    current_head = old_head = _head;
    current_hair = old_hair = _hair;
    current_beard = old_beard = _beard;
}

void sc_man::CreateShield(int index) {
    // A full costume does not stop a shield, unlike the other worn pieces; a missing body does.
    if (current_body == 0) {
        return;
    }
    ShieldDelete();
    current_shield = old_shield = index;
    sc_info* info = script_info.get();
    if (index < 1 || !info) {
        return;
    }
    ClassObject* item = looks::Item(*info, index, "sc_man.CreateShield");
    if (!item) {
        return;
    }
    // A new shield starts at full strength, which is the catalogue value as altered by a hero's
    // item.
    shield_health = shield_health_max = GetItemConditionInfo(looks::kSlotShield, looks::ItemInfo(*item, 0));
    GameObject* made = MakeItem(*item, 0, fofearm_l.get(), {0, 0, 0});
    if (!made) {
        return;
    }
    shield = made->handle();
    if (GameObject* blocker = made->find_child("collider")) {
        blocker->set_layer(kShieldBlockLayer);
        if (engine::Collider* c = blocker->get_component<engine::Collider>()) {
            shield_collider = engine::handle_of(c);
            // The blocker starts switched off, since a shield that is merely carried must not stop
            // blows.
            c->set_enabled(false);
        }
    }
    // The mesh is hidden but the object and its collider stay, so the shield can still be used. No
    // slung copy is made, and have_shield remains false from ShieldDelete.
    if (full_costume_weapon) {
        if (GameObject* mesh = made->find_child("root")) {
            mesh->set_active(false);
        }
        return;
    }
    const sc_game* g = script_game.get();
    // The slung copy is optional: a display preset against it, a short weapon_point list or a
    // missing spine_2 leaves just the shield in the arm.
    if (ShowsCarried() && g && kSlungShieldPoint < static_cast<int>(g->weapon_point.size()) && spine_2) {
        GameObject* point = engine().instantiate(g->weapon_point[kSlungShieldPoint], spine_2.get());
        if (point) {
            Place(*point, {0, 0, 0});
            shield_point = point->handle();
            if (GameObject* slung = MakeItem(*item, 0, point->child(0), {0, 0, 0})) {
                shield_hide = slung->handle();
                if (GameObject* blocker = slung->find_child("collider")) {
                    blocker->set_active(false);
                }
                // The model's own shield_point child holds the offset at which it hangs; without
                // it the copy stays at the point's origin.
                if (const GameObject* hang = slung->find_child("shield_point")) {
                    slung->transform().set_local_position(hang->transform().local_position());
                    slung->transform().set_local_euler_angles(hang->transform().local_euler_angles());
                }
            }
        }
    }
    // A shield made after arming shows where the armed weapon wants it.
    if (!weapon.empty()) {
        // Both must hold: the shield is chosen for the arm, and the current weapon allows one.
        // Where a slung copy exists, exactly one of the two is then visible.
        have_shield = current_shield_inarm && current_weapon.kick_type.shield;
        made->set_active(have_shield);
        if (GameObject* slung = shield_hide.get()) {
            slung->set_active(!have_shield);
        }
        if (engine::Animator* a = animator.get()) {
            a->set_bool("have_shield", have_shield);
        }
    }
}

void sc_man::ShieldDelete() {
    // Leaves current_shield and the shield points alone; CreateShield writes them afterwards.
    if (engine::Animator* a = animator.get()) {
        a->set_bool("have_shield", false);
    }
    have_shield = false;
    Destroy(shield);
    shield_collider = {};
    // The slung copy goes too, or a new shield would hang beside the old one.
    Destroy(shield_hide);
    Destroy(shield_point);
}

void sc_man::CalculateArmor() {
    const sc_info* info = script_info.get();
    // An empty slot, an index outside the catalogue or no catalogue at all counts as 0.
    const auto value = [info](int item) {
        return info && item > 0 && static_cast<std::size_t>(item) < info->objects.size()
                   ? looks::ItemInfo(info->objects[static_cast<std::size_t>(item)], 0)
                   : 0.0f;
    };
    // Values are cut to whole points one by one, not as a sum: for an ordinary soldier 12.6, 5.5
    // and 2.2 make 12 + 5 + 2 = 19. The shield is not part of it.
    float sum = 0;
    if (current_body >= 1) {
        sum += static_cast<float>(GetItemConditionInfo(looks::kSlotBody, value(current_body)));
    }
    if (current_helmet > 0) {
        sum += static_cast<float>(GetItemConditionInfo(looks::kSlotHelmet, value(current_helmet)));
    }
    if (current_boot > 0) {
        sum += static_cast<float>(GetItemConditionInfo(looks::kSlotBoots, value(current_boot)));
    }
    // Damage divides a blow by armor / 100 + 1, so a sum of 100 halves it.
    armor = sum;
}

// ---- a remote copy -------------------------------------------------------------------------

void sc_man::CreateCurrentBody() {
    // CreateBody drops the pieces but leaves the other remembered numbers, and the calls below
    // feed those back in the order CreateMan uses: body first, weapons after the shield.
    CreateBody(current_body);
    CreateHelmet(current_helmet);
    CreateBoots(current_boot);
    CreateHead(current_head, current_hair, current_beard, 0, 0, 0);
    CreateShield(current_shield);
    for (ClassWeapon& w : weapon) {
        CreateWeapon(w);
    }
    if (!weapon.empty()) {
        // A remembered index can lie past the list: 4 with three weapons becomes 2. The emptiness
        // test guards the clamp, whose upper bound would be -1 for an empty list.
        WeaponSelect(std::clamp(weapon_index, 0, static_cast<int>(weapon.size()) - 1), true, false);
    }
}
