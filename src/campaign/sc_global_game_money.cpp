// Campaign controller: money changes with their label, the developer top-up and
// the weekly income report.
#include <cmath>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/sc_info.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "widgets/gui_label.h"

namespace {

using map_lookups::At;

// Books money for the player, shows the change on a label for a while, and settles the army's
// week. AddMoney gathers visible changes in add_money, ShowMoneyLabel turns the sum into text and
// colour, and MoneyVisualFalse later hides the label and resets the sum. money_label holds the
// state, and MirrorMoneyLabel copies it to the widget if there is one. Profit works apart from the
// label: it collects report lines, books their sum directly in sc_info and opens the report
// window.
constexpr int kStartMoney = 1000000;

// A clan as the report names it: the player's by the name he typed.
std::string DisplayName(const ClassClan& clan) {
    return clan.index == 0 ? clan.name : clan.name_text;
}

// Both bounds divided in floating point and truncated toward zero.
int TributeDraw(engine::Random& random, int profit) {
    // The upper bound is not drawn: a profit of 1000 gives 5 to 9, and a profit of 150 gives the
    // range 0 to 1 and so 0.
    return random.range(static_cast<int>(std::trunc(profit / 200.0f)),
                        static_cast<int>(std::trunc(profit / 100.0f)));
}

}  // namespace

void sc_global_game::AddMoney(int _money, bool _visual) {
    if (_visual) {
        // The label shows a running sum and not the last amount: 50 followed by 30 while the label
        // is still up reads "+80".
        add_money += _money;
        ShowMoneyLabel();
        start_routine(MoneyVisualFalse());
    }
    ++money_label.sounds;
    if (gui_label* label = lab_money_add.get()) {
        if (engine::AudioSource* coin = label->get_component<engine::AudioSource>()) {
            coin->play();
        }
    }
    if (sc_info* info = Info()) {
        info->AddMoney(_money);
    } else {
        engine::log("sc_global_game.AddMoney: no \"Info\"; " + std::to_string(_money) + " not booked");
    }
}

void sc_global_game::ShowMoneyLabel() {
    money_label.shown = true;
    if (add_money >= 1) {
        money_label.text = "+" + std::to_string(add_money);
        money_label.color = engine::Color::yellow();
    } else {
        // Negative sums bring their own minus sign from to_string; a sum of zero also lands here
        // and shows as a red "0".
        money_label.text = std::to_string(add_money);
        money_label.color = engine::Color::red();
    }
    MirrorMoneyLabel();
}

void sc_global_game::MirrorMoneyLabel() {
    gui_label* label = lab_money_add.get();
    if (!label) {
        return;
    }
    label->text = money_label.text;
    // The style is optional and has to exist before its text colour can be set.
    if (!label->gui_style) {
        label->gui_style.emplace();
    }
    label->gui_style->normal.text_color = money_label.color;
    label->set_enabled(money_label.shown);
}

engine::Routine sc_global_game::MoneyVisualFalse() {
    // Real time, so the label also goes while a window pauses the map.
    co_await engine::wait_real_seconds(kMoneyLabelSeconds);
    money_label.shown = false;
    money_label.text.clear();
    // Resetting the sum makes the next visible change start from zero; the mirror call comes last
    // so that the widget receives the hidden state.
    add_money = 0;
    MirrorMoneyLabel();
}

void sc_global_game::AddStartMoney() {
    if (sc_info* info = Info(); info && info->money < kStartMoney) {
        // The full amount is added, not the difference: with 400000 in hand the call still passes
        // 1000000.
        AddMoney(kStartMoney, true);
    }
}

void sc_global_game::OpenWindow(int window) {
    if (global_windows* windows = script_windows.get()) {
        windows->ActivateWindow(true, window, true);
    } else {
        engine::log("sc_global_game: no window manager to open window " + std::to_string(window));
    }
}

void sc_global_game::Profit() {
    sc_info* info = Info();
    if (!info || info->global_unit.empty()) {
        engine::log("sc_global_game.Profit: no player's army; the week is not booked");
        return;
    }
    engine::Random& random = engine().random();
    const ClassGlobalMapUnit& army = info->global_unit[0];
    ClassClan* own = At(info->clan, army.clan);
    const bool king = army.king == 1;
    const bool has_buildings = own && !own->building.empty();
    // Last week's lines go only after the checks above, so a week that cannot be booked leaves the
    // old report standing.
    profit.clear();
    int total = 0;
    // Lines that count toward the week must go through here, because this is where the total
    // grows. The closing line at the end bypasses it.
    auto append = [&](ClassProfit line) {
        total += line.money;
        profit.push_back(std::move(line));
    };

    // Wages of the army; the first group is the player himself.
    if (army.unit.size() > 1) {
        ClassProfit wages{0, kProfitArmy, 0, {}};
        bool ordinary = false;
        // Heroes are held back so that their separate lines follow the single wage line of the
        // ordinary troops.
        std::vector<ClassProfit> heroes;
        for (std::size_t i = 1; i < army.unit.size(); ++i) {
            const ClassGlobalTypeUnit& group = army.unit[i];
            const ClassGlobalUnit& type = info->GetClanUnit(group);
            if (type.hero) {
                heroes.push_back({-(type.level * info->hero_info.week_price), kProfitHero, type.unit, {}});
            } else {
                ordinary = true;
                // Twenty soldiers of level 3 at price index 2 cost 20 * 3 * 2 * 10 = 1200 a week.
                wages.money -= group.count * type.level * type.price_index * 10;
            }
        }
        if (ordinary) {
            append(wages);
        }
        for (ClassProfit& hero : heroes) {
            append(std::move(hero));
        }
    }

    // The clan's buildings pay their king and their garrisons cost him.
    if (has_buildings && king) {
        ClassProfit garrison{0, kProfitGarrison, 0, {}}, castles{0, kProfitCastles, 0, {}},
            towns{0, kProfitTowns, 0, {}}, villages{0, kProfitVillages, 0, {}}, ports{0, kProfitPorts, 0, {}};
        for (int index : own->building) {
            const ClassGlobalMapUnit* building = At(info->global_unit, index);
            if (!building) {
                engine::log("sc_global_game.Profit: no map unit " + std::to_string(index));
                continue;
            }
            ClassProfit* line = building->type_level == 2   ? &castles
                                : building->type_level == 3 ? &villages
                                : building->type_level == 4 ? &towns
                                : building->type_level == 8 ? &ports
                                                            : nullptr;
            if (line) {
                // A building's profit of 100 becomes v = 150, and the draw then pays 75 to 149.
                const int v = static_cast<int>(std::trunc(building->profit * 1.5f));
                line->money += random.range(v / 2, v);
            }
            // Garrisons are charged for any building found, including types that have no income
            // line. Ten soldiers of level 2 cost 10 * 2 * 7 = 140.
            for (const ClassGlobalTypeUnit& group : building->unit) {
                garrison.money -= group.count * info->GetClanUnit(group).level * 7;
            }
        }
        // The garrison cost leads the group, and these lines are added even when they are zero.
        for (ClassProfit* line : {&garrison, &castles, &towns, &villages, &ports}) {
            append(std::move(*line));
        }
    }

    for (ClassProfit& line : BisnesProfit()) {
        append(std::move(line));
    }

    if (king) {
        for (int index : info->current_mod.all_clans) {
            ClassClan* payer = At(info->clan, index);
            if (!payer || payer->tribute <= 0) {
                continue;
            }
            const int t = payer->tribute;
            ClassProfit line{0, kProfitTribute, 0, DisplayName(*payer)};
            for (int building : payer->building) {
                if (const ClassGlobalMapUnit* b = At(info->global_unit, building)) {
                    // The draw is made anew for each building: tribute 3 on a building with profit
                    // 1000 brings 3 times 5 to 9, so 15 to 27.
                    line.money += t * TributeDraw(random, b->profit);
                }
            }
            append(std::move(line));
            // A tribute below 10 costs no respect. At 20 the range is 2 to 4, so respect falls by
            // 2 or 3.
            if (t >= 10) {
                const int fall = random.range(static_cast<int>(std::trunc(t / 10.0f)),
                                              static_cast<int>(std::trunc(t / 5.0f)));
                AddClanRespect(army.clan, index, -fall);
            }
        }
    }

    if (king && has_buildings) {
        // The share is drawn once over the player's own buildings and reused for every clan he
        // pays: with a share of 12, a clan whose tribute_my is 5 receives 60.
        int share = 0;
        for (int building : own->building) {
            if (const ClassGlobalMapUnit* b = At(info->global_unit, building)) {
                share += TributeDraw(random, b->profit);
            }
        }
        for (int index : info->current_mod.all_clans) {
            const ClassClan* paid = At(info->clan, index);
            if (paid && paid->tribute_my > 0) {
                append({-(paid->tribute_my * share), kProfitTributePaid, 0, DisplayName(*paid)});
            }
        }
    }

    // Booked straight in sc_info, so no label or coin sound appears. PayDept has to run after the
    // week's total is in, and dept is read after both to decide which closing line the report
    // gets.
    info->AddMoney(total);
    info->PayDept();
    if (info->dept != 0) {
        profit.push_back({info->dept, kProfitDebt, 0, {}});
    } else {
        profit.push_back({total, kProfitTotal, 0, {}});
    }
    OpenWindow(Gwn(EnumGWN::profit));
}
