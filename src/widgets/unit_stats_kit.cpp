// The stat rows of a soldier type.
#include "widgets/unit_stats_kit.h"

#include <string>

#include "data/sc_language.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

namespace unit_stats_kit {

namespace {
// The four captions are consecutive entries: label i takes kHealth + i, so labels 0 to 3 use 2 to
// 5, and the last of them is the entry kDefence names.
constexpr int kHealth = 2, kDefence = 5;  // window_level
}  // namespace

void Show(sc_language& l, const ClassGlobalUnit& unit, int armor, const std::vector<engine::Handle<gui_label>>& label,
          const std::vector<engine::Handle<gui_bar>>& bar, bool defence_caption) {
    for (std::size_t i = 0; i < 4 && i < label.size(); ++i) {
        window_kit::SetText(label[i], l.GetText(l.window_level, kHealth + static_cast<int>(i)));
    }
    if (gui_bar* b = bar.size() > 0 ? bar[0].get() : nullptr) {
        // The text is out of 100 and the bar out of 1000: health 755 reads "75/100", rounded down,
        // with the bar at 755.
        b->text = std::to_string(unit.health / 10) + "/100";
        b->count_0 = 1000;
        b->count_1 = static_cast<float>(unit.health);
    }
    for (std::size_t i = 1; i <= 2 && i < bar.size(); ++i) {
        if (gui_bar* b = bar[i].get()) {
            // Just the maximum is set; the text and count_1 of these two bars stay as they are.
            b->count_0 = 100;
        }
    }
    if (gui_bar* b = bar.size() > 3 ? bar[3].get() : nullptr) {
        // Armor 250 reads "50/100" and sets the bar to 250 of 500; the caption, when asked for,
        // comes before the numbers.
        b->text = (defence_caption ? l.GetText(l.window_level, kDefence) + " - " : std::string()) +
                  std::to_string(armor / 5) + "/100";
        b->count_0 = 500;
        b->count_1 = static_cast<float>(armor);
    }
}

}  // namespace unit_stats_kit
