// The main menu's star prompt.
#include "ads/sc_menu_rate.h"

#include <algorithm>

#include "ads/uiwn_rate_app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_new_button.h"

// Turns a tap on the star row into a stored rating, redraws the row and hides the prompt after a
// delay. The update loop polls the buttons' press flags and passes the tapped position to SetRate,
// which counts stars from that position plus one.
ENGINE_COMPONENT(sc_menu_rate);

void sc_menu_rate::on_start() {
    // Both prompts keep the number of stars, so either shows what the other stored.
    if (engine().settings().has_key(rate_key)) {
        ShowStars(uiwn_rate_app::StoredRate(engine(), rate_key, static_cast<int>(button_star.size())));
    }
}

void sc_menu_rate::ShowStars(int stars) {
    for (std::size_t i = 0; i < button_star.size(); ++i) {
        if (gui_new_button* b = button_star[i].get()) {
            // Position i is lit when it lies below the count: 3 stars light positions 0, 1 and 2.
            b->selected = static_cast<int>(i) < stars;
        }
    }
}

void sc_menu_rate::SetRate(int _star) {
    // Tapping position 3 gives 4 stars; the clamp keeps a call with a position outside the row
    // within 0 and the row's length.
    const int stars = std::clamp(_star + 1, 0, static_cast<int>(button_star.size()));
    engine().settings().set_int(rate_key, stars);
    ShowStars(stars);
}

void sc_menu_rate::on_update() {
    for (std::size_t i = 0; i < button_star.size(); ++i) {
        gui_new_button* b = button_star[i].get();
        if (!b || !b->down_pressed) {
            continue;
        }
        // Cleared so that a later update does not take the same press again.
        b->down_pressed = false;
        const int p = static_cast<int>(i);
        SetRate(p);
        if (p > kLinkAbove) {
            if (gui_button_link::IsWebLink(link)) {
                engine().service<engine::Platform>().open_url(link);
            } else if (!link.empty()) {
                engine::log("sc_menu_rate: store link is not a web address; not opened");
            }
        }
        start_routine(CloseLater());
        // One press is handled per update, so two stars pressed together start one closing
        // routine.
        return;
    }
}

engine::Routine sc_menu_rate::CloseLater() {
    co_await engine::wait_seconds(kCloseSeconds);
    Close();
}

void sc_menu_rate::Close() {
    object().set_active(false);
}
