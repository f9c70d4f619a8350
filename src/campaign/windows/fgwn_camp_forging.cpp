// The camp's forge.
#include "campaign/windows/fgwn_camp_forging.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_input.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_camp.h"
#include "campaign/windows/window_kit.h"
#include "data/enums.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math.h"
#include "save/sc_info_simple.h"

// Runs the camp's weapon forge on a queue kept in the save. Activate repairs the saved state,
// builds one slot per queued weapon and fills the offer; AddForgeWeapon takes iron and wood and
// appends a weapon; on_update advances the work and calls EndForge at 100, which delivers the
// weapon and starts the next. The slot list and camp_forge_object must match index for index, and
// camp_forging is the progress of entry 0 alone. Activate has to come first, since several helpers
// use script_info without testing it.
ENGINE_COMPONENT(fgwn_camp_forging);

namespace {

constexpr int kCamp = 78, kProcess = 108;  // gwn_other
constexpr int kReady = 26;                 // gwn_info
constexpr int kInfoColor = 9;              // of the map's info colours
constexpr int kNoResources = 8, kNoPlace = 2;  // gwn_help_simple
constexpr std::size_t kWeapons = 4;        // the profile's weapon list
constexpr float kBarFollow = 3;            // the bar's catch-up per second
constexpr float kAddPanelMargin = 0.6f, kMapMargin = 0.3f;

// Units of a resource for a price: one for each started `per`.
int Units(int price, int per) {
    // Rounds up in whole numbers: with per 500, a price of 1000 gives 1499 / 500 = 2 and 1001
    // gives 1500 / 500 = 3. A price of 0 or less costs nothing, and per must be positive.
    return price <= 0 ? 0 : (price + per - 1) / per;
}

}  // namespace

int fgwn_camp_forging::Forging() {
    sc_info* info = script_info.get();
    return info ? info->GetSkill(EnumSkill::Ковка) : 0;
}

// An object missing from the catalogue counts as price 0, which SpeedOf handles as a case of its
// own.
int fgwn_camp_forging::PriceOf(int object) const {
    const sc_info* info = script_info.get();
    const ClassObject* o = info ? map_lookups::At(info->objects, object) : nullptr;
    return o ? o->price : 0;
}

// Gives the progress points per unit of game time before the skill bonus. It falls in proportion
// to the price, so a weapon twice as dear takes twice as long.
float fgwn_camp_forging::SpeedOf(int price) const {
    if (price > 0) {
        return kSpeedPrice / static_cast<float>(price);
    }
    // A weapon priced 0 would forge in no time: it takes the pace of the dearest one.
    int dearest = 0;
    if (const sc_info_simple* simple = script_info_simple.get(); simple && simple->armor.size() > kWeapons) {
        for (int object : simple->armor[kWeapons].value) {
            dearest = std::max(dearest, PriceOf(object));
        }
    }
    // When no listed weapon has a price either, a speed of 1 fills the 100 points in 100 units of
    // time without a skill bonus.
    return dearest > 0 ? kSpeedPrice / static_cast<float>(dearest) : 1;
}

void fgwn_camp_forging::Activate() {
    Adopt();
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    // Set before AddForgeWeapons hands the grid its items.
    if (ui_inventory* grid = inv_add_objects.get()) {
        grid->script_info = script_info;
    }
    if (sc_language* l = language.get()) {
        if (text_name) {
            text_name->text = l->GetText(l->gwn_other, kCamp) + " - " +
                              l->GetText(l->skills, static_cast<int>(EnumSkill::Ковка));
        }
        if (text_bar) {
            text_bar->text = l->GetText(l->gwn_other, kProcess);
        }
    }
    // The saved work is outside input.
    float& progress = info->save_info.camp_forging;
    // The finite test is needed because clamp lets NaN through, and NaN would never compare as 100
    // or more, so the work could not end. Infinity also becomes 0, while 130 is cut to 100.
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0f, 100.0f) : 0.0f;
    std::vector<int>& queue = info->save_info.camp_forge_object;
    // Unknown objects must leave the queue before AddObjects runs, because CreateSlot indexes the
    // catalogue without a check.
    const auto stray = std::remove_if(queue.begin(), queue.end(), [&](int object) {
        if (map_lookups::At(info->objects, object)) {
            return false;
        }
        engine::log("fgwn_camp_forging: queued object " + std::to_string(object) + " is not in the catalogue; dropped");
        return true;
    });
    queue.erase(stray, queue.end());
    // The slots have to exist before StartForge can mark the first one and set its speed.
    AddObjects();
    StartForge();
    AddForgeWeapons();
}

// The widgets are scene objects and are destroyed explicitly; clearing the list alone would leave
// them on the screen.
void fgwn_camp_forging::ClearSlots() {
    for (ClassInventorySlotSimple& s : slot) {
        if (ui_inventory_item_simple* w = s.slot.get()) {
            engine().destroy(&w->object());
        }
    }
    slot.clear();
}

// Adds one queue entry with its widget. The item's index must be in the catalogue and script_info
// must be set.
void fgwn_camp_forging::CreateSlot(const ClassInventoryItem& item) {
    ClassInventorySlotSimple s;
    s.item = item;
    engine::GameObject* parent = parent_slot ? &parent_slot->object() : nullptr;
    engine::GameObject* made = prefab_slot.empty() ? nullptr : engine().instantiate(prefab_slot.path, parent);
    if (made) {
        made->transform().set_local_scale({1, 1, 1});
        s.slot = engine::handle_of(made->get_component<ui_inventory_item_simple>());
    }
    sc_info& info = *script_info;
    // The price is worked out on the slot's own copy before that copy goes to the widget, so both
    // hold the same figure.
    info.CalculateItemPrice(s.item, 1);
    if (ui_inventory_item_simple* w = s.slot.get()) {
        w->item = s.item;
        if (w->image) {
            if (engine::TextureAsset* t = info.objects[static_cast<std::size_t>(item.index)].image_res.LoadAsync().get()) {
                w->image->sprite = engine::Sprite{t->texture()};
            }
        }
        if (w->price) {
            w->price->text = std::to_string(s.item.price);
        }
    }
    // The entry is added even when no widget could be made, which keeps the slots aligned with the
    // saved queue.
    slot.push_back(s);
}

// Marks one slot and unmarks the others; an index that matches no slot unmarks them all.
void fgwn_camp_forging::SelectSlot(int index) {
    for (std::size_t i = 0; i < slot.size(); ++i) {
        if (ui_inventory_item_simple* w = slot[i].slot.get(); w && w->select) {
            w->select->set_enabled(static_cast<int>(i) == index);
        }
    }
}

// Rebuilds the slots from the saved queue, so the save decides and the slots only mirror it.
void fgwn_camp_forging::AddObjects() {
    ClearSlots();
    for (int object : script_info->save_info.camp_forge_object) {
        CreateSlot(Functions::ReturnInvetoryItem(object, 100, 100));
    }
    if (!slot.empty()) {
        SelectSlot(0);
    }
}

void fgwn_camp_forging::StartForge() {
    if (!slot.empty()) {
        SelectSlot(0);
    }
    // Sets the bar at once, 40 points giving a scale of 0.4, whereas on_update lets it glide.
    ScaleX(bar, script_info->save_info.camp_forging / 100);
    const std::vector<int>& queue = script_info->save_info.camp_forge_object;
    // With an empty queue the old speed stays, which does no harm because on_update uses it only
    // while something is queued.
    if (!queue.empty()) {
        speed_forge = SpeedOf(PriceOf(queue.front()));
    }
}

void fgwn_camp_forging::AddForgeWeapons() {
    offer.clear();
    sc_info& info = *script_info;
    const int forging = Forging();
    const sc_info_simple* simple = script_info_simple.get();
    if (simple && simple->armor.size() > kWeapons) {
        for (int index : simple->armor[kWeapons].value) {
            const ClassObject* o = map_lookups::At(info.objects, index);
            if (!o) {
                engine::log_once("fgwn_camp_forging: weapon " + std::to_string(index) + " is not in the catalogue");
                continue;
            }
            // Skill sets the dearest weapon on offer: at 20 the limit is 20 * 150 = 3000, so a
            // price of 3000 is shown and 3001 is not. From skill 100 on there is no limit.
            if (forging * 150 < o->price && forging < 100) {
                continue;
            }
            if (o->physic_material == EnumWeaponMaterialType::WoodWeapon &&
                o->physic_material2 == EnumWeaponMaterial::Wood) {
                continue;  // a wooden club is no smith's work
            }
            offer.push_back(Functions::ReturnInvetoryItem(index, 100, 100));
        }
    } else {
        engine::log_once("fgwn_camp_forging: the profile has no weapon list; nothing to forge");
    }
    offer = Functions::SortInvetoryItem(offer, info);
    if (ui_inventory* grid = inv_add_objects.get()) {
        grid->SetItems(offer, 0);
    }
    CalculateResources();
}

// Collects copies of the iron and wood entries, and their number is the stock: each entry counts
// as one unit. The copies go stale when the goods change, so this must run again after each
// payment.
void fgwn_camp_forging::CalculateResources() {
    inventory_iron.clear();
    inventory_wood.clear();
    for (const ClassInventoryItem& item : script_info->GetInventory(static_cast<int>(EnumInventoryType::Другое))) {
        if (item.index == iron_object) {
            inventory_iron.push_back(item);
        } else if (item.index == wood_object) {
            inventory_wood.push_back(item);
        }
    }
}

void fgwn_camp_forging::ButtonAddObject() {
    if (engine::RectTransform* panel = window_add_object.get()) {
        panel->object().set_active(true);
    }
    if (global_windows* w = Manager()) {
        if (sc_global_input* in = w->global_input.get()) {
            // Only the horizontal limit changes while the panel is open; the vertical one is
            // passed back as it stands.
            in->SetTouchLimit({kAddPanelMargin, 0}, in->current_touch_limit_y);
        }
    }
}

void fgwn_camp_forging::ButtonAddObjectClose() {
    if (engine::RectTransform* panel = window_add_object.get()) {
        panel->object().set_active(false);
    }
    start_routine(SetTouchLimit());
}

// Puts the map's horizontal limit back shortly after the panel closes. The wait is in real
// seconds, so it ends even while game time stands still.
engine::Routine fgwn_camp_forging::SetTouchLimit() {
    co_await engine::wait_real_seconds(0.01);
    if (global_windows* w = Manager()) {
        if (sc_global_input* in = w->global_input.get()) {
            in->SetTouchLimit({kMapMargin, 0}, in->current_touch_limit_y);
        }
    }
}

void fgwn_camp_forging::AddForgeWeapon() {
    sc_info* info = script_info.get();
    ui_inventory* grid = inv_add_objects.get();
    if (!info || !grid || grid->select_index < 0 || grid->select_index >= static_cast<int>(grid->item.size())) {
        return;
    }
    // Taken from the grid's own list, because select_index refers to that list and not to offer.
    const ClassInventoryItem weapon = grid->item[static_cast<std::size_t>(grid->select_index)];
    if (!map_lookups::At(info->objects, weapon.index)) {
        return;
    }
    const int price = PriceOf(weapon.index);
    // Worked out again for the weapon being bought, so payment does not depend on what the panel
    // last showed.
    iron_count = Units(price, kIronPrice);
    wood_count = Units(price, kWoodPrice);
    CalculateResources();
    // Both materials are checked before either is taken, so a shortage leaves the goods untouched.
    if (static_cast<int>(inventory_iron.size()) < iron_count || static_cast<int>(inventory_wood.size()) < wood_count) {
        if (global_windows* w = Manager()) {
            w->Help(kNoResources);
        }
        return;
    }
    std::vector<ClassInventoryItem>& goods = info->GetInventory(static_cast<int>(EnumInventoryType::Другое));
    int iron = iron_count, wood = wood_count;
    // Erasing already yields the next entry, so the iterator advances only when nothing was
    // removed. Needing 2 iron and 1 wood from iron, wood, iron, iron, it removes the first three
    // and stops.
    for (auto it = goods.begin(); it != goods.end() && (iron > 0 || wood > 0);) {
        if (iron > 0 && it->index == iron_object) {
            --iron;
            it = goods.erase(it);
        } else if (wood > 0 && it->index == wood_object) {
            --wood;
            it = goods.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<int>& queue = info->save_info.camp_forge_object;
    // Noted before the push: only a weapon that starts the queue sets the speed, as otherwise
    // speed_forge belongs to the one already in work.
    const bool was_empty = queue.empty();
    queue.push_back(weapon.index);
    AddObjects();
    if (was_empty) {
        speed_forge = SpeedOf(price);
    }
    // Refreshes the stock lists, which still hold the entries just spent.
    CalculateResources();
    Play(1);
}

// Finishes the first weapon: delivers it, reports it, grants experience and moves the queue on.
void fgwn_camp_forging::EndForge() {
    sc_info& info = *script_info;
    // Reset before the delivery can fail, so a refused weapon is forged from 0 again instead of
    // triggering this on every update.
    info.save_info.camp_forging = 0;
    if (slot.empty()) {
        return;
    }
    global_windows* w = Manager();
    const ClassInventoryItem weapon = slot.front().item;
    // The weapon enters the inventory before it leaves the queue, so a full inventory does not
    // lose it.
    if (!info.AddInventory(EnumInventoryType::Вещи, weapon)) {
        // The weapon stays first and its work starts over.
        if (w) {
            w->Help(kNoPlace);
        }
        return;
    }
    if (sc_global_game* game = Game()) {
        sc_language* l = language.get();
        const engine::Color c =
            game->color_info.size() > kInfoColor ? game->color_info[kInfoColor] : engine::Color::white();
        game->InfoAdd(Functions::GetColorText(l ? l->GetText(l->gwn_info, kReady) : "", c) +
                      Functions::GetColorText(" +1", engine::Color::green()));
        // The division drops the remainder: a price of 1240 gives 24 points, and one below 50
        // gives none.
        game->AddSkillExperience(EnumSkill::Ковка, PriceOf(weapon.index) / 50, true);
    }
    RemoveAtSlot(0);
    // Must follow the removal, so that the mark, the bar and the speed are those of the next
    // weapon.
    StartForge();
    Play(0);
}

// Removes the same index from the slots and from the saved queue, keeping the two aligned. An
// index outside the slots does nothing.
void fgwn_camp_forging::RemoveAtSlot(int index) {
    if (index < 0 || index >= static_cast<int>(slot.size())) {
        return;
    }
    if (ui_inventory_item_simple* s = slot[static_cast<std::size_t>(index)].slot.get()) {
        engine().destroy(&s->object());
    }
    slot.erase(slot.begin() + index);
    std::vector<int>& queue = script_info->save_info.camp_forge_object;
    if (index < static_cast<int>(queue.size())) {
        queue.erase(queue.begin() + index);
    }
}

// Stays silent when the clip is missing or empty, or when the audio source's object is inactive.
void fgwn_camp_forging::Play(std::size_t clip) {
    engine::AudioSource* a = audio_source.get();
    if (a && clip < audio_clip.size() && !audio_clip[clip].empty() && a->object().active_in_hierarchy()) {
        a->play_one_shot(audio_clip[clip], 1);
    }
}

void fgwn_camp_forging::ButtonClose() {
    if (engine::RectTransform* panel = window_add_object.get()) {
        panel->object().set_active(false);
    }
    fgwn_camp_window::ButtonClose();
}

void fgwn_camp_forging::on_update() {
    // Without a running game the bar, the work and the grid's selection all wait.
    sc_global_game* game = Running();
    if (!game) {
        return;
    }
    sc_info* info = script_info.get();
    const float dt = game->DeltaTime;
    float& progress = info->save_info.camp_forging;
    // The bar closes a share of the remaining gap: with dt 0.02 that is 6 percent, so from 0.5
    // towards 1 it moves to 0.53.
    ScaleX(bar, engine::lerp(ScaleXOf(bar), progress / 100, dt * kBarFollow));
    if (!info->save_info.camp_forge_object.empty()) {
        // Skill 0 leaves the speed as it is, and a skill equal to kSkillDivisor doubles it. The
        // cast keeps the fraction that whole-number division would lose.
        const float step = dt * speed_forge * (static_cast<float>(Forging()) / kSkillDivisor + 1);
        if (text_speed) {
            char line[96];
            std::snprintf(line, sizeof line, "speed_forge - %g speed - %.3f", speed_forge, step);
            text_speed->text = line;
        }
        progress += step;
        // Points beyond 100 are not carried over, since EndForge sets the progress to 0.
        if (progress >= 100) {
            EndForge();
        }
    }
    if (ui_inventory* grid = inv_add_objects.get(); grid && grid->selected) {
        // The flag is consumed here, so the costs are written once per selection and not on every
        // update.
        grid->selected = false;
        if (grid->select_index >= 0 && grid->select_index < static_cast<int>(grid->item.size())) {
            const int price = PriceOf(grid->item[static_cast<std::size_t>(grid->select_index)].index);
            iron_count = Units(price, kIronPrice);
            wood_count = Units(price, kWoodPrice);
            if (text_iron) {
                text_iron->text = std::to_string(iron_count);
            }
            if (text_wood) {
                text_wood->text = std::to_string(wood_count);
            }
        }
    }
}
