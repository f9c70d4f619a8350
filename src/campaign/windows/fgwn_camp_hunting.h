// The camp's hunting and fishing (background windows 2 and 3, one class): every
// 5 to 10 s of map time a try that may put catch into the provisions, thinning the
// game of the ground the army camps on.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "campaign/windows/fgwn_camp_window.h"
#include "widgets/ui_inventory.h"

class fgwn_camp_hunting : public fgwn_camp_window {
public:
    enum class EnumType : int { hunting = 0, fishing = 1 };

    /// A hunting or fishing ground: what is left of its game, and where it lies.
    class ClassPopulation {
    public:
        int population = 0;  // 0..100
        engine::Vec3 position{0, 0, 0};

        template <class V>
        void fields(V& v) {
            v("population", population)("position", position);
        }
    };

    static constexpr float kReuseDistance = 50;  // map units: nearer than this is the same ground
    static constexpr float kTryMin = 5, kTryMax = 10;

    EnumType type = EnumType::hunting;
    std::vector<int> objects;  // catalogue indices of the possible catch, equally likely
    std::vector<ClassInventoryItem> loot;  // not used
    std::vector<engine::Handle<ui_inventory_item>> slot;  // this opening's catch
    std::vector<ClassPopulation> population;              // the grounds known, in creation order
    int current_population = -1;                          // the ground in use: its index in `population`
    engine::TemplateRef prefab_slot;
    engine::Handle<engine::RectTransform> parent_slot;
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::Text> text_name, text_bar;
    float timer = 0;
    std::vector<int> text_type_name{104, 105};         // gwn_other
    std::vector<int> text_type_bar{106, 107};          // gwn_other
    std::vector<int> text_type_successfully{23, 25};   // gwn_info
    std::vector<int> text_type_fail{22, 24};           // gwn_info

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;

    /// One try now (the timer's own step).
    void AddLoot();
    /// The ground in use; none before the first opening.
    ClassPopulation* Current();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("type", type)("objects", objects)("loot", loot)("slot", slot)("population", population);
        v("current_population", current_population)("prefab_slot", prefab_slot)("parent_slot", parent_slot);
        v("bar", bar)("audio_source", audio_source)("text_name", text_name)("text_bar", text_bar)("timer", timer);
        v("text_type_name", text_type_name)("text_type_bar", text_type_bar);
        v("text_type_successfully", text_type_successfully)("text_type_fail", text_type_fail);
    }
    static void methods(engine::Methods<fgwn_camp_hunting>& m) {
        m.add("ButtonClose", &fgwn_camp_hunting::ButtonClose);
    }

private:
    int Kind() const;
    int TextOf(const std::vector<int>& table) const;
    void CheckPopulations();
    void SelectPopulation(int index);
    void CreateSlot(const ClassInventoryItem& item);
    void ClearSlots();
    void CalculatePrice();
    std::vector<int> Catch();
};
