// The camp's forge (background window 4): a queue of weapons paid for in iron and
// wood when queued, the first one worked on while the map runs at a speed set by
// its price and the player's blacksmithing, finished weapons going to the things.
#pragma once

#include <string>
#include <vector>

#include "data/records_units.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "campaign/windows/fgwn_camp_window.h"
#include "widgets/ui_inventory.h"

/// One queued weapon and the slot widget that shows it.
class ClassInventorySlotSimple {
public:
    ClassInventoryItem item;
    engine::Handle<ui_inventory_item_simple> slot;

    template <class V>
    void fields(V& v) {
        v("item", item)("slot", slot);
    }
};

class fgwn_camp_forging : public fgwn_camp_window {
public:
    static constexpr int kIronPrice = 4000, kWoodPrice = 2000;  // one unit per this much of the price
    static constexpr float kSpeedPrice = 1000;                   // speed 1000 / price
    static constexpr float kSkillDivisor = 50;                   // times (F / 50 + 1)

    std::vector<ClassInventorySlotSimple> slot;  // the queue as shown, in queue order
    std::vector<ClassInventoryItem> offer;       // the weapons the player may queue
    std::vector<ClassInventoryItem> inventory_iron, inventory_wood;
    engine::Handle<engine::RectTransform> window_add_object;
    engine::TemplateRef prefab_slot;
    engine::Handle<engine::RectTransform> parent_slot;
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<ui_inventory> inv_add_objects;
    engine::Handle<engine::AudioSource> audio_source;
    std::vector<std::string> audio_clip;  // 0: a weapon is finished, 1: a weapon is queued
    engine::Handle<engine::Text> text_name, text_bar, text_iron, text_wood, text_speed;
    int iron_count = 0, wood_count = 0;
    float speed_forge = 1;
    // The catalogue's iron and wood (other goods, one unit an item).
    int iron_object = 112, wood_object = 110;

    using sc_window::Activate;
    void Activate() override;
    /// Opens the panel of weapons to queue; map taps keep off the left 0.6 of the screen.
    void ButtonAddObject();
    /// Hides the panel; the touch margin goes back to 0.3 a moment later.
    void ButtonAddObjectClose();
    /// Queues the weapon picked in the panel, paying its iron and wood.
    void AddForgeWeapon();
    void ButtonClose() override;
    void on_update() override;

    /// Speed factor of a weapon of that price: 1000 / price; a price of 0 or less
    /// forges at the slowest speed the forge's list gives (1 without a priced weapon).
    float SpeedOf(int price) const;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("slot", slot)("offer", offer)("inventory_iron", inventory_iron)("inventory_wood", inventory_wood);
        v("window_add_object", window_add_object)("prefab_slot", prefab_slot)("parent_slot", parent_slot);
        v("bar", bar)("inv_add_objects", inv_add_objects)("audio_source", audio_source)("audio_clip", audio_clip);
        v("text_name", text_name)("text_bar", text_bar)("text_iron", text_iron)("text_wood", text_wood);
        v("text_speed", text_speed)("iron_count", iron_count)("wood_count", wood_count)("speed_forge", speed_forge);
        v("iron_object", iron_object)("wood_object", wood_object);
    }
    static void methods(engine::Methods<fgwn_camp_forging>& m) {
        m.add("ButtonAddObject", &fgwn_camp_forging::ButtonAddObject);
        m.add("ButtonAddObjectClose", &fgwn_camp_forging::ButtonAddObjectClose);
        m.add("AddForgeWeapon", &fgwn_camp_forging::AddForgeWeapon);
        m.add("ButtonClose", &fgwn_camp_forging::ButtonClose);
    }

private:
    int Forging();
    int PriceOf(int object) const;
    void AddObjects();
    void StartForge();
    void AddForgeWeapons();
    void EndForge();
    void CalculateResources();
    void ClearSlots();
    void CreateSlot(const ClassInventoryItem& item);
    void SelectSlot(int index);
    void RemoveAtSlot(int index);
    void Play(std::size_t clip);
    engine::Routine SetTouchLimit();
};
