// The prompt that asks the player to rate the game with stars: on the campaign map
// it is window 80, opened by the manager's countdown. The rating is stored at the
// tap; closing fires the close event (the map's manager listens through scene data).
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/time.h"
#include "widgets/sc_window.h"

class uiwn_rate_app : public sc_window {
public:
    static constexpr double kCloseSeconds = 1;

    int rate = 0;      // stars chosen, 0 none
    int rate_min = 4;  // the least rating that opens the store page
    std::string link_android;  // the store page (http or https; empty: none)
    std::vector<engine::Handle<engine::Image>> button_star;
    engine::Handle<engine::GameObject> button_rate;  // the confirm button, once a star is chosen
    engine::Color color_star{1.0f, 0.8f, 0.1f, 1.0f};
    engine::CanvasEvent event_close;
    std::string rate_key = "rate1";

    /// A star button: `_star` counts from 1.
    void ButtonStar(int _star);
    /// Chooses, stores and shows `_rate` stars.
    void SetRate(int _rate);
    /// Confirms: a rating of at least `rate_min` opens the store page; the prompt
    /// closes 1 s of real time later.
    void ButtonRate();
    /// Hides the prompt and fires the close event; a prompt closed without a
    /// rating stores 0.
    void ButtonClose();
    /// The stored rating: 0 when it is missing or no star count.
    static int StoredRate(engine::Engine& e, const std::string& key, int stars);

    void on_start() override;
    static void methods(engine::Methods<uiwn_rate_app>& m);

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("rate", rate)("rate_min", rate_min)("link_android", link_android)("button_star", button_star);
        v("button_rate", button_rate)("color_star", color_star)("event_close", event_close)("rate_key", rate_key);
    }

private:
    engine::Routine CloseLater();
};
