// The cross-promotion panel.
#include "ads/sc_game_ads.h"

#include "ads/ads_manager.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_label.h"

// Decides once at start whether one advertising panel takes the place of the loading picture, then
// on each update watches the link buttons and refreshes the install captions. Both halves meet in
// the settings: a showing raises the panel's stored count by one, a tap sets it to the limit.
// Panels and link buttons are paired by index, so the two lists must keep the same order.
ENGINE_COMPONENT(sc_game_ads);

int sc_game_ads::Count(const std::string& key) const {
    const int v = engine().settings().get_int(key);
    if (v < 0) {
        engine::log("sc_game_ads: setting \"" + key + "\" " + std::to_string(v) + " is negative; read as 0");
        return 0;
    }
    return v;
}

void sc_game_ads::on_start() {
    engine::GameObject* ads = engine().find("Ads").get();
    const bool allowed = ads && ads->get_component<AdsManager>();
    language = engine().settings().get_int("language");
    if (language < 0 || language >= 11) {
        engine::log("sc_game_ads: setting \"language\" " + std::to_string(language) +
                    " is outside 0..10; caption 0");
        language = 0;
    }
    if (text_install.size() < 11 || button.size() < game.size()) {
        engine::log("sc_game_ads: " + std::to_string(text_install.size()) + " install captions and " +
                    std::to_string(button.size()) + " link buttons for " + std::to_string(game.size()) +
                    " panels; the missing ones are skipped");
    }
    if (Count(kMoreGamesKey) < 3 || game.empty()) {
        return;
    }
    if (engine().random().range(0, 3) != 0) {
        return;
    }
    // The upper bound is exclusive, and the empty list has already returned above, so the index is
    // valid.
    const int i = engine().random().range(0, static_cast<int>(game.size()));
    const std::string key = CountKey(i);
    // Stored counts 0, 1 and 2 pass and become 1, 2 and 3; a count of 3, from showings or from a
    // tap, stops here.
    if (Count(key) > 2 || !allowed) {
        return;
    }
    engine().settings().set_int(key, Count(key) + 1);
    if (engine::GameObject* panel = game[i].get()) {
        panel->set_active(true);
    }
    if (engine::GameObject* picture = loading.get()) {
        picture->set_active(false);
    }
}

void sc_game_ads::on_update() {
    for (std::size_t i = 0; i < button.size(); ++i) {
        if (gui_button_link* link = button[i].get(); link && link->down_pressed) {
            engine().settings().set_int(CountKey(static_cast<int>(i)), kMaxShows);
        }
    }
    // The caption list may be shorter than the language range; an index past its end blanks the
    // labels.
    const std::string caption =
        language < static_cast<int>(text_install.size()) ? text_install[language] : "";
    for (const auto& h : button_install) {
        if (gui_label* label = h.get()) {
            label->text = caption;
        }
    }
}
