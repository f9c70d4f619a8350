// The health, power, accuracy and defence rows that the unit windows of the map and
// of the battle show for a soldier type.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/handle.h"

class gui_bar;
class gui_label;
class sc_language;

namespace unit_stats_kit {

/// Captions and bars of `unit`: health of 1000 and armour of 500 shown out of 100;
/// power and accuracy keep the layout's values out of 100. `defence_caption` puts
/// the word "defence" before the armour figure.
void Show(sc_language& l, const ClassGlobalUnit& unit, int armor, const std::vector<engine::Handle<gui_label>>& label,
          const std::vector<engine::Handle<gui_bar>>& bar, bool defence_caption);

}  // namespace unit_stats_kit
