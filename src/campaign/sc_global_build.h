// A building of the campaign map: its settings and siege state, the pools of
// soldiers for hire, the shop stock and the businesses set up in it.
#pragma once

#include <vector>

#include "data/records_catalogue.h"
#include "data/records_units.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_info;
class sc_global_unit;
class sc_global_game;

/// Siege state of a building.
enum class EnumBuildStatus : int {
    Normal = 0,
    Siege = 1,   // besieged
    Attack = 2,  // open to assault
};

/// A building's own settings, taken from its placement marker.
class ClassGlobalBuild {
public:
    bool siege = false;                               // can be besieged
    std::vector<int> interior = std::vector<int>(5);  // per interior kind, the variant a visit loads

    template <class V>
    void fields(V& v) {
        v("siege", siege)("interior", interior);
    }
};

/// One list of items; a shop holds one per product kind.
class ClassInventoryItemList {
public:
    std::vector<ClassInventoryItem> item;

    template <class V>
    void fields(V& v) {
        v("item", item);
    }
};

class sc_global_build : public engine::Component {
public:
    static constexpr int kProductKinds = 20;  // EnumProduct 0..19
    static constexpr int kPriceClasses = 22;  // EnumProductPriceType 0..21
    static constexpr float kRefillSeconds = 300;
    static constexpr float kSiegeDone = 100;      // progress that opens the assault
    static constexpr float kAssaultSeconds = 30;  // an assault without a map fight lapses after this

    ClassGlobalBuild build;
    ClassBuildSiege siege;
    ClassGlobalMapUnit recruit;                      // recruits for hire: at most one group
    ClassGlobalMapUnit mercenary;                    // mercenaries of the building's culture clan
    ClassGlobalMapUnit my_soldiers;                  // soldiers of the player's clan's own types
    std::vector<ClassInventoryItem> buyed_products;  // items the player bought here; resold at a loss
    EnumBuildStatus status = EnumBuildStatus::Normal;
    int arena = 0;                   // tournament held: 0 none, 1..4 its kind
    std::vector<bool> old_buisness;  // per business kind: already set up here
    std::vector<ClassInventoryItemList> product = std::vector<ClassInventoryItemList>(kProductKinds);
    std::vector<int> product_price = std::vector<int>(kPriceClasses);  // stock of each goods class
    std::vector<ClassBuildBuisnes> create_buisness = std::vector<ClassBuildBuisnes>(5);  // the business slots
    engine::Handle<sc_global_unit> script_unit;
    engine::Handle<sc_info> script_info;
    float timer_300 = 0;  // to the next pool refill

    void on_start() override;
    void on_update() override;

    /// Fills the missing links: "Info" and the own map object.
    void LoadSettings();
    /// Refills the pools and draws the next refill 290..310 s away.
    void Timer300();

    // ---- sieges ----
    /// Lays siege with `_army`; only a building in status Normal accepts one.
    void Siege(sc_global_unit& _army);
    void SiegeFalse();
    /// Opens the assault at once.
    void SiegeAttack();

    // ---- stock ----
    /// Counts `_value` more goods of the item's price class; objects without a valid class are skipped.
    void AddProductPrice(const ClassInventoryItem& _item, int _value);
    /// Counts the item and puts it into the stock of its kind.
    void AddProduct(const ClassInventoryItem& _item);
    /// Builds the shop stock of every product kind from the culture clan's goods.
    void AddProducts();

    // ---- pools ----
    void AddRecruit();
    void AddMercenary();

    template <class V>
    void fields(V& v) {
        v("build", build)("siege", siege)("recruit", recruit)("mercenary", mercenary);
        v("my_soldiers", my_soldiers)("buyed_products", buyed_products)("status", status)("arena", arena);
        v("old_buisness", old_buisness)("product", product)("product_price", product_price);
        v("create_buisness", create_buisness)("script_unit", script_unit)("script_info", script_info);
        v("timer_300", timer_300);
    }
    static void methods(engine::Methods<sc_global_build>& m);

private:
    sc_info* Info();
    sc_global_game* Game();
    bool Paused();
    // The building's record; nullptr when the map object or record is missing.
    ClassGlobalMapUnit* Record();
    // Random integer in [a, b) from the engine's generator.
    int Roll(int a, int b);
};
