// The rate prompt.
#include "ads/uiwn_rate_app.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "widgets/gui_button_variants.h"

// Keeps the chosen star count in step between the rate field, the settings and the star images,
// and ends by hiding the prompt and firing the close event. SetRate is the one place that changes
// all three, for a tap as well as for the rating restored at start. The confirm button stays
// hidden until a star is tapped, and confirming closes through a delayed routine.
ENGINE_COMPONENT(uiwn_rate_app);

void uiwn_rate_app::methods(engine::Methods<uiwn_rate_app>& m) {
    m.add("ButtonStar", &uiwn_rate_app::ButtonStar);
    m.add("ButtonRate", &uiwn_rate_app::ButtonRate);
    m.add("ButtonClose", &uiwn_rate_app::ButtonClose);
}

int uiwn_rate_app::StoredRate(engine::Engine& e, const std::string& key, int stars) {
    const engine::Settings& s = e.settings();
    if (!s.has_key(key)) {
        return 0;
    }
    const int stored = s.get_int(key, -1);
    // With a row of 5 stars, a stored 7 or -1 reads as 0.
    if (stored < 0 || stored > stars) {
        engine::log_once("rating under \"" + key + "\" is no star count of 0 to " + std::to_string(stars) +
                         "; read as 0");
        return 0;
    }
    return stored;
}

void uiwn_rate_app::on_start() {
    if (engine::GameObject* b = button_rate.get()) {
        b->set_active(false);
    }
    const int stored = StoredRate(engine(), rate_key, static_cast<int>(button_star.size()));
    // A zero is not passed on, because SetRate would write the key and a prompt never answered
    // would then look rated.
    if (stored > 0) {
        SetRate(stored);
    }
}

void uiwn_rate_app::ButtonStar(int _star) {
    if (engine::GameObject* b = button_rate.get()) {
        b->set_active(true);
    }
    SetRate(_star);
}

void uiwn_rate_app::ButtonRate() {
    if (rate >= rate_min) {
        if (gui_button_link::IsWebLink(link_android)) {
            engine().service<engine::Platform>().open_url(link_android);
        } else if (!link_android.empty()) {
            engine::log("uiwn_rate_app: store link is not a web address; not opened");
        }
    }
    start_routine(CloseLater());
    if (engine::GameObject* b = button_rate.get()) {
        // Hidden during the wait, so a second tap cannot start another closing routine.
        b->set_active(false);
    }
}

engine::Routine uiwn_rate_app::CloseLater() {
    co_await engine::wait_real_seconds(kCloseSeconds);
    object().set_active(false);
    event_close.invoke();
}

void uiwn_rate_app::SetRate(int _rate) {
    // A binding outside the row stores the nearest star count.
    rate = std::clamp(_rate, 0, static_cast<int>(button_star.size()));
    engine().settings().set_int(rate_key, rate);
    for (std::size_t i = 0; i < button_star.size(); ++i) {
        if (engine::Image* star = button_star[i].get()) {
            // With a rating of 3, images 0 to 2 take the star colour and the rest turn white.
            star->color = static_cast<int>(i) < rate ? color_star : engine::Color::white();
        }
    }
}

void uiwn_rate_app::ButtonClose() {
    object().set_active(false);
    // An existing rating is left alone; only a missing key is written, which marks the prompt as
    // answered.
    if (!engine().settings().has_key(rate_key)) {
        engine().settings().set_int(rate_key, 0);
    }
    event_close.invoke();
}
