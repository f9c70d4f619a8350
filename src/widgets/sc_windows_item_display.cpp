// The window managers' item and skill display: one look for every item window.
#include <string>

#include "data/records_rules.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_inventory_custom.h"
#include "widgets/gui_label.h"
#include "widgets/sc_windows.h"

namespace {

// A bad index is logged and gives nullptr, so callers must test the result. The pointer refers
// into info.objects and holds only as long as that vector is not resized.
const ClassObject* CatalogueEntry(const sc_info& info, int index) {
    if (index < 0 || index >= static_cast<int>(info.objects.size())) {
        engine::log("sc_windows.SetItem: no catalogue entry " + std::to_string(index));
        return nullptr;
    }
    return &info.objects[static_cast<std::size_t>(index)];
}

// Bars of the skill grid are full at these scores.
constexpr int kBaseSkillBarMax = 30;
constexpr int kSkillBarMax = 100;

// A score the unit's arrays do not hold reads 0: the grid still shows every cell.
template <class Skill>
int ScoreOf(const std::vector<Skill>& scores, int i, const char* what) {
    // With 5 scores, indices 0 to 4 are read; 5 or -1 is logged, with `what` naming the kind of
    // score, and counts as 0.
    if (i < 0 || static_cast<std::size_t>(i) >= scores.size()) {
        engine::log(std::string("sc_windows.AddSkills: the unit has no ") + what + " " + std::to_string(i));
        return 0;
    }
    return scores[static_cast<std::size_t>(i)].score;
}

// Builds one grid cell that carries the score twice, as text and as the bar's value. A score of 12
// with bar_max 30 gives the text "12" and a bar at 12 of 30, both in the same colour.
ClassICObject SkillCell(const ResourcesTexture& image, engine::Color color, int score, std::string info,
                        int bar_max) {
    ClassICObject cell;
    cell.res_image = image;
    cell.color_bar = color;
    cell.color_text_0 = color;
    cell.text_0 = std::to_string(score);
    cell.info = std::move(info);
    cell.bar_value = score;
    cell.bar_value_max = bar_max;
    return cell;
}

}  // namespace

// Index 0 is treated as no item: a fixed text from the language table, price 0 and an empty
// description. Without language or campaign data the labels keep what they showed before.
void sc_windows::SetItem(const ClassInventoryItem& item, gui_label& info, gui_label& l_name,
                         gui_label& l_price) {
    sc_language* lang = language.get();
    sc_info* data = script_info.get();
    if (!lang || !data) {
        engine::log("sc_windows.SetItem: no language or campaign data");
        return;
    }
    if (item.index != 0) {
        const ClassObject* entry = CatalogueEntry(*data, item.index);
        // An index outside the catalogue loses only the name part; the wear text and the price
        // come from the item itself.
        l_name.text = (entry ? lang->GetText(lang->object_name, entry->name_index) : std::string()) +
                      data->GetItemCondition(item);
        l_price.text = std::to_string(item.price);
        info.text = data->GetObjectInfo(item);
    } else {
        l_name.text = lang->GetText(lang->other, 9);
        l_price.text = "0";
        info.text.clear();
    }
}

// Leaves the labels to the shorter overload, then decides the bars. Each bar is switched on or off
// at every call, so a bar shown for the previous item does not linger.
void sc_windows::SetItem(const ClassInventoryItem& item, gui_label& info, gui_label& l_name,
                         gui_label& l_price, gui_bar& b_cond, gui_bar& b_health) {
    SetItem(item, info, l_name, l_price);
    sc_language* lang = language.get();
    sc_info* data = script_info.get();
    // entry is non-null only when lang and data are too, so the tests of cond and health below
    // also cover the uses of lang. With either missing, both bars are switched off.
    const ClassObject* entry = lang && data ? CatalogueEntry(*data, item.index) : nullptr;
    const bool cond = entry && entry->condition_type != EnumObjectConditionType::Нет;
    b_cond.set_enabled(cond);
    if (cond) {
        b_cond.text = lang->GetText(lang->gwn_other, 102);
        b_cond.count_1 = static_cast<float>(item.condition);
    }
    const bool health = entry && inventory_type != EnumGwnInventoryType::shop &&
                        entry->health_type != EnumObjectHealthType::Нет;
    b_health.set_enabled(health);
    if (health) {
        // The health type doubles as the index into the caption table, so the enum and the table
        // must keep the same order.
        b_health.text = lang->GetText(lang->object_health, static_cast<int>(entry->health_type));
        b_health.count_1 = static_cast<float>(item.health);
    }
}

// Returns the verdict through plain references, which lets the CheckSkillPermission template serve
// differing label types. Without campaign data both outputs stay as they were.
void sc_windows::SkillPermission(const ClassInventoryItem& item, const ClassGlobalUnit& unit,
                                 std::string& text, engine::Color& color) {
    sc_info* data = script_info.get();
    if (!data) {
        engine::log("sc_windows.CheckSkillPermission: no campaign data");
        return;
    }
    const ClassReturnSkillPermission p = data->CheckSkillPermission(unit, item.index);
    color = p.color;
    text = p.text;
}

// The grid is emptied before the data check, so a call that fails shows nothing rather than the
// previous unit's scores. Attributes come first: with 5 of them, the first skill is cell 5.
void sc_windows::AddSkills(gui_inventory_custom& skills, const ClassGlobalUnit& unit) {
    skills.objects.clear();
    sc_language* lang = language.get();
    sc_info* data = script_info.get();
    if (!lang || !data) {
        engine::log("sc_windows.AddSkills: no language or campaign data");
        return;
    }
    const ClassAllSkillInfo& skill_info = data->skill_info;
    // One index picks the image, the unit's score and the caption, so those three lists must share
    // one order.
    for (std::size_t i = 0; i < skill_info.base_skill.size(); ++i) {
        const int n = static_cast<int>(i);
        skills.objects.push_back(SkillCell(skill_info.base_skill[i].image, skill_info.base_skill_color,
                                           ScoreOf(unit.skills.base_skill, n, "attribute"),
                                           lang->GetText(lang->base_skills, n), kBaseSkillBarMax));
    }
    // skill_list decides which skills appear and in what order. Its values, not its positions,
    // index the image, score and caption: a list of 7, 2 gives the cell of skill 7, then that of
    // skill 2.
    for (EnumSkill entry : skill_info.skill_list) {
        const int e = static_cast<int>(entry);
        ResourcesTexture image;
        if (e >= 0 && static_cast<std::size_t>(e) < skill_info.skill.size()) {
            image = skill_info.skill[static_cast<std::size_t>(e)].image;
        } else {
            // The cell is still added, with an empty image, so the cells after it keep their
            // places.
            engine::log("sc_windows.AddSkills: no catalogue skill " + std::to_string(e));
        }
        skills.objects.push_back(SkillCell(image, skill_info.skill_color,
                                           ScoreOf(unit.skills.skill, e, "skill"),
                                           lang->GetText(lang->skills, e), kSkillBarMax));
    }
}
