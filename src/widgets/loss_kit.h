// What the loss windows of the battle and of the automatic battle share: the loss
// lists filled by soldier kind, the captions with their coloured counts, and the
// fighting spirit and stamina the campaign takes from the losses.
#pragma once

#include <string>
#include <vector>

#include "data/functions.h"
#include "data/records_rules.h"
#include "engine/handle.h"
#include "engine/math.h"

class gui_list_loss;

namespace loss_kit {

inline constexpr int kKilled = 0, kWounded = 1;  // the groups of a loss list

/// Fighting spirit after k0/w0 own and k1/w1 enemy killed and wounded.
int Spirit(int k0, int w0, int k1, int w1);
/// Stamina after k1/w1 enemy losses with `player` own and `friends` allied soldiers;
/// allies share the gain. A record without the player's own army counts him alone.
int Stamina(int k1, int w1, int player, int friends);
/// Counts every casualty of `fallen` into group `group` of `list`, making the two groups when missing.
void Add(gui_list_loss* list, int group, const std::vector<ClassGlobalTypeUnit>& fallen);
/// Empties both groups and scrolls back to the top.
void Clear(gui_list_loss* list);

/// `text` + " (" + killed + "/" + wounded + ")" as the plain shadow, and with the
/// numbers in colour_loss[0] and [1] (white where missing) as the caption.
template <class Label>
void Caption(Label* lab, const std::string& text, int killed, int wounded,
             const std::vector<engine::Color>& color_loss) {
    if (!lab) {
        return;
    }
    const engine::Color k = color_loss.size() > 0 ? color_loss[0] : engine::Color::white();
    const engine::Color h = color_loss.size() > 1 ? color_loss[1] : engine::Color::white();
    lab->text_shadow = text + " (" + std::to_string(killed) + "/" + std::to_string(wounded) + ")";
    lab->text = text + " (" + Functions::GetColorText(std::to_string(killed), k) + "/" +
                Functions::GetColorText(std::to_string(wounded), h) + ")";
}

}  // namespace loss_kit
