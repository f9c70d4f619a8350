// The window managers' item and skill display: one look for every item window.
#include <string>

#include "data/records_rules.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_label.h"
#include "widgets/sc_windows.h"

namespace {

const ClassObject* CatalogueEntry(const sc_info& info, int index) {
    if (index < 0 || index >= static_cast<int>(info.objects.size())) {
        engine::log("sc_windows.SetItem: no catalogue entry " + std::to_string(index));
        return nullptr;
    }
    return &info.objects[static_cast<std::size_t>(index)];
}

}  // namespace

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

void sc_windows::SetItem(const ClassInventoryItem& item, gui_label& info, gui_label& l_name,
                         gui_label& l_price, gui_bar& b_cond, gui_bar& b_health) {
    SetItem(item, info, l_name, l_price);
    sc_language* lang = language.get();
    sc_info* data = script_info.get();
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
        b_health.text = lang->GetText(lang->object_health, static_cast<int>(entry->health_type));
        b_health.count_1 = static_cast<float>(item.health);
    }
}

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
