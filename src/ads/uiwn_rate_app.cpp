// The rate prompt.
#include "ads/uiwn_rate_app.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/settings.h"

ENGINE_COMPONENT(uiwn_rate_app);

void uiwn_rate_app::methods(engine::Methods<uiwn_rate_app>& m) {
    m.add("ButtonStar", &uiwn_rate_app::ButtonStar);
    m.add("ButtonClose", &uiwn_rate_app::ButtonClose);
}

void uiwn_rate_app::on_start() {
    const int stored = engine().settings().get_int(rate_key);
    if (stored > 0) {
        SetRate(stored);
    }
}

void uiwn_rate_app::ButtonStar(int _star) {
    SetRate(_star);
}

void uiwn_rate_app::SetRate(int _rate) {
    // A binding outside the row stores the nearest star count.
    rate = std::clamp(_rate, 0, static_cast<int>(button_star.size()));
    engine().settings().set_int(rate_key, rate);
    for (std::size_t i = 0; i < button_star.size(); ++i) {
        if (engine::Image* star = button_star[i].get()) {
            star->color = static_cast<int>(i) < rate ? color_star : engine::Color::white();
        }
    }
}

void uiwn_rate_app::ButtonClose() {
    object().set_active(false);
    if (!engine().settings().has_key(rate_key)) {
        engine().settings().set_int(rate_key, 0);
    }
    event_close.invoke();
}
