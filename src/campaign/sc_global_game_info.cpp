// Campaign controller: the map's info lines, the player's standing counters and
// the battle's rewards to them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_input.h"
#include "data/functions.h"
#include "data/progress_rules.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "widgets/ui_info.h"

// Changes the player's standing counters and reports the changes as coloured lines. The Add
// methods for single counters pick the counter, label and colour for AddStanding, which lets
// progress_rules change the counter and passes a line to InfoAdd if that succeeds. InfoAdd keeps
// the line in list_info even when no panel exists to show it. AddInfo feeds a battle record's
// rewards into the same path.
void sc_global_game::InfoAdd(const std::string& _text) {
    ClassGLS line;
    line.text = _text;  // colours come from the tags inside the text
    list_info.push_back(line);
    if (sc_global_input* panel = script_global_input.get()) {
        if (ui_info* list = panel->info.get()) {
            list->AddElement(_text);
        }
    }
    info_timer = 0;
}

void sc_global_game::AddStanding(int& counter, int _num, bool guard, int label, engine::Color color) {
    // The rule both judges and applies the change; on false no line is written, so a refused
    // change is not announced.
    if (!progress_rules::AddStanding(counter, _num, guard)) {
        return;
    }
    sc_language* words = Language();
    const std::string name = words ? words->GetText(words->gwn_info, label) : std::string();
    // The sign is written by hand and the number made absolute, so -3 reads " -3" in red, not "
    // --3".
    const std::string change =
        _num > 0 ? Functions::GetColorText(" +" + std::to_string(_num), engine::Color::green())
                 : Functions::GetColorText(" -" + std::to_string(std::abs(_num)), engine::Color::red());
    InfoAdd(Functions::GetColorText(name, color) + change);
}

void sc_global_game::AddFame(int _num) {
    if (sc_info* info = Info()) {
        AddStanding(info->fame, _num, true, 0, engine::Color::green());
    }
}

void sc_global_game::AddRespect(int _num) {
    if (sc_info* info = Info()) {
        AddStanding(info->respect, _num, false, 1, engine::Color::green());
    }
}

void sc_global_game::AddThrone(int _num) {
    if (sc_info* info = Info()) {
        AddStanding(info->throne, _num, true, 2, engine::Color{0, 1, 1, 1});
    }
}

void sc_global_game::AddLordSupport(int _num) {
    if (sc_info* info = Info()) {
        const engine::Color color = color_info.size() > 4 ? color_info[4] : engine::Color::white();
        AddStanding(info->lord_support, _num, true, 8, color);
    }
}

// The record's amounts are not cleared here, so a second call for the same battle would add them
// again.
void sc_global_game::AddInfo() {
    sc_fight_info* record = script_fight.get();
    if (!record) {
        return;
    }
    if (record->info.fame > 0) {
        AddFame(record->info.fame);
    }
    if (record->info.respect > 0) {
        AddRespect(record->info.respect);
    }
}

void sc_global_game::AddFlagFightSpirit() {
    // The integer range leaves out its upper bound: this draws 0 or 1, so the bonus comes about
    // half the time.
    if (engine().random().range(0, 2) != 0) {
        return;
    }
    sc_info* info = Info();
    if (!info || info->global_unit.empty()) {
        return;
    }
    const int flag = info->global_unit[0].flag;
    if (flag >= 0 && static_cast<std::size_t>(flag) < info->flag.size() &&
        info->flag[static_cast<std::size_t>(flag)].fight_spirit > 0) {
        AddSpirit(info->flag[static_cast<std::size_t>(flag)].fight_spirit);
    }
}
