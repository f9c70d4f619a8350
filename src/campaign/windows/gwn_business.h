// The campaign's economy windows: buying one of the six simple businesses of a
// building (window 46), the building's five production slots (69), the weekly
// income report (23) and the production business of one slot (59).
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/records_catalogue.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_box;
class gui_button2;
class gui_button_active;
class gui_inventory;
class gui_inventory_hard;
class gui_inventory_simple;
class gui_label;
class gui_list2;
class sc_global_build;
class sc_global_game;
class sc_info;
class sc_language;

namespace business_kit {

/// The inventory section an object belongs in by its kind: food and forage to
/// provisions, resources, furniture and animals to "other", baggage animals, siege
/// engines and ships to theirs, everything else among the things.
int SectionOf(const sc_info& info, int object);
/// The business kind `type`, none for an empty slot or a kind outside the catalogue.
const ClassBuisneseCreate* Kind(const sc_info& info, int type);
/// Brings a slot read from a save within the catalogue: an unknown kind empties it,
/// unknown objects, products and food are dropped, counts are held to the kind's
/// places and the stores to their limits. Each change logs one line; false when
/// something changed.
bool CheckSlot(const sc_info& info, ClassBuildBuisnes& slot, const std::string& where);

inline constexpr int kFoodMax = 40;      // food entries a business stores
inline constexpr int kProductMax = 100;  // products waiting to be taken

}  // namespace business_kit

/// Buys one of the six simple businesses in the visited building (window 46).
class gwn_bisnes : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_buy;
    engine::Handle<gui_label> lab_name, lab_money, lab_price, lab_profit;
    engine::Handle<gui_inventory_simple> inv_bisnes;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_build> script_build;

    int rank() const override { return 46; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("lab_name", lab_name)("lab_money", lab_money);
        v("lab_price", lab_price)("lab_profit", lab_profit)("inv_bisnes", inv_bisnes);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
        v("script_game", script_game)("script_build", script_build);
    }

private:
    window_kit::Once log_;
};

/// The building's production slots (window 69).
class gwn_buisnes_empty : public engine::Component {
public:
    engine::Handle<gui_button2> button_back;
    std::vector<engine::Handle<gui_button2>> button;  // one per offered slot
    engine::Handle<sc_language> language;
    engine::Handle<global_windows> script_windows;

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button", button)("language", language)("script_windows",
                                                                              script_windows);
    }
};

/// The weekly income report (window 23).
class gwn_profit : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_list2> list;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Color plus_color{1, 0.85f, 0.2f, 1};
    engine::Color minus_color{1, 0.3f, 0.25f, 1};

    int rank() const override { return 23; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("list", list)("script_windows", script_windows)("script_game",
                                                                                      script_game);
        v("script_info", script_info)("language", language)("plus_color", plus_color)("minus_color",
                                                                                      minus_color);
    }
};

/// One production slot of the visited building (window 59): the creation panel for
/// an empty slot, else the business with its tabs.
class gwn_create_buisnese : public gwn_activate {
public:
    int trader_price = 160;
    int provider_price = 120;
    engine::Handle<gui_button2> button_start, button_back, button_next, button_go_build, but_take_obj_inv,
        but_take_product, but_take_product_all, but_recruit_trader, but_recruit_provider;
    std::vector<engine::Handle<gui_button_active>> button_activate;
    engine::Handle<gui_label> lab_money, lab_info1, lab_cb_info, lab_cb_resources, lab_cb_buildprice,
        lab_need_objects, lab_start_buisness, lab_animals, lab_workers, lab_resources, lab_need_resources,
        lab_price_trader, lab_price_provider;
    engine::Handle<gui_box> box_trader, box_provider;
    engine::Handle<gui_inventory_simple> inv_create_buisness;
    engine::Handle<gui_inventory_hard> inv_resources, inv_objects, inv_animals, inv_food, inv_food_need,
        inv_workers;
    engine::Handle<gui_inventory> inv_products;
    engine::Texture tex_have, tex_have_not;
    engine::Handle<engine::GameObject> win_create, win_buisness;
    std::vector<engine::Handle<engine::GameObject>> window;  // the business panel's pages
    std::vector<bool> draw_money;                            // per page
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;
    engine::Color gray_color{0.45f, 0.45f, 0.45f, 1};
    engine::Handle<sc_global_build> script_build;
    int window_index = 0;
    int current_buisness = 0;

    int rank() const override { return 59; }
    void Activate() override;
    void CreateBuisnese();
    void SelectBuisnese();
    void TakeObjInv();
    void OpenWindow(int window);
    void LoadStartBuisness();
    bool CheckStartBuisness(bool help);
    void CheckWorkersButtons();
    void TakeAnimalsInv();
    void TakeFoodInv();
    void BuyWorkers();
    void TakeProduct();
    void TakeProductAll();
    void LoadObjects();
    bool CheckObjInv();
    void LoadAnimals();
    void LoadFood();
    void LoadFoodNeed();
    void LoadWorkers();
    void LoadProducts();
    /// The slot shown, none when the manager's slot index lies outside 0..4 or no building is bound.
    ClassBuildBuisnes* Slot();
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("trader_price", trader_price)("provider_price", provider_price)("button_start", button_start);
        v("button_back", button_back)("button_next", button_next)("button_go_build", button_go_build);
        v("but_take_obj_inv", but_take_obj_inv)("but_take_product", but_take_product);
        v("but_take_product_all", but_take_product_all)("but_recruit_trader", but_recruit_trader);
        v("but_recruit_provider", but_recruit_provider)("button_activate", button_activate);
        v("lab_money", lab_money)("lab_info1", lab_info1)("lab_cb_info", lab_cb_info);
        v("lab_cb_resources", lab_cb_resources)("lab_cb_buildprice", lab_cb_buildprice);
        v("lab_need_objects", lab_need_objects)("lab_start_buisness", lab_start_buisness);
        v("lab_animals", lab_animals)("lab_workers", lab_workers)("lab_resources", lab_resources);
        v("lab_need_resources", lab_need_resources)("lab_price_trader", lab_price_trader);
        v("lab_price_provider", lab_price_provider)("box_trader", box_trader)("box_provider", box_provider);
        v("inv_create_buisness", inv_create_buisness)("inv_resources", inv_resources)("inv_objects",
                                                                                      inv_objects);
        v("inv_animals", inv_animals)("inv_food", inv_food)("inv_food_need", inv_food_need);
        v("inv_workers", inv_workers)("inv_products", inv_products)("tex_have", tex_have);
        v("tex_have_not", tex_have_not)("win_create", win_create)("win_buisness", win_buisness);
        v("window", window)("draw_money", draw_money)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("script_game", script_game);
        v("gray_color", gray_color)("script_build", script_build)("window_index", window_index);
        v("current_buisness", current_buisness);
    }

private:
    window_kit::Once log_;
    const ClassBuisneseCreate* ShownKind();
    void Pay(int price);
    void Help(int text);
    void Visit();
    void Recruit(bool& hired, int price);
    // Puts product `at` of the slot's list into its section; false (with the help
    // text) when that section is full.
    bool TakeProductAt(ClassBuildBuisnes& slot, std::size_t at);
};
