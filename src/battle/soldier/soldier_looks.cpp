// Dressing look-ups shared by the battle soldier and the unit preview.
#include "battle/soldier/soldier_looks.h"

#include <string>

#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace soldier_looks {

namespace {

// Draws a unit's outfit at random from its record and resolves numbers to catalogue items, models,
// pictures and colours. PickOutfit fills its fields through PickSlot and PickLook; lookups such as
// Item and HeadModel turn an index into the thing itself. Within is the range test behind the
// picks, Item, the banner lookup and FromKind, which serves the tables split by body kind. A miss
// gives a fallback number, an empty handle or null, so callers have to test what they get.
template <class T>
bool Within(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

void Report(std::string_view table, int man, int index, std::size_t size) {
    engine::log("soldier looks: " + std::string(table) + " of body kind " + std::to_string(man) + " has no entry " +
                std::to_string(index) + " (" + std::to_string(size) + " entries); none shown");
}

// Entry `index` of the per-kind table; empty, with a line, outside the kind or the table.
template <class Table>
auto FromKind(std::vector<Table>& by_kind, std::string_view name, int man, int index) {
    if (!Within(by_kind, man)) {
        Report(name, man, index, 0);
        // LoadAsync is named only inside decltype, which does not evaluate it, so an empty
        // `by_kind` does no harm here. The result is an empty handle of the type the table would
        // give, model or texture.
        return decltype(by_kind[0].LoadAsync(0)){};
    }
    Table& table = by_kind[static_cast<std::size_t>(man)];
    if (!Within(table.path, index)) {
        Report(name, man, index, table.path.size());
        return decltype(table.LoadAsync(0)){};
    }
    return table.LoadAsync(index);
}

}  // namespace

int PickSlot(const ClassGlobalUnit& unit, int slot) {
    // The count must be exactly eight: a list of nine gives 0 too, although it has an entry 7.
    if (slot == kSlotExtra && unit.armor.size() != 8) {
        return 0;
    }
    // The range test must come first, since the second half reads the element. The empty test
    // keeps RandomValues from a list with nothing to pick.
    if (!Within(unit.armor, slot) || unit.armor[static_cast<std::size_t>(slot)].value.empty()) {
        return 0;
    }
    return Functions::RandomValues(unit.armor[static_cast<std::size_t>(slot)].value);
}

int PickLook(const ClassGlobalUnit& unit, int look) {
    // Head and hair fall back to 1, the same values an untouched Outfit starts with.
    const int fallback = look == kLookHead || look == kLookHair ? 1 : 0;
    if (!Within(unit.body, look) || unit.body[static_cast<std::size_t>(look)].value.empty()) {
        return fallback;
    }
    return Functions::RandomValues(unit.body[static_cast<std::size_t>(look)].value);
}

Outfit PickOutfit(const ClassGlobalUnit& unit) {
    Outfit o;
    // The picks run in this fixed order; moving a line would change which random draw each list
    // gets.
    o.body = PickSlot(unit, kSlotBody);
    o.helmet = PickSlot(unit, kSlotHelmet);
    o.boots = PickSlot(unit, kSlotBoots);
    o.head = PickLook(unit, kLookHead);
    o.hair = PickLook(unit, kLookHair);
    o.beard = PickLook(unit, kLookBeard);
    o.face = PickLook(unit, kLookFace);
    o.color_hair = PickLook(unit, kLookHairColour);
    o.color_beard = PickLook(unit, kLookBeardColour);
    o.shield = PickSlot(unit, kSlotShield);
    o.weapon_one = PickSlot(unit, kSlotWeaponOne);
    o.weapon_two = PickSlot(unit, kSlotWeaponTwo);
    o.extra = PickSlot(unit, kSlotExtra);
    o.horse = PickSlot(unit, kSlotHorse);
    return o;
}

int BannerFor(float strength) {
    // A limit belongs to the band above it: 29.9 gives item 817, 30 gives 818 and 60 gives 819.
    return strength < 30 ? kBanners[0] : strength < 60 ? kBanners[1] : kBanners[2];
}

ClassObject* Item(sc_info& info, int index, std::string_view who) {
    if (!Within(info.objects, index)) {
        engine::log(std::string(who) + ": item " + std::to_string(index) + " is not in the catalogue of " +
                    std::to_string(info.objects.size()) + " items");
        return nullptr;
    }
    // Points into the catalogue's own vector: changes through it reach the catalogue, and it
    // dangles once `objects` reallocates.
    return &info.objects[static_cast<std::size_t>(index)];
}

float ItemInfo(const ClassObject& item, std::size_t k) {
    return k < item.info.size() ? item.info[k] : 0.0f;
}

bool ItemFlag(const ClassObject& item, std::size_t k) {
    return k < item.value.size() && item.value[k];
}

int FallbackFor(int type) {
    switch (type) {
        case 0:
            return kFallbackHelmet;
        case 1:
            return kFallbackBody;
        case 2:
            return kFallbackBoots;
        default:
            return 0;
    }
}

// `model` is not checked here but handed to LoadAsync as it is.
engine::Handle<engine::TemplateAsset> ItemModel(ClassObject& item, int model) {
    return item.res_objects.LoadAsync(model);
}

const std::vector<int>* BodyChoices(sc_info& info, int man) {
    if (!Within(info.body_type, man)) {
        // No particular entry is asked for at this point, so 0 merely fills the index in the log
        // line.
        Report("body_type", man, 0, info.body_type.size());
        return nullptr;
    }
    return &info.body_type[static_cast<std::size_t>(man)].body;
}

// Characters and ordinary soldiers have separate tables, so an index drawn for one must not be
// used with the other's flag.
engine::Handle<engine::TemplateAsset> HeadModel(sc_info& info, int man, bool character, int index) {
    return character ? FromKind(info.res_head_player, "res_head_player", man, index)
                     : FromKind(info.res_head, "res_head", man, index);
}

engine::Handle<engine::TemplateAsset> HairModel(sc_info& info, int man, bool character, int index) {
    return character ? FromKind(info.res_hair_player, "res_hair_player", man, index)
                     : FromKind(info.res_hair, "res_hair", man, index);
}

engine::Handle<engine::TextureAsset> FacePicture(sc_info& info, int man, int index) {
    return FromKind(info.res_tex_face, "res_tex_face", man, index);
}

const engine::Color* CharacterHairColour(const sc_info& info, int index) {
    if (!Within(info.color_player_hair, index)) {
        engine::log("soldier looks: no character hair colour " + std::to_string(index) + " (" +
                    std::to_string(info.color_player_hair.size()) + " colours)");
        return nullptr;
    }
    return &info.color_player_hair[static_cast<std::size_t>(index)];
}

const engine::Color* RandomHairColour(const sc_info& info) {
    if (info.color_hair.empty()) {
        return nullptr;
    }
    engine::Engine* e = engine::Engine::current();
    // The result is used as an index with no further test, so this relies on range leaving out its
    // upper bound: three colours need 0 to 2. Without a current engine the first colour is taken.
    const int i = e ? e->random().range(0, static_cast<int>(info.color_hair.size())) : 0;
    return &info.color_hair[static_cast<std::size_t>(i)];
}

engine::Handle<engine::TextureAsset> BannerPicture(sc_info& info, int flag) {
    if (!Within(info.flag, flag)) {
        engine::log("soldier looks: no army banner " + std::to_string(flag) + " (" + std::to_string(info.flag.size()) +
                    " banners)");
        return {};
    }
    return info.flag[static_cast<std::size_t>(flag)].res_image.LoadAsync();
}

}  // namespace soldier_looks
