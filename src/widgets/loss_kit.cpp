// The loss rules and list filling shared by the loss windows.
#include "widgets/loss_kit.h"

#include <algorithm>

#include "widgets/gui_list_loss.h"

namespace loss_kit {

int Spirit(int k0, int w0, int k1, int w1) {
    return 2 * ((k1 + w1) - static_cast<int>(1.5f * static_cast<float>(k0 + w0)));
}

int Stamina(int k1, int w1, int player, int friends) {
    // The player's own army always takes part; a record without it would divide by 0.
    const int q = player > 0 ? std::max(1, (player + friends) / player) : 1;
    return static_cast<int>((1.0f / static_cast<float>(q)) * static_cast<float>(k1 + w1) * 5.0f);
}

void Add(gui_list_loss* list, int group, const std::vector<ClassGlobalTypeUnit>& fallen) {
    if (!list) {
        return;
    }
    if (list->units.size() < 2) {
        list->units.resize(2);
    }
    for (const ClassGlobalTypeUnit& g : fallen) {
        list->units[static_cast<std::size_t>(group)].Add(g.clan, g.type);
    }
}

void Clear(gui_list_loss* list) {
    if (list) {
        list->units.assign(2, ClassGlobalTypeUnitSimpleArray());
        list->scrollPosition = {0, 0};
    }
}

}  // namespace loss_kit
