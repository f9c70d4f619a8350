// What a soldier wears and looks like, read from its unit record and the catalogue:
// the random picks of each equipment slot and look, the fixed items (bare hands,
// default boots, banners, the fallback models by kind) and the look tables by body
// kind. Free functions over the catalogue holder, so the unit preview dresses its
// figures the same way without a battle around it. Every index is checked: one out
// of range gives the fallback of its kind, or nothing, with one log line.
#pragma once

#include <string_view>

#include "data/records_catalogue.h"
#include "data/records_units.h"
#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_info;

namespace soldier_looks {

// Catalogue items with a fixed role.
inline constexpr int kBareHands = 380;
inline constexpr int kDefaultBoots = 101;
inline constexpr int kFallbackHelmet = 379;
inline constexpr int kFallbackBody = 968;
inline constexpr int kFallbackBoots = 869;
inline constexpr int kBanners[3] = {817, 818, 819};

// Equipment slots of a unit's `armor`.
enum Slot : int {
    kSlotHelmet = 0,
    kSlotBody = 1,
    kSlotBoots = 2,
    kSlotShield = 3,
    kSlotWeaponOne = 4,
    kSlotWeaponTwo = 5,
    kSlotHorse = 6,
    kSlotExtra = 7,  // used only when the unit has all eight slots
};
// Looks of a unit's `body`.
enum Look : int { kLookHead = 0, kLookHair = 1, kLookBeard = 2, kLookFace = 3, kLookHairColour = 4, kLookBeardColour = 5 };

/// A uniformly random element of `unit.armor[slot].value`; 0 for a missing or empty
/// slot (the extra slot counts only when the unit has all eight).
int PickSlot(const ClassGlobalUnit& unit, int slot);
/// A uniformly random element of `unit.body[look].value`; head and hair default to 1,
/// the other looks to 0.
int PickLook(const ClassGlobalUnit& unit, int look);

/// Everything one draw of a unit's slots and looks gives, in the order the
/// equipment step draws them.
struct Outfit {
    int body = 0, helmet = 0, boots = 0;
    int head = 1, hair = 1, beard = 0, face = 0, color_hair = 0, color_beard = 0;
    int shield = 0, weapon_one = 0, weapon_two = 0, extra = 0, horse = 0;
};
Outfit PickOutfit(const ClassGlobalUnit& unit);

/// The banner that replaces a weapon whose `info[0]` is `strength`: below 30 the
/// light one, below 60 the plain one, else the war banner.
int BannerFor(float strength);

/// Catalogue item `index`, or null (with one line naming `who`) outside the catalogue.
ClassObject* Item(sc_info& info, int index, std::string_view who);
/// `info[k]` of an item, 0 when the item has fewer values.
float ItemInfo(const ClassObject& item, std::size_t k);
/// `value[k]` of an item, false when the item has fewer flags.
bool ItemFlag(const ClassObject& item, std::size_t k);

/// The item whose model stands in for a missing one of `type` (helmet, body armour,
/// boots), 0 for every other kind.
int FallbackFor(int type);
/// Model `model` of `item`, loaded on first use; empty when it has none or the
/// template is unknown.
engine::Handle<engine::TemplateAsset> ItemModel(ClassObject& item, int model);

/// Body items of body kind `man` to choose from when a unit wears none; empty (with
/// a line) for an unknown kind.
const std::vector<int>* BodyChoices(sc_info& info, int man);

/// Head and hair model `index` of body kind `man`: the characters' tables or the
/// ordinary soldiers'. Empty, with a line, outside the tables.
engine::Handle<engine::TemplateAsset> HeadModel(sc_info& info, int man, bool character, int index);
engine::Handle<engine::TemplateAsset> HairModel(sc_info& info, int man, bool character, int index);
/// A character's face picture `index` of body kind `man`; empty, with a line, outside.
engine::Handle<engine::TextureAsset> FacePicture(sc_info& info, int man, int index);
/// A character's hair or beard colour `index`; null, with a line, outside the table.
const engine::Color* CharacterHairColour(const sc_info& info, int index);
/// A random hair colour of ordinary soldiers; null when the table is empty.
const engine::Color* RandomHairColour(const sc_info& info);
/// The picture of army banner `flag` (0 none); empty, with a line, outside the table.
engine::Handle<engine::TextureAsset> BannerPicture(sc_info& info, int flag);

/// The renderer's own first material of `g`, made when it has none; null without a renderer.
engine::Material* OwnMaterial(engine::GameObject* g);

/// The bones a dressed body wears its pieces on.
struct Bones {
    engine::Handle<engine::GameObject> pelvus, spine_1, spine_2, head, leg_l, leg_r, foot_l, foot_r, fofearm_l,
        fofearm_r, hand_l, hand_r, item_l, item_r;
};
/// The bones of `body` by their names on the soldier skeleton; one line from `who`
/// lists those missing (nothing is worn there).
Bones FindBones(engine::GameObject* body, std::string_view who);

/// Copies the found bones into the same-named fields of a soldier or a preview stage.
template <class Owner>
void AssignBones(const Bones& b, Owner& owner) {
    owner.pelvus = b.pelvus;
    owner.spine_1 = b.spine_1;
    owner.spine_2 = b.spine_2;
    owner.head = b.head;
    owner.leg_l = b.leg_l;
    owner.leg_r = b.leg_r;
    owner.foot_l = b.foot_l;
    owner.foot_r = b.foot_r;
    owner.fofearm_l = b.fofearm_l;
    owner.fofearm_r = b.fofearm_r;
    owner.hand_l = b.hand_l;
    owner.hand_r = b.hand_r;
    owner.item_l = b.item_l;
    owner.item_r = b.item_r;
}

/// A copy of `_object` when given, else of model `_object_index` of `_object_class`
/// (the stand-in of its kind when it has none), under `_bone` at zero position and
/// the item's rotation. Null without a bone or a model.
engine::GameObject* CreateArmor(sc_info* info, engine::GameObject* _object, ClassObject* _object_class,
                                int _object_index, engine::GameObject* _bone, std::string_view who);

}  // namespace soldier_looks
