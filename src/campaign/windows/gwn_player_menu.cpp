// The new-campaign window.
#include "campaign/windows/gwn_player_menu.h"

#include <algorithm>
#include <string>

#include "campaign/windows/gwn_player_face.h"
#include "campaign/windows/window_kit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_mobile_label.h"

// Runs the new-campaign window from choosing options to starting the world. Activate fills the
// nation list, name fields and difficulty slider from the campaign data. After that, on_update
// refreshes the current page's texts and moves window_index back and forth. On the last page a
// background button sets history and calls PlayGame, which writes the nation, names, skills,
// looks, equipment, inventory, ship and money into sc_info and then creates the world. The vector
// clan links the two halves: a row selected in list_clan means nothing without the clan number
// stored at the same position, so Activate has to run before PlayGame.
ENGINE_COMPONENT(gwn_player_menu);

namespace {

// Each group holds positions in the text list named at the end of its line, so a number is only
// meaningful together with that list: 0 is kTextPlace in gwn_other but kTextYes in menu_button.
constexpr int kTextNext = 18, kTextDifficulty = 27, kTextPlace = 0, kTextYourName = 83, kTextStateName = 84,
              kTextMoney = 85, kTextWho = 86, kTextItemLimit = 126, kTextRetreat = 127;  // gwn_other
constexpr int kTextYes = 0, kTextNo = 1, kTextBack = 2;                                 // menu_button
constexpr int kTextSpirit = 3, kTextFood = 9, kTextStamina = 13, kTextForage = 31;     // gwn_info
// These must stay equal to kHairColour and kBeardColour in gwn_player_face::Slot, because PlayGame
// passes them to gwn_player_face::SetBody.
constexpr int kHairColourSlot = 4, kBeardColourSlot = 5;
// Covers slots 0 to 2. Slot 3, the face, is not drawn from the kit, and the two colour slots are
// set separately.
constexpr int kDrawnBodySlots = 3;  // head, hair style, beard
// Bounds for random.range, whose upper end is excluded, so drawn values run from 70 to 99.
constexpr int kConditionMin = 70, kConditionEnd = 100;
// Tied to kStartMoneyLevels: with 5 money levels and a top difficulty of 4, the hardest setting
// still leaves one level of money, 5000. Raising this alone would bring the starting money down to
// zero.
constexpr int kMaxDifficulty = 4;

using window_kit::Enable;
using window_kit::SetText;

// One entry of a list the kit draws from; -1 for an empty list.
int Draw(engine::Random& random, const std::vector<int>& list) {
    if (list.empty()) {
        return -1;
    }
    // The upper bound is excluded, so a list of three entries is indexed 0 to 2. An entry that
    // appears twice in the list is twice as likely to be drawn.
    return list[static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())))];
}

// A kit may have fewer lists than there are slots. The shared empty list stands in for a missing
// one, which Draw then turns into -1; it is static because the function returns a reference that
// must outlive the call.
const std::vector<int>& Values(const std::vector<ClassInt>& lists, std::size_t i) {
    static const std::vector<int> none;
    return i < lists.size() ? lists[i].value : none;
}

}  // namespace

sc_info* gwn_player_menu::Info() {
    return engine::Linked(engine(), script_info, "Info");
}

global_windows* gwn_player_menu::Windows() {
    return window_kit::ManagerOf(script_windows, engine());
}

sc_language* gwn_player_menu::Language() {
    return engine::Linked(engine(), language, "Language");
}

void gwn_player_menu::Activate() {
    sc_info* info = Info();
    sc_language* l = Language();
    if (!info || !l) {
        engine::log("gwn_player_menu: no campaign data or texts; the window stays empty");
        return;
    }
    // Both the row-to-clan table and the visible list are emptied first, so opening the window
    // again does not append the nations a second time.
    clan.clear();
    gui_list* list = list_clan.get();
    if (list) {
        list->Reset();
    }
    const ClassMod& mod = info->current_mod;
    // Entry 0 of the setting's clan list is skipped. With clans {0, 3, 8} the rows become 3 and 8,
    // so selecting row 1 later yields clan 8.
    for (std::size_t pos = 1; pos < mod.clans.size(); ++pos) {
        const int m = mod.clans[pos];
        if (m < 0 || static_cast<std::size_t>(m) >= info->clan.size()) {
            engine::log("gwn_player_menu: the setting lists clan " + std::to_string(m) + ", which does not exist");
            continue;
        }
        const ClassClan& r = info->clan[static_cast<std::size_t>(m)];
        // The clan's own name is the default. A setting with a non-empty clan_name table overrides
        // it by the clan's index, and an index outside that table keeps the default.
        int name = r.name_index;
        if (!mod.clan_name.empty()) {
            if (r.index >= 0 && static_cast<std::size_t>(r.index) < mod.clan_name.size()) {
                name = mod.clan_name[static_cast<std::size_t>(r.index)];
            } else {
                engine::log("gwn_player_menu: no clan name for clan " + std::to_string(r.index));
            }
        }
        if (list) {
            list->names.push_back(l->GetText(l->clan_name, name));
            list->colors.push_back(r.color);
        }
        // Pushed in the same pass as the visible name and colour, and only for clans that exist,
        // so row numbers and positions in clan stay equal. Without a list widget the table is
        // still filled and PlayGame takes row 0.
        clan.push_back(m);
    }
    if (global_windows* w = Windows()) {
        w->SelectList(0, 0);
    }
    if (gui_mobile_label* field = lab_name.get()) {
        field->text = info->player_name;
    }
    if (gui_mobile_label* field = lab_clan_name.get(); field && !info->clan.empty()) {
        field->text = info->clan[0].name;
    }
    if (gui_slider* slider = slider_difficulty.get()) {
        slider->min = 0;
        // The slider never offers a difficulty without data: three entries give a maximum of 2,
        // seven are cut to 4, and an empty table gives 0.
        slider->max = std::clamp(static_cast<int>(info->difficulties.size()) - 1, 0, kMaxDifficulty);
        slider->value = std::clamp(info->difficulty, slider->min, slider->max);
    }
    // window_index is not reset here, so the button is matched to the page the window already
    // stands on.
    Enable(button_back, window_index != 0);
}

void gwn_player_menu::ShowPage() {
    for (std::size_t i = 0; i < window.size(); ++i) {
        if (engine::GameObject* page = window[i].get()) {
            // Switches off every page but the current one; null entries are skipped.
            page->set_active(static_cast<int>(i) == window_index);
        }
    }
}

// Runs on each update while page 0 is shown. It copies the slider into info.difficulty, which
// PlayGame later reads for the level and the inventory, so the stored value follows the slider
// without a separate confirm step.
void gwn_player_menu::DifficultyPage(sc_info& info, sc_language& l) {
    gui_slider* slider = slider_difficulty.get();
    const int last = std::clamp(static_cast<int>(info.difficulties.size()) - 1, 0, kMaxDifficulty);
    const int value = std::clamp(slider ? slider->value : info.difficulty, 0, last);
    info.difficulty = value;
    if (slider) {
        slider->text = l.GetText(l.gwn_other, kTextDifficulty) + " - " + l.GetText(l.gwn_difficulty, value);
    }
    if (gui_label* icon = lab_difficulty.get()) {
        if (static_cast<std::size_t>(value) < info.res_icon_difficulty.path.size()) {
            // A null asset leaves the icon's previous texture in place.
            if (engine::TextureAsset* t = info.res_icon_difficulty.LoadAsync(value).get()) {
                icon->texture = t->texture();
            }
        }
    }
    // Must give the same sum PlayGame pays out. Difficulty 2 shows 25000 - 10000 = 15000.
    SetText(lab_money, std::to_string(kStartMoneyLevels * kStartMoneyPerLevel - kStartMoneyPerLevel * value));
    SetText(lab_dif_money, l.GetText(l.gwn_other, kTextMoney) + " - ");
    // With no difficulty table, value is 0 but there is no entry to read, so the rule labels keep
    // their old text.
    if (info.difficulties.empty()) {
        return;
    }
    const ClassDifficulty& d = info.difficulties[static_cast<std::size_t>(value)];
    const auto rule = [&](const engine::Handle<gui_label>& label, const std::string& caption, bool on) {
        SetText(label, caption + " - " + l.GetText(l.menu_button, on ? kTextYes : kTextNo));
    };
    SetText(lab_dif_level, l.GetText(l.window_level, 0) + " - " + std::to_string(d.level));
    SetText(lab_dif_retreat, l.GetText(l.gwn_other, kTextRetreat) + " - " + std::to_string(d.retreat));
    rule(lab_dif_spirit, l.GetText(l.gwn_info, kTextSpirit), d.squad_fight_spirit);
    rule(lab_dif_food, l.GetText(l.gwn_info, kTextFood), d.squad_food);
    rule(lab_dif_stamina, l.GetText(l.gwn_info, kTextStamina), d.squad_stamina);
    rule(lab_dif_food_animal, l.GetText(l.gwn_info, kTextForage), d.animal_food);
    rule(lab_dif_item_permision, l.GetText(l.gwn_other, kTextItemLimit), d.item_permission);
}

void gwn_player_menu::on_update() {
    sc_info* info = Info();
    sc_language* l = Language();
    if (!info || !l) {
        return;
    }
    if (gui_button2* ok = button_ok.get()) {
        ok->text = l->GetText(l->gwn_other, kTextNext);
    }
    if (gui_button2* back = button_back.get()) {
        back->text = l->GetText(l->menu_button, kTextBack);
    }
    switch (window_index) {
        case 0:
            DifficultyPage(*info, *l);
            break;
        case 1:
            SetText(lab_player_name, l->GetText(l->gwn_other, kTextYourName));
            SetText(lab_player_clan_name, l->GetText(l->gwn_other, kTextStateName));
            break;
        case 2:
            SetText(lab_state, l->GetText(l->gwn_other, kTextPlace));
            break;
        case 3:
            SetText(lab_history, l->GetText(l->gwn_other, kTextWho));
            for (std::size_t i = 0; i < button_history.size(); ++i) {
                if (gui_button2* b = button_history[i].get()) {
                    b->text = l->GetText(l->gwn_start_history, static_cast<int>(i));
                }
                if (window_kit::Take(button_history[i])) {
                    history = static_cast<int>(i);
                    PlayGame();
                    // Leaves at once, since PlayGame may have switched to another window; the page
                    // buttons below must not act in the same update.
                    return;
                }
            }
            break;
        default:
            break;
    }
    if (window_kit::Take(button_ok) && window_index < kPages) {
        ++window_index;
        Enable(button_back, window_index != 0);
        // Reaching page 3 disables both buttons, overriding the Enable just above. From there a
        // background button is the way on, and there is no return to the earlier pages.
        if (window_index >= kPages - 1) {
            Enable(button_ok, false);
            Enable(button_back, false);
        }
        ShowPage();
    } else if (window_kit::Take(button_back) && window_index > 0) {
        --window_index;
        Enable(button_back, window_index != 0);
        ShowPage();
    }
}

void gwn_player_menu::PlayGame() {
    sc_info* info = Info();
    global_windows* w = Windows();
    if (!info) {
        engine::log("gwn_player_menu.PlayGame: no campaign data");
        return;
    }
    if (info->world_loaded) {
        // A second start would build every clan's armies and buildings again.
        engine::log("gwn_player_menu.PlayGame: the campaign has already started");
        return;
    }
    engine::Random& random = engine().random();
    // 1. The nation: the player's army is set down in its land.
    int n = -1;
    // The selected row is turned into a clan number through the table built by Activate. An empty
    // table leaves n at -1, which is also what ends up in save_info.player_nation.
    if (!clan.empty()) {
        int row = list_clan ? list_clan->select_num : 0;
        if (row < 0 || static_cast<std::size_t>(row) >= clan.size()) {
            engine::log("gwn_player_menu: nation row " + std::to_string(row) + " is past the list; the first is used");
            row = 0;
        }
        n = clan[static_cast<std::size_t>(row)];
        if (!info->global_unit.empty()) {
            info->global_unit[0].friend_ = n;
        }
    } else {
        engine::log("gwn_player_menu: no nation to choose; the army starts where it was authored");
    }
    // 2, 3. Names and the slot's keys, stored as typed.
    if (gui_mobile_label* field = lab_name.get()) {
        info->player_name = field->text;
    }
    if (gui_mobile_label* field = lab_clan_name.get(); field && !info->clan.empty()) {
        info->clan[0].name = field->text;
        info->clan[0].name_text = field->text;
    }
    engine::Settings& settings = engine().settings();
    settings.set_string(SlotKey(info->save_index, "player_name"), info->player_name);
    settings.set_string(SlotKey(info->save_index, "clan_name"), info->clan.empty() ? "" : info->clan[0].name);
    settings.set_int(SlotKey(info->save_index, "difficulty"), info->difficulty);
    // 4, 5. The kit of this background in that nation.
    ClassClanPlayerHistory kit;
    // The kit belongs to a pair of nation and background. If either is missing, the
    // default-constructed kit goes through all the steps below, so they need no special case.
    if (n >= 0 && static_cast<std::size_t>(n) < info->clan.size()) {
        const auto& kits = info->clan[static_cast<std::size_t>(n)].player_history;
        if (history >= 0 && static_cast<std::size_t>(history) < kits.size()) {
            kit = kits[static_cast<std::size_t>(history)];
        } else {
            engine::log("gwn_player_menu: clan " + std::to_string(n) + " has no kit for background " +
                        std::to_string(history) + "; the default kit is used");
        }
    }
    ClassStartHistory start;
    if (history >= 0 && static_cast<std::size_t>(history) < info->start_history.size()) {
        start = info->start_history[static_cast<std::size_t>(history)];
    } else {
        engine::log("gwn_player_menu: no background " + std::to_string(history) + "; none is added");
    }
    info->save_info.player_nation = n;
    info->save_info.player_history = history;
    // 6, 7. Level, points, the background's skills, health.
    ClassGlobalUnit& u = info->player_unit();
    const int difficulty = std::clamp(info->difficulty, 0, kMaxDifficulty);
    if (static_cast<std::size_t>(difficulty) < info->difficulties.size()) {
        u.level = info->difficulties[static_cast<std::size_t>(difficulty)].level;
    }
    // The points come from the difficulty's level alone, before the background's levels are added.
    // Level 3 with a background of 2 gives 6 points and level 5; swapping the two lines would give
    // 10.
    u.skills.score = 2 * u.level;
    u.level += start.level;
    // Background skills are added to the scores the unit already has, and the shorter of the two
    // lists ends the loop.
    for (std::size_t j = 0; j < start.skill.size() && j < u.skills.skill.size(); ++j) {
        u.skills.skill[j].score += start.skill[j];
    }
    for (std::size_t i = 0; i < start.base_skill.size() && i < u.skills.base_skill.size(); ++i) {
        u.skills.base_skill[i].score += start.base_skill[i];
    }
    // Called after level and skills are final, so it works from the finished unit.
    info->SetHealthUnit(u);
    // 8. Body: one colour for hair and beard, then head, hair style and beard.
    int hair = Draw(random, kit.hair_color);
    // An empty draw falls back to colour 0 silently, while a number past a non-empty colour table
    // is logged first: with 6 colours, a drawn 7 becomes 0. When the table is empty the drawn
    // number is kept unchecked.
    if (hair < 0 || (!info->color_player_hair.empty() && static_cast<std::size_t>(hair) >= info->color_player_hair.size())) {
        if (hair >= 0) {
            engine::log("gwn_player_menu: hair colour " + std::to_string(hair) + " is not in the table; the first is used");
        }
        hair = 0;
    }
    gwn_player_face::SetBody(u, kHairColourSlot, hair);
    gwn_player_face::SetBody(u, kBeardColourSlot, hair);
    for (int slot = 0; slot < kDrawnBodySlots; ++slot) {
        const int value = Draw(random, Values(kit.body, static_cast<std::size_t>(slot)));
        // Nothing to draw leaves the slot's current value as it is.
        if (value >= 0) {
            gwn_player_face::SetBody(u, slot, value);
        }
    }
    // 9. Equipment, each piece a little worn.
    const auto object_ok = [&](int object) {
        // Rejects the -1 from Draw as well as numbers past the catalogue, so the callers need one
        // test for both.
        return object >= 0 && static_cast<std::size_t>(object) < info->objects.size();
    };
    for (std::size_t slot = 0; slot < kit.armor.size() && slot < u.item.size(); ++slot) {
        int object = Draw(random, kit.armor[slot].value);
        // An empty list leaves the unit's existing item alone, unlike an unknown object below,
        // which replaces it with object 0.
        if (object < 0) {
            continue;
        }
        if (!object_ok(object)) {
            engine::log("gwn_player_menu: no catalogue object " + std::to_string(object) + "; slot " +
                        std::to_string(slot) + " stays empty");
            object = 0;
        }
        u.SetItemIndex(static_cast<int>(slot), object);
        u.item[slot].condition = static_cast<float>(random.range(kConditionMin, kConditionEnd));
        u.item[slot].health = 100;
    }
    // 10, 11. Inventory through the checked add, so no section is overfilled.
    info->ColculateInventoryMax();
    // Both failures are logged and skipped, so one bad or surplus object does not stop the rest of
    // the kit.
    const auto add = [&](int section, int object, float condition, float health) {
        if (!object_ok(object)) {
            engine::log("gwn_player_menu: no catalogue object " + std::to_string(object) + " for the inventory");
            return;
        }
        if (!info->AddInventory(static_cast<EnumInventoryType>(section),
                                Functions::ReturnInvetoryItem(object, condition, health))) {
            engine::log("gwn_player_menu: inventory section " + std::to_string(section) + " is full; object " +
                        std::to_string(object) + " is left out");
        }
    };
    // An easier campaign gets more tries per section. An inventory_count of 2 at difficulty 1
    // gives 2 * (5 - 1) = 8 tries, of which about a third are skipped below, leaving five or six
    // objects on average.
    const int attempts = kit.inventory_count * (kStartMoneyLevels - info->difficulty);
    for (std::size_t j = 0; j < kit.inventory.size(); ++j) {
        const std::vector<int>& list = kit.inventory[j].value;
        // The emptiness test keeps a section without objects from logging a bad object on every
        // try.
        for (int a = 0; !list.empty() && a < attempts; ++a) {
            if (random.range(0, 3) == 0) {
                continue;
            }
            const int object = Draw(random, list);
            const auto condition = static_cast<float>(random.range(kConditionMin, kConditionEnd));
            const auto health = static_cast<float>(random.range(kConditionMin, kConditionEnd));
            add(static_cast<int>(j), object, condition, health);
        }
    }
    // These objects are the fixed part of the kit: each one is added once, whatever the difficulty
    // and without the random skip.
    for (std::size_t j = 0; j < kit.inventory_main.size(); ++j) {
        for (int object : kit.inventory_main[j].value) {
            const auto condition = static_cast<float>(random.range(kConditionMin, kConditionEnd));
            const auto health = static_cast<float>(random.range(kConditionMin, kConditionEnd));
            add(static_cast<int>(j), object, condition, health);
        }
    }
    // 12. The ship.
    if (!info->clan.empty()) {
        // Only the first ship is replaced; later entries stay.
        std::vector<int>& ships = info->clan[0].ships;
        if (ships.empty()) {
            ships.push_back(kit.ship);
        } else {
            ships[0] = kit.ship;
        }
    }
    // The same ship also goes into the inventory. Its condition is drawn from 0 to 99, a wider
    // range than for the other objects, and its health is fixed at 100.
    add(static_cast<int>(EnumInventoryType::Корабли), kit.ship, static_cast<float>(random.range(0, 100)), 100);
    // 13, 14. Money, then the world.
    const int chosen = slider_difficulty ? slider_difficulty->value : info->difficulty;
    info->AddMoney(std::clamp((kStartMoneyLevels - chosen) * kStartMoneyPerLevel, 0,
                              kStartMoneyLevels * kStartMoneyPerLevel));
    // Comes after every choice has been written to info, so the world is created from the finished
    // player and not from the authored defaults.
    info->CreateGlobalUnits();
    // 15. The skills window; leaving it returns to the running map.
    if (w) {
        w->ActivateWindow(true, Gwn(EnumGWN::menu_skills), true);
        if (w->window_num != Gwn(EnumGWN::menu_skills)) {
            w->Close();  // no skills window: the map must not stay paused behind this one
        }
        // This is the window manager's own history, not this class's history, which holds the
        // chosen background.
        w->history.clear();
    }
}
