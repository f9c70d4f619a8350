// The recruiting and promotion window: one army list (the player's squad, another
// army, a town's volunteers or a tavern), recruiting soldiers from it for money and
// promoting the player's own soldiers who have gathered enough experience.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class gui_bar;
class gui_button2;
class gui_inventory;
class gui_inventory_custom;
class gui_label;
class gui_list;
class gui_new_label;
class gui_units;
class sc_body_screen;
class sc_global_game;
class sc_language;

/// What one promotion step tells the loop that runs it.
enum class EnumReturnVoid : int {
    return_none = 0,
    return_true = 1,     // promoted, and the group can be promoted again
    return_false = 2,
    return_break = 3,    // stop the running loop: no money, or no experience left
    return_restart = 4,  // the group was used up and left the list
};

/// Row and unit-type checks the army windows share: groups come from saves and scene
/// data, so every clan and type index is looked up, never trusted.
namespace army_rows {

/// The group's unit type; none for a clan or type that does not exist.
const ClassGlobalUnit* TypeOf(sc_info& info, const ClassGlobalTypeUnit& group);
ClassGlobalUnit* TypeOfMutable(sc_info& info, const ClassGlobalTypeUnit& group);
/// Reads negative counts and experience as 0, an experience maximum below 1 as the
/// default, and keeps count_alive within the count; logs one line per list that needed it.
void Sanitize(std::vector<ClassGlobalTypeUnit>& groups, const std::string& owner, window_kit::Once& log);
/// The sums of count and count_alive over a list, in 64 bits and pinned.
int CountSum(const std::vector<ClassGlobalTypeUnit>& groups);
int AliveSum(const std::vector<ClassGlobalTypeUnit>& groups);
/// The map army component of a record, else none.
sc_global_unit* ObjectOf(ClassGlobalMapUnit& record);
/// Recounts a map unit, through its map object when it has one (speed and power too).
void Recount(ClassGlobalMapUnit& record);
}  // namespace army_rows

class gwn_units : public sc_window {
public:
    static constexpr int kPriceSquad = 5, kPricePrisoners = 30, kPriceTavern = 50;

    engine::Handle<engine::GameObject> upgrade_window;  // the promotion panel
    engine::Handle<engine::GameObject> recruit;         // the recruit panel
    engine::Handle<gui_button2> button_back, button_recruit, button_recruit_type, button_recruit_all;
    engine::Handle<gui_button2> button_upgrade, button_upgrade_type_random, button_upgrade_all_random;
    engine::Handle<gui_button2> button_dialog, button_window_upgrade, button_window_upgrade_all;
    engine::Handle<gui_button2> button_window_upgrade_all_random, button_back_upgrade;
    engine::Handle<gui_button2> button_set_unit;  // authoring only
    engine::Handle<gui_units> list;
    engine::Handle<gui_list> list_upgrade;
    engine::Handle<gui_inventory> inventory;
    engine::Handle<gui_inventory_custom> skills;
    engine::Handle<gui_label> label_money;
    engine::Handle<gui_new_label> label_price;
    engine::Handle<gui_label> label_count;
    engine::Handle<gui_label> label_level;
    engine::Handle<gui_new_label> lab_price;
    engine::Handle<gui_bar> bar_squad;
    std::vector<engine::Handle<gui_label>> label;  // 0..3 used
    std::vector<engine::Handle<gui_bar>> bar;      // 0..3 used
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_body_screen> body_screen;
    // The map unit shown, as its index in sc_info.global_unit: the window edits the
    // record there. -1 none.
    int global_unit = -1;
    int armor = 0;
    int max_units = 0;
    bool avatars = false;

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;

    /// Recruits one soldier of row `_row` of the shown list into the player's army;
    /// false when refused (with its help text) or when there is nothing to recruit.
    bool Recruit(int _row);
    void UpdateRecruit();
    void UpdateUpgrade();
    void ColculateSolders();
    void ActivateUpgrateWindow(bool _activate);
    /// Promotes one soldier of row `_unit`: to a random next type with `_random`, else
    /// to the one picked in list_upgrade.
    EnumReturnVoid Upgrade(int _unit, bool _random);
    void CheckUpgrade();
    void AddSkills();

    /// The recruit price of one soldier of `unit` at the window's unit_price, pinned.
    int RecruitPrice(const ClassGlobalUnit& unit);
    /// The highest unit level the player may recruit.
    int LevelCap();
    /// The shown map unit's record (for volunteers or the tavern, the pool of that building);
    /// none when the index is out of range.
    ClassGlobalMapUnit* Shown();
    /// Promotion is only for the player's own soldiers.
    bool OwnList();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("upgrade_window", upgrade_window)("recruit", recruit)("button_back", button_back);
        v("button_recruit", button_recruit)("button_recruit_type", button_recruit_type);
        v("button_recruit_all", button_recruit_all)("button_upgrade", button_upgrade);
        v("button_upgrade_type_random", button_upgrade_type_random);
        v("button_upgrade_all_random", button_upgrade_all_random)("button_dialog", button_dialog);
        v("button_window_upgrade", button_window_upgrade)("button_window_upgrade_all", button_window_upgrade_all);
        v("button_window_upgrade_all_random", button_window_upgrade_all_random);
        v("button_back_upgrade", button_back_upgrade)("button_set_unit", button_set_unit)("list", list);
        v("list_upgrade", list_upgrade)("inventory", inventory)("skills", skills)("label_money", label_money);
        v("label_price", label_price)("label_count", label_count)("label_level", label_level);
        v("lab_price", lab_price)("bar_squad", bar_squad)("label", label)("bar", bar);
        v("script_game", script_game)("body_screen", body_screen)("global_unit", global_unit);
        v("armor", armor)("max_units", max_units)("avatars", avatars);
    }

private:
    int build_list_ = -1;  // the building's pool shown for volunteers and the tavern; -1 by the list kind
    window_kit::Once log_;
    global_windows* Windows();
    sc_global_game* Game();
    // The player's map army, the one recruits join; none without a controller.
    sc_global_unit* PlayerArmy();
    // Row `row` of the shown list and its unit type; none when either is missing.
    ClassGlobalTypeUnit* Row(int row);
    const ClassGlobalUnit* RowType(int row);
    void Select();
    void Display();
    void Buttons();
    void RecruitRepeated(int row, int times);
    void UpgradeRepeated(int row, int times, bool random, bool need_experience);
    void UpgradeAllRandom();
    void OpenUpgradeList();
    void SetUnit();
};
