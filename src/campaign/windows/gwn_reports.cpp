// The loss reports and the banners window.
#include "campaign/windows/gwn_reports.h"

#include <cmath>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

// Shows the campaign's losses and lets the player buy and carry banners. The three loss reports
// read lists held by the window manager when they are activated, and after that only wait to be
// closed. The banners window builds one grid cell per banner in the campaign data; each cell keeps
// its banner's index, which is how a selection leads back to the banner. Buying or using a banner
// changes the campaign data, and using one rebuilds the grid.
ENGINE_COMPONENT(gwn_death_horses);
ENGINE_COMPONENT(gwn_death_soldiers);
ENGINE_COMPONENT(gwn_deserters);
ENGINE_COMPONENT(gwn_flags);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBack = 2;                                            // menu_button
constexpr int kBuy = 5;                                             // other
constexpr int kBought = 29, kUse = 30, kUsed = 31, kNoFlag = 32;    // gwn_other
constexpr int kDesertersInfo = 33, kDeserters = 34, kToSpirit = 67;
constexpr int kDeadAnimals = 120, kDeadSoldiers = 123;
constexpr int kNoMoney = 0;  // gwn_help_simple


}  // namespace

// Writes one row per group and returns the summed count. A group whose clan or type is unknown is
// left out of both: counts of 3 and 2 plus an unknown group of 4 give two rows and a sum of 5. A
// null list skips the rows but still gives the sum.
int FillLossNames(gui_list* list, sc_info& info, const std::vector<ClassGlobalTypeUnit>& groups,
                  window_kit::Once& log, const char* who) {
    if (list) {
        list->Reset();
    }
    int sum = 0;
    for (const ClassGlobalTypeUnit& g : groups) {
        const ClassClan* c = map_lookups::At(info.clan, g.clan);
        if (!c || !map_lookups::At(c->units, g.type)) {
            log.Log(std::string(who) + ": no unit type " + std::to_string(g.type) + " of clan " +
                    std::to_string(g.clan) + "; left out of the report");
            continue;
        }
        if (list) {
            list->names.push_back(info.GetUnitName(g));
            list->colors.push_back(engine::Color::white());
        }
        sum += g.count;
    }
    return sum;
}

// ---- the hunger reports ----------------------------------------------------------------

global_windows* gwn_hunger_report::Manager() {
    // Searches only while the handle is empty. A failed search is therefore repeated on the next
    // call, and a found manager is reused.
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

void gwn_hunger_report::ButtonClose() {
    if (global_windows* w = Manager()) {
        w->Close();
    }
}

void gwn_hunger_report::on_update() {
    if (Take(button_close)) {
        ButtonClose();
    }
}

void gwn_death_horses::Activate() {
    global_windows* w = Manager();
    sc_language* l = window_kit::LanguageOf(language, w);
    if (!w) {
        return;
    }
    if (gui_inventory* grid = inventory.get()) {
        grid->Reset();
        // The grid gets its campaign data before SetObjects is called; a link it already has is
        // kept.
        if (!grid->script_info) {
            grid->script_info = w->script_info;
        }
        grid->SetObjects(w->death_horses, nullptr, true);
    }
    if (l) {
        // Counts list entries, one per animal, whereas the soldier report adds up the counts of
        // its groups.
        SetText(lab_name, l->GetText(l->gwn_other, kDeadAnimals) + " (" + std::to_string(w->death_horses.size()) + ")");
    }
}

void gwn_death_soldiers::Activate() {
    global_windows* w = Manager();
    sc_language* l = window_kit::LanguageOf(language, w);
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!w || !info) {
        return;
    }
    const int sum = FillLossNames(list.get(), *info, w->death_soldiers, log_, "gwn_death_soldiers");
    // The rows do not depend on this: without texts the list is still filled and only the caption
    // stays as it was.
    if (l) {
        SetText(lab_name, l->GetText(l->gwn_other, kDeadSoldiers) + " (" + std::to_string(sum) + ")");
    }
}

// ---- deserters ----------------------------------------------------------------------

void gwn_deserters::Activate() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !info) {
        return;
    }
    const int sum = FillLossNames(list.get(), *info, w->deserter, log_, "gwn_deserters");
    if (l) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(lab_info, l->GetText(l->gwn_other, kDesertersInfo));
        SetText(lab_deserters, l->GetText(l->gwn_other, kDeserters) + "(" + std::to_string(sum) + ")");
    }
}

void gwn_deserters::on_update() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (w && Take(button_back)) {
        w->Back();
    }
}

// ---- banners ------------------------------------------------------------------------

ClassFlag* gwn_flags::Selected(sc_info& info, ClassISObject** cell) {
    // Goes from the selected position to the cell, then from the cell's index to the banner. The
    // position alone would not do, because Activate sorts the grid after filling it. The cell can
    // be set while the result is null, but a non-null result guarantees a cell.
    gui_inventory_simple* grid = inv_flags.get();
    ClassISObject* c = grid ? map_lookups::At(grid->objects, grid->select_num) : nullptr;
    if (cell) {
        *cell = c;
    }
    return c ? map_lookups::At(info.flag, c->index) : nullptr;
}

void gwn_flags::Activate() {
    auto [w, l, info, game] = window_kit::Find(*this);
    gui_inventory_simple* grid = inv_flags.get();
    if (!w || !l || !info || !grid) {
        engine::log("gwn_flags: no window manager, texts, campaign data or banner grid; no banners");
        return;
    }
    grid->Reset();
    // At least one column, which also keeps the division below from dividing by zero.
    const int columns = grid->scale.x >= 1 ? static_cast<int>(grid->scale.x) : 1;
    const int banners = static_cast<int>(info->flag.size());
    // Rows are rounded up and one more is added: 10 banners in 4 columns give (10 + 3) / 4 = 3,
    // plus 1, so 4 rows.
    grid->scale.y = static_cast<float>((banners + columns - 1) / columns + 1);
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*info, game);
    const int carried = army ? army->flag : 0;
    for (int i = 0; i < banners; ++i) {
        ClassFlag& f = info->flag[static_cast<std::size_t>(i)];
        ClassISObject cell;
        cell.price = f.price;
        cell.index = i;
        if (engine::TextureAsset* t = f.res_image.LoadAsync().get()) {
            cell.image = t->texture();
        }
        // The order of the cases matters. Banner 0 gets the "no flag" text even when it is the
        // carried one, and the carried banner shows as used before its purchase state is looked
        // at. A free banner counts as bought; a priced one not yet bought stays blank.
        if (i == 0) {
            cell.text_0 = l->GetText(l->gwn_other, kNoFlag);
        } else if (i == carried) {
            cell.text_0 = l->GetText(l->gwn_other, kUsed);
        } else if (!f.buyed && f.price != 0) {
            cell.text_0.clear();
        } else {
            cell.text_0 = l->GetText(l->gwn_other, kBought);
        }
        grid->objects.push_back(cell);
    }
    grid->Sort2();
    CheckFightSpirit();
}

void gwn_flags::CheckFightSpirit() {
    auto [w, l, info, game] = window_kit::Find(*this);
    gui_label* label = lab_fight_spirit.get();
    if (!label || !info) {
        return;
    }
    const ClassFlag* f = Selected(*info);
    // A bonus below 1 hides the text just as having no selection does; a bonus of 5 reads "+5"
    // followed by the caption.
    if (!f || f->fight_spirit < 1) {
        label->set_enabled(false);
        return;
    }
    label->set_enabled(true);
    label->text = "+" + std::to_string(f->fight_spirit) + " " + (l ? l->GetText(l->gwn_other, kToSpirit) : "");
}

void gwn_flags::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_buy, l->GetText(l->other, kBuy));
    SetText(button_use, l->GetText(l->gwn_other, kUse));
    SetText(lab_money, std::to_string(info->money));
    if (Take(button_back)) {
        w->Back();
        return;
    }
    ClassISObject* cell = nullptr;
    ClassFlag* f = Selected(*info, &cell);
    // No separate test of cell is needed, since Selected returns a banner only when there is a
    // cell.
    if (Take(button_buy) && f && !f->buyed) {
        // Too little money ends the update before anything is changed.
        if (!info->CheckMoney(cell->price)) {
            w->Help(kNoMoney);
            return;
        }
        f->buyed = true;
        cell->text_0 = l->GetText(l->gwn_other, kBought);
        // The price is taken through exactly one of the two paths: the running map if there is
        // one, otherwise the campaign data directly.
        if (game) {
            game->AddMoney(-cell->price, true);
        } else {
            info->AddMoney(-cell->price);
        }
    }
    if (Take(button_use) && cell && f) {
        // The new index is stored on the army before the figure on the map is told to refresh its
        // flag.
        if (ClassGlobalMapUnit* army = window_kit::PlayerArmy(*info, game)) {
            army->flag = cell->index;
        }
        if (sc_global_unit* figure = game ? game->script_unit.get() : nullptr) {
            figure->ActivateFlag();
        }
        Activate();
        // Activate has emptied and refilled the grid, so the old cell pointer no longer points at
        // a valid element. Cell and banner are looked up again before the buttons are set.
        cell = nullptr;
        f = Selected(*info, &cell);
    }
    if (f) {
        // A free banner can be used without buying it. Buy and use are therefore never enabled
        // together, and both are off when nothing is selected.
        const bool usable = f->buyed || f->price == 0;
        window_kit::Enable(button_buy, !usable);
        window_kit::Enable(button_use, usable);
    } else {
        window_kit::Enable(button_buy, false);
        window_kit::Enable(button_use, false);
    }
    if (gui_inventory_simple* grid = inv_flags.get(); grid && grid->select) {
        // Cleared once handled, so the bonus label is refreshed once per selection and not on
        // every update.
        grid->select = false;
        CheckFightSpirit();
    }
}
