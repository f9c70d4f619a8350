// The unit preview stage: switching it, dressing its people and the mannequin,
// turning and camera moves, and the landscape backdrop.
#include "battle/soldier/sc_body_screen.h"

#include <string>

#include "battle/soldier/soldier_looks.h"
#include "campaign/sc_global_game.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_touch_widgets.h"

// Runs a preview stage: a person on a stand, a horse, a loose weapon, a flag and a backdrop.
// Activate switches the stage by index numbers and remembers the last set shown, which
// HideForPause and ShowAfterPause use to bring it back. CreateUnit and CreateUnitPreview make the
// body model first, because FindBones must fill the bone handles and attach points before pieces
// can hang on them. on_update turns the result and eases the camera, using the same handles. The
// landscape component builds a ground variant when it is first wanted and keeps it, hidden, for
// later.
ENGINE_COMPONENT(sc_body_screen);
ENGINE_COMPONENT(sc_bs_landscape_interior);

namespace looks = soldier_looks;
using engine::GameObject;
using engine::Handle;

namespace {

// This and the next value are weapon subtypes, compared with an item's `type2`; a quiver of
// another subtype goes on spine_2.
constexpr int kQuiverOnSpine = 10;  // throwing weapons hang on the spine
constexpr int kQuiverOnLeg = 8;     // bolts hang on the right thigh
// An index into `point`, which FindBones hangs on spine_2.
constexpr int kShieldPoint = 7;
constexpr int kFallbackBody = looks::kFallbackBody;

// Takes a signed index, so -1 simply counts as outside, and an empty list has no index inside it.
template <class T>
bool Within(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

void Place(GameObject& g, engine::Vec3 position, engine::Vec3 angles) {
    g.transform().set_local_position(position);
    g.transform().set_local_euler_angles(angles);
}

// Hidden first, so it is out of the picture whenever the engine gets round to removing it. The
// handle is cleared even if its object was already gone.
void Destroy(Handle<GameObject>& h) {
    if (GameObject* g = h.get()) {
        g->set_active(false);
        g->engine().destroy(g);
    }
    h = {};
}

using soldier_looks::OwnMaterial;

// A look list of the unit; an empty or missing list gives `fallback`.
int Look(const ClassGlobalUnit& unit, int look, int fallback) {
    // PickLook is reached only with a list that holds something; a unit without one gets the
    // caller's fallback, such as 1 for hair and 0 for a beard.
    if (!Within(unit.body, look) || unit.body[static_cast<std::size_t>(look)].value.empty()) {
        return fallback;
    }
    return looks::PickLook(unit, look);
}

}  // namespace

// A handle that is already set wins; the search by name is for a stage that came without one.
void sc_body_screen::on_create() {
    if (!script_info) {
        if (GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
}

// Searches again on each call while the handle is unset, so a catalogue that appears after this
// stage is still found. The result can be null, and callers have to check it.
sc_info* sc_body_screen::Info() {
    if (!script_info) {
        on_create();
    }
    return script_info.get();
}

// ---- switching ---------------------------------------------------------------------------

void sc_body_screen::HideForPause() {
    // `activate` is read before Activate overwrites it, and `paused_` is set after the call
    // because Activate clears it. A stage that was already hidden therefore stays hidden after the
    // pause. Hiding does not change `shown_`, so the numbers to restore survive.
    const bool shown = activate;
    Activate(false, shown_.gui, shown_.camera, shown_.flag, shown_.interior);
    paused_ = shown;
}

void sc_body_screen::ShowAfterPause() {
    // Another Activate during the pause clears `paused_`, so that later switch stands and nothing
    // is restored over it.
    if (paused_) {
        Activate(true, shown_.gui, shown_.camera, shown_.flag, shown_.interior);
    }
}

// The numbers may be out of range: while showing, a bad layout, camera or backdrop is logged and
// the rest of the stage is still set up.
void sc_body_screen::Activate(bool _activate, int _gui, int _camera, int _flag, int _interior) {
    paused_ = false;
    if (_activate) {
        shown_ = {_gui, _camera, _flag, _interior};
    }
    activate = _activate;
    // Drops the turning done by hand, so the figure starts each showing at its set angle.
    angle = angle_man;
    object().set_active(_activate);

    // The controls may live outside the stage: a hidden stage takes them along.
    if (!_activate || Within(gui, _gui)) {
        // When hiding, `layout` is null and the list is not read, so both controls go off even if
        // the layout number is out of range.
        const ClassBSgui* layout = _activate ? &gui[static_cast<std::size_t>(_gui)] : nullptr;
        if (GameObject* b = buttons.get()) {
            b->set_active(layout && layout->buttons);
        }
        if (gui_touch_area* t = touch_area.get()) {
            t->set_enabled(layout && layout->touch_area);
            // A drag left over from before would otherwise turn the figure on the next frame.
            t->move_delta = {0, 0};
        }
    }
    if (!Within(gui, _gui) && _activate) {
        engine::log("sc_body_screen.Activate: no layout " + std::to_string(_gui) + " (" +
                    std::to_string(gui.size()) + " layouts); controls left as they are");
    }
    for (std::size_t i = 0; i < gui.size(); ++i) {
        if (GameObject* g = gui[i].gui.get()) {
            g->set_active(static_cast<int>(i) == _gui);
        }
    }

    if (_activate && !Within(camera_point, _camera)) {
        engine::log("sc_body_screen.Activate: no camera point " + std::to_string(_camera) + "; the camera stays");
    }
    // Stored even when out of range; on_update then finds no target and leaves the camera where it
    // is.
    camera_index = _camera;

    if (GameObject* f = flag.get()) {
        // Banners count from 1, so 0 or less means no flag.
        if (_flag < 1) {
            f->set_active(false);
        } else {
            sc_info* info = Info();
            const Handle<engine::TextureAsset> picture =
                info ? looks::BannerPicture(*info, _flag) : Handle<engine::TextureAsset>{};
            // Without a picture the flag is hidden, so it does not hang there with the cloth of an
            // earlier banner.
            f->set_active(static_cast<bool>(picture));
            GameObject* cloth = f->find_child("flag");
            if (engine::Material* m = picture ? OwnMaterial(cloth) : nullptr) {
                m->main_texture = picture->texture();
            }
        }
    }

    // A number beyond the path list is still accepted when `interior` already reaches that far, so
    // a backdrop put there beforehand needs no path.
    if (_interior < 0 || (static_cast<std::size_t>(_interior) >= res_interior.path.size() &&
                          !Within(interior, _interior))) {
        if (_activate) {
            engine::log("sc_body_screen.Activate: no backdrop " + std::to_string(_interior) + " (" +
                        std::to_string(res_interior.path.size()) + " backdrops); none shown");
        }
    } else {
        // Keeps the list index equal to the backdrop number: asking an empty list for backdrop 3
        // gives four entries, of which 0 to 2 stay empty and are skipped further down.
        if (interior.size() <= static_cast<std::size_t>(_interior)) {
            interior.resize(static_cast<std::size_t>(_interior) + 1);
        }
        Handle<GameObject>& made = interior[static_cast<std::size_t>(_interior)];
        // Each backdrop is made once and then switched on and off. A failed load leaves the handle
        // empty, so the next Activate tries again.
        if (!made) {
            const Handle<engine::TemplateAsset> t = res_interior.LoadAsync(_interior);
            if (GameObject* g = t ? t->instantiate(&object()) : nullptr) {
                Place(*g, {0, 0, 0}, {0, 0, 0});
                made = g->handle();
            } else {
                engine::log("sc_body_screen.Activate: backdrop " + std::to_string(_interior) +
                            " cannot be made; none shown");
            }
        }
    }
    // Runs after a bad number too; nothing matches it then, and every backdrop made so far is
    // hidden.
    for (std::size_t i = 0; i < interior.size(); ++i) {
        GameObject* g = interior[i].get();
        if (!g) {
            continue;
        }
        const bool shown = static_cast<int>(i) == _interior;
        g->set_active(shown);
        sc_bs_landscape_interior* land = shown ? g->get_component<sc_bs_landscape_interior>() : nullptr;
        if (!land) {
            continue;
        }
        if (sc_global_game* game = engine().find_object_of_type<sc_global_game>()) {
            const int kind = game->GetLandscape();
            // The second argument lands in `_random`: it decides whether a new ground variant is
            // drawn or the current one is kept.
            land->CreateLandscape(kind, game->GetLandscapeDistance());
        } else {
            land->CreateLandscape(0, false);  // away from the map: the first ground
        }
    }
}

// ---- the frame ---------------------------------------------------------------------------

void sc_body_screen::on_update() {
    const float dt = engine().time().delta_time;
    GameObject* cam = camera_tr.get();
    GameObject* target = Within(camera_point, camera_index) ? camera_point[static_cast<std::size_t>(camera_index)].get()
                                                            : nullptr;
    if (cam && target) {
        engine::Transform& c = cam->transform();
        // Each frame covers a share of the distance that is left, a fifth of it at 0.02 s, so the
        // camera slows down as it arrives.
        c.set_position(engine::lerp(c.position(), target->transform().position(), dt * 10));
        const engine::Quat goal = engine::euler(Functions::Angle180(engine::to_euler(target->transform().rotation())));
        c.set_rotation(engine::slerp(c.rotation(), goal, dt * 10));
    }
    // Button i chooses camera point i. The press is cleared here so that it counts once, and the
    // camera, already moved above, sets off for the new point in the next frame. If two buttons
    // are down, the later one in the list wins.
    for (std::size_t i = 0; i < button_camera.size(); ++i) {
        if (gui_button2* b = button_camera[i].get(); b && b->down_pressed) {
            b->down_pressed = false;
            camera_index = static_cast<int>(i);
        }
    }

    if (unit) {
        if (gui_touch_area* t = touch_area.get(); t && t->move_delta.x != 0) {
            // A drag of 1 over a frame of 0.02 s turns the figure by -1 degree, against the sign
            // of the movement.
            angle += t->move_delta.x * -50 * dt;
        }
        if (GameObject* stand = Within(create_point, 0) ? create_point[0].get() : nullptr) {
            stand->transform().set_local_euler_angles({0, angle, 0});
        }
        // Takes the same angle plus its own offset, so the horse and a rider seated on it turn in
        // step with the stand.
        if (GameObject* stand = create_point_horse.get()) {
            stand->transform().set_local_euler_angles({0, angle + angle_horse, 0});
        }
    }
    if (weapon) {
        if (GameObject* holder = weapon_point.get()) {
            // z is read back and kept, so a tilt given to the holder survives the turning, while x
            // is set to 0.
            holder->transform().set_local_euler_angles({0, angle, holder->transform().local_euler_angles().z});
        }
    }
}

// ---- building ----------------------------------------------------------------------------

GameObject* sc_body_screen::MakeModel(const Handle<engine::TemplateAsset>& t, GameObject* parent) {
    // A missing template or parent gives null, so callers can pass in the result of a failed
    // lookup and test just the model they get back.
    GameObject* g = t && parent ? t->instantiate(parent) : nullptr;
    if (g) {
        Place(*g, {0, 0, 0}, {0, 0, 0});
    }
    return g;
}

void sc_body_screen::FindBones(GameObject* model) {
    const looks::Bones b = looks::FindBones(model, "sc_body_screen.FindBones");
    looks::AssignBones(b, *this);
    // Points of an earlier model hang on its old skeleton, so the list starts afresh. Nine entries
    // cover indices 0 to 8; 0 stays empty and stands for no point. The bones must already be
    // assigned above, since the calls below read spine_1 and spine_2.
    point.assign(9, {});
    CreatePoint(1, spine_1.get());
    CreatePoint(2, spine_2.get());
    CreatePoint(3, spine_1.get());
    for (int p : {4, 5, 6, 7}) {
        CreatePoint(p, spine_2.get());
    }
    CreatePoint(8, spine_1.get());
}

// The person model from `body_item`'s model 0 (else the stand-in body) on `stand`, on
// the stage's controller, its bones found.
GameObject* sc_body_screen::MakePerson(ClassObject* body_item, GameObject* stand) {
    sc_info* info = Info();
    Handle<engine::TemplateAsset> model = body_item ? looks::ItemModel(*body_item, 0) : Handle<engine::TemplateAsset>{};
    if (!model && info) {
        if (body_item) {
            engine::log("sc_body_screen: item \"" + body_item->name + "\" has no body model; shown as item " +
                        std::to_string(kFallbackBody));
        }
        if (ClassObject* fallback = looks::Item(*info, kFallbackBody, "sc_body_screen")) {
            model = looks::ItemModel(*fallback, 0);
        }
    }
    GameObject* person = MakeModel(model, stand);
    if (!person) {
        return nullptr;
    }
    if (engine::Animator* a = person->get_component<engine::Animator>()) {
        if (!controller.empty() && !a->set_controller(controller)) {
            engine::log("sc_body_screen: no animation controller \"" + controller + "\"; the model keeps its own");
        }
        // Root motion would let an animation carry the figure off its stand.
        a->apply_root_motion = false;
    }
    // The figure is moved by its stand alone, so the physics body that would let gravity or
    // contacts move it is removed.
    if (engine::Rigidbody* body = person->get_component<engine::Rigidbody>()) {
        engine().destroy(body);
    }
    // `unit`, the bone handles and the attach points belong to the person made last. With several
    // people on the stage, pieces have to be hung on one before the next is made.
    unit = person->handle();
    FindBones(person);
    return person;
}

GameObject* sc_body_screen::CreateArmor(GameObject* _object, ClassObject* _object_class, int _object_index,
                                        GameObject* _bone) {
    return looks::CreateArmor(Info(), _object, _object_class, _object_index, _bone, "sc_body_screen.CreateArmor");
}

void sc_body_screen::CreatePoint(int _point, GameObject* _bone) {
    // An empty template name means this point is not used, so it is skipped without a log line.
    if (!_bone || !Within(point_weapon, _point) || point_weapon[static_cast<std::size_t>(_point)].empty()) {
        return;
    }
    GameObject* g = engine().instantiate(point_weapon[static_cast<std::size_t>(_point)], _bone);
    if (!g) {
        engine::log("sc_body_screen.CreatePoint: no attach point template \"" +
                    point_weapon[static_cast<std::size_t>(_point)] + "\"");
        return;
    }
    Place(*g, {0, 0, 0}, {0, 0, 0});
    if (point.size() <= static_cast<std::size_t>(_point)) {
        point.resize(static_cast<std::size_t>(_point) + 1);
    }
    // The stored point is the first child of the new object, not the object itself, so the child's
    // own offset in the template decides where a piece sits.
    point[static_cast<std::size_t>(_point)] = engine::handle_of(g->child(0));
}

void sc_body_screen::DestroyUnit() {
    for (const Handle<GameObject>& stand : create_point) {
        if (GameObject* s = stand.get()) {
            // Walks a copy of the child list, because destroying a child may change the original
            // during the loop.
            for (GameObject* child : std::vector<GameObject*>(s->children())) {
                child->set_active(false);
                engine().destroy(child);
            }
        }
    }
    // Weapon and horse do not stand under `create_point`, so the loop above misses them.
    Destroy(weapon);
    Destroy(horse);  // with a rider seated on it
    unit = {};
    point.clear();
}

void sc_body_screen::CreateWeapon(int _object) {
    sc_info* info = Info();
    ClassObject* item = info ? looks::Item(*info, _object, "sc_body_screen.CreateWeapon") : nullptr;
    // The old weapon goes even when the new item is unknown, which leaves the holder empty.
    Destroy(weapon);
    if (GameObject* g = item ? MakeModel(looks::ItemModel(*item, 0), weapon_point.get()) : nullptr) {
        weapon = g->handle();
    }
}

void sc_body_screen::CreateUnit(const ClassGlobalUnit& _unit, bool _sword, bool _bow, bool _shield, bool _player,
                                bool _horse, bool _helmet, bool _lider, int _point) {
    (void)_player;
    // The leader clears the stage and the others are added to it, so the leader has to be made
    // first; made later, he would remove those already standing.
    if (_lider) {
        DestroyUnit();
    }
    sc_info* info = Info();
    if (!info) {
        engine::log("sc_body_screen.CreateUnit: no catalogue; nobody shown");
        return;
    }
    GameObject* stand = Within(create_point, _point) ? create_point[static_cast<std::size_t>(_point)].get() : nullptr;
    if (!stand) {
        engine::log("sc_body_screen.CreateUnit: no stand " + std::to_string(_point) + "; nobody shown");
        return;
    }
    // For hair and beard 0 means none. A unit without a hair list falls back to style 1 and so is
    // not bald, while one without a beard list stays shaven.
    const int a = Look(_unit, looks::kLookHead, 0);
    const int h = Look(_unit, looks::kLookHair, 1);
    const int b = Look(_unit, looks::kLookBeard, 0);
    const int f = Look(_unit, looks::kLookFace, 0);
    const int ch = Look(_unit, looks::kLookHairColour, 0);
    const int cb = Look(_unit, looks::kLookBeardColour, 0);
    const int helmet_index = looks::PickSlot(_unit, looks::kSlotHelmet);
    int body_index = looks::PickSlot(_unit, looks::kSlotBody);
    const int boots_index = looks::PickSlot(_unit, looks::kSlotBoots);
    const int shield_index = looks::PickSlot(_unit, looks::kSlotShield);
    const int weapon_index = looks::PickSlot(_unit, looks::kSlotWeaponOne);
    const int ranged_index = looks::PickSlot(_unit, looks::kSlotWeaponTwo);
    const int horse_index = looks::PickSlot(_unit, looks::kSlotHorse);
    const int second_index = looks::PickSlot(_unit, looks::kSlotExtra);

    if (body_index == 0) {
        if (const std::vector<int>* choices = looks::BodyChoices(*info, _unit.man); choices && !choices->empty()) {
            body_index = Functions::RandomValues(*choices);
        }
    }
    // An index of 0 or less is an empty slot and gives null without a lookup, so a log line can
    // come just from an item that was really asked for.
    const auto item = [&](int index, const char* what) -> ClassObject* {
        return index > 0 ? looks::Item(*info, index, std::string("sc_body_screen.CreateUnit ") + what) : nullptr;
    };
    ClassObject* body = item(body_index, "body");
    // Item flag 0 marks a body that brings its own hands, feet and head, so none are added. Flag 1
    // keeps shield and weapons off. Having no body item counts as plain.
    const bool full = body && looks::ItemFlag(*body, 0);
    const bool no_arms = body && looks::ItemFlag(*body, 1);
    const bool plain_body = !full && (!body || body->type2 == 0);

    // Has to come before every piece below: it fills the hand, foot and head bones and the attach
    // points they hang on.
    GameObject* person = MakePerson(body, stand);
    if (!person) {
        return;
    }

    if (plain_body) {
        GameObject* left = info->hand.size() > 0 ? info->hand[0].get() : nullptr;
        GameObject* right = info->hand.size() > 1 ? info->hand[1].get() : nullptr;
        if (left) {
            CreateArmor(left, nullptr, 0, hand_l.get());
        }
        if (right) {
            CreateArmor(right, nullptr, 0, hand_r.get());
        }
        // An empty boots slot gets the default pair. One item holds both boots, model 0 for the
        // left foot and model 1 for the right.
        ClassObject* boots = item(boots_index > 0 ? boots_index : looks::kDefaultBoots, "boots");
        if (boots) {
            CreateArmor(nullptr, boots, 0, foot_l.get());
            CreateArmor(nullptr, boots, 1, foot_r.get());
        }
    }

    // An unknown helmet is worn as the stand-in helmet.
    ClassObject* helmet = helmet_index > 0 ? item(helmet_index, "helmet") : nullptr;
    if (helmet_index > 0 && !helmet) {
        helmet = looks::Item(*info, looks::kFallbackHelmet, "sc_body_screen.CreateUnit");
    }
    // A helmet that the unit owns but does not show, because `_helmet` is false, leaves the hair
    // visible.
    const bool worn_helmet = helmet && _helmet;
    if (worn_helmet) {
        CreateArmor(nullptr, helmet, 0, head.get());
    } else if (h > 0 && plain_body) {
        const Handle<engine::TemplateAsset> model = looks::HairModel(*info, _unit.man, _unit.character, h);
        if (GameObject* made = MakeModel(model, head.get())) {
            // A character has a chosen colour, others get a random one. It is picked once, before
            // the loop, so all parts of the hair match; a null colour leaves the materials as they
            // came.
            const engine::Color* colour =
                _unit.character ? looks::CharacterHairColour(*info, ch) : looks::RandomHairColour(*info);
            if (_unit.character) {
                hair = made->handle();
            }
            for (GameObject* part : made->children()) {
                if (engine::Material* m = colour ? OwnMaterial(part) : nullptr) {
                    m->color = *colour;
                }
            }
        }
    }

    if (ClassObject* s = shield_index > 0 && _shield && !no_arms ? item(shield_index, "shield") : nullptr) {
        GameObject* at = Within(point, kShieldPoint) ? point[kShieldPoint].get() : nullptr;
        if (GameObject* made = CreateArmor(nullptr, s, 0, at)) {
            // A shield model can carry a child that says how it sits: the shield takes over that
            // child's local position and rotation. Without the child it stays as CreateArmor
            // placed it.
            if (GameObject* sp = made->find_child("shield_point")) {
                made->transform().set_local_position(sp->transform().local_position());
                made->transform().set_local_rotation(sp->transform().local_rotation());
            }
        }
    }

    // The attach point of a weapon, 0 for an unknown subtype.
    const auto carry = [&](const ClassObject& w) -> const ClassWeaponType* {
        // The subtype is the index into the carrying table. Outside it the result is null, which
        // both callers take as nothing to show.
        if (!Within(weapon_type, w.type2)) {
            engine::log("sc_body_screen.CreateUnit: weapon \"" + w.name + "\" has subtype " + std::to_string(w.type2) +
                        " outside the carrying table; not shown");
            return nullptr;
        }
        return &weapon_type[static_cast<std::size_t>(w.type2)];
    };
    const auto at_point = [&](int p) -> GameObject* {
        return p > 0 && Within(point, p) ? point[static_cast<std::size_t>(p)].get() : nullptr;
    };
    if (_sword && !no_arms) {
        // Each attach point holds one weapon: if both use point 4, the first hangs there and the
        // second is left out, since the point then has a child.
        for (int index : {weapon_index, second_index}) {
            ClassObject* w = item(index, "weapon");
            const ClassWeaponType* kind = w ? carry(*w) : nullptr;
            GameObject* at = kind ? at_point(static_cast<int>(kind->weapon_point)) : nullptr;
            if (at && at->child_count() == 0) {
                CreateArmor(nullptr, w, 0, at);
            }
        }
    }
    if (ClassObject* r = ranged_index > 0 && _bow && !no_arms ? item(ranged_index, "ranged weapon") : nullptr) {
        const ClassWeaponType* kind = carry(*r);
        // A subtype without an attach point shows neither the weapon nor its quiver.
        if (kind && kind->weapon_point != EnumWeaponPointType::none) {
            if (kind->create_weapon) {
                CreateArmor(nullptr, r, 0, at_point(static_cast<int>(kind->weapon_point)));
            }
            if (kind->create_quiver) {
                GameObject* bone = r->type2 == kQuiverOnSpine ? spine_1.get()
                                   : r->type2 == kQuiverOnLeg ? leg_r.get()
                                                              : spine_2.get();
                // Model 1 of a ranged weapon is its quiver. It is asked for first, so a weapon
                // without one is passed over.
                if (looks::ItemModel(*r, 1)) {
                    CreateArmor(nullptr, r, 1, bone);
                }
            }
        }
    }

    // A worn helmet hides the head unless its flag 0 is set; flag 1 decides in the same way about
    // the beard below. Hair has no such flag and gives way to every worn helmet.
    const bool face_shown = plain_body && (!helmet || !_helmet || looks::ItemFlag(*helmet, 0));
    if (face_shown) {
        const Handle<engine::TemplateAsset> model = looks::HeadModel(*info, _unit.man, _unit.character, a);
        GameObject* made = MakeModel(model, head.get());
        // Characters alone get the face picture and a beard; for others the head model is used as
        // it comes.
        if (made && _unit.character) {
            face = made->handle();
            GameObject* group = made->find_child("root");
            // A head without a child named "root" has its parts under its first child.
            if (!group) {
                group = made->child(0);
            }
            const Handle<engine::TextureAsset> picture = looks::FacePicture(*info, _unit.man, f);
            if (group && picture) {
                for (GameObject* part : group->children()) {
                    if (engine::Material* m = OwnMaterial(part)) {
                        m->main_texture = picture->texture();
                    }
                }
            }
            GameObject* beards = made->find_child("beards");
            if (b > 0 && _unit.man == 0 && (!helmet || !_helmet || looks::ItemFlag(*helmet, 1))) {
                // Beards count from 1 and children from 0, so beard 3 is child 2.
                if (GameObject* shown = beards ? beards->child(b - 1) : nullptr) {
                    shown->set_active(true);
                    beard = shown->handle();
                    // The beard has its own colour number but reads it from the hair colour table.
                    if (const engine::Color* c = looks::CharacterHairColour(*info, cb)) {
                        if (engine::Material* m = OwnMaterial(shown)) {
                            m->color = *c;
                        }
                    }
                } else {
                    engine::log("sc_body_screen.CreateUnit: head has no beard " + std::to_string(b) + "; none shown");
                }
            }
        }
    }

    ClassObject* steed = horse_index > 0 && _horse ? item(horse_index, "horse") : nullptr;
    GameObject* mount = steed ? MakeModel(looks::ItemModel(*steed, 0), create_point_horse.get()) : nullptr;
    if (mount) {
        mount->transform().set_local_euler_angles({0, 180, 0});
        horse = mount->handle();
        if (engine::LegacyAnimation* anim = mount->get_component<engine::LegacyAnimation>()) {
            anim->play();
            if (engine::LegacyClipState* idle = anim->state("idle")) {
                idle->set_speed(0.5f);
            }
        }
        // The rider leaves the stand and becomes a child of the horse, so he follows its movement
        // and is destroyed with it. A horse without this bone carries him on its root, at a fixed
        // offset of 0.804 up.
        if (GameObject* seat = mount->find_child("abdomen/thorax/spine_2/bone")) {
            person->set_parent(seat, false);
            Place(*person, {0, 0, 0}, {0, 180, 0});
        } else {
            person->set_parent(mount, false);
            Place(*person, {0, 0.804f, 0.073f}, {0, 0, 0});
        }
        if (engine::Animator* anim = person->get_component<engine::Animator>()) {
            anim->set_bool("horse", true);
        }
        // The cameras go up by half a unit to suit a mounted figure.
        if (GameObject* c = cameras.get()) {
            c->transform().set_local_position({0, 0.5f, 0});
        }
    } else if (GameObject* c = cameras.get()) {
        // Undoes the raise left by an earlier rider, as the cameras outlive the figures.
        c->transform().set_local_position({0, 0, 0});
    }
}

void sc_body_screen::CreateUnitPreview(const ClassObject& _object) {
    DestroyUnit();
    GameObject* stand = Within(create_point, 0) ? create_point[0].get() : nullptr;
    if (!stand) {
        engine::log("sc_body_screen.CreateUnitPreview: no stand 0; nothing shown");
        return;
    }
    // Only helmets, body armour and boots are worn by the mannequin; anything else
    // shows it bare.
    const int kind = _object.type;
    // This just logs: the mannequin is still built below, through the branches for pieces other
    // than a body.
    if (kind < looks::kSlotHelmet || kind > looks::kSlotBoots) {
        engine::log("sc_body_screen.CreateUnitPreview: \"" + _object.name + "\" of kind " + std::to_string(kind) +
                    " is not worn; the mannequin is shown bare");
    }
    ClassObject piece = _object;  // a copy: the catalogue's own loads stay as they are
    GameObject* person = nullptr;
    // Body armour is itself the person model, and MakePerson also sets `unit` and the bones. Other
    // kinds use the plain mannequin body, so the same steps are repeated for it here.
    if (kind == looks::kSlotBody) {
        person = MakePerson(&piece, stand);
    } else {
        person = MakeModel(armour_preview.body.LoadAsync(), stand);
        if (person) {
            if (engine::Animator* a = person->get_component<engine::Animator>()) {
                if (!controller.empty()) {
                    a->set_controller(controller);
                }
                a->apply_root_motion = false;
            }
            unit = person->handle();
            FindBones(person);
        }
    }
    if (!person) {
        engine::log("sc_body_screen.CreateUnitPreview: no mannequin body; nothing shown");
        return;
    }
    MakeModel(armour_preview.hands.LoadAsync(0), hand_l.get());
    MakeModel(armour_preview.hands.LoadAsync(1), hand_r.get());
    MakeModel(armour_preview.boots.LoadAsync(0), foot_l.get());
    MakeModel(armour_preview.boots.LoadAsync(1), foot_r.get());
    if (kind == looks::kSlotHelmet) {
        // The same flag as in CreateUnit: it tells whether the head shows under this helmet. Hair
        // is left out under either sort.
        if (looks::ItemFlag(piece, 0)) {
            MakeModel(armour_preview.head.LoadAsync(), head.get());
        }
        CreateArmor(nullptr, &piece, 0, head.get());
    } else {
        MakeModel(armour_preview.head.LoadAsync(), head.get());
        MakeModel(armour_preview.hair.LoadAsync(), head.get());
    }
}

// ---- the landscape backdrop --------------------------------------------------------------

void sc_bs_landscape_interior::CreateLandscape(int _landscape, bool _random) {
    // Grounds made earlier are hidden, not destroyed, so coming back to one needs no new load.
    for (GameObject* child : object().children()) {
        child->set_active(false);
    }
    if (!Within(res_lanscape, _landscape)) {
        engine::log("sc_bs_landscape_interior: no landscape kind " + std::to_string(_landscape) + " (" +
                    std::to_string(res_lanscape.size()) + " kinds); none shown");
        return;
    }
    ResourcesTransforms& variants = res_lanscape[static_cast<std::size_t>(_landscape)];
    if (variants.path.empty()) {
        return;
    }
    // Without a draw the current variant stays, so showing the stage again gives the same ground.
    if (_random) {
        current_landscape = engine().random().range(0, static_cast<int>(variants.path.size()));
    }
    if (!Within(variants.path, current_landscape)) {
        current_landscape = 0;  // a stored variant of another kind's count
    }
    // Both lists grow before `made` and `shown` refer into them, because a resize can move the
    // entries and leave such references dangling.
    if (lanscape.size() < res_lanscape.size()) {
        lanscape.resize(res_lanscape.size());
    }
    std::vector<Handle<GameObject>>& made = lanscape[static_cast<std::size_t>(_landscape)]._transform;
    if (made.size() <= static_cast<std::size_t>(current_landscape)) {
        made.resize(static_cast<std::size_t>(current_landscape) + 1);
    }
    Handle<GameObject>& shown = made[static_cast<std::size_t>(current_landscape)];
    // Made on an earlier visit, so switching it back on is enough.
    if (GameObject* g = shown.get()) {
        g->set_active(true);
        return;
    }
    const Handle<engine::TemplateAsset> t = variants.LoadAsync(current_landscape);
    if (GameObject* g = t ? t->instantiate(&object()) : nullptr) {
        Place(*g, {0, 0, 0}, {0, 0, 0});
        // Stored only on success: after a failed load the handle stays empty and the next call
        // tries again.
        shown = g->handle();
    }
}
