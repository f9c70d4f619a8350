// The main menu's second rate prompt: a row of touch stars; a tap stores the
// rating, the fourth star or a later one opens the store page, and the prompt
// hides itself 1 s later.
#pragma once

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "engine/time.h"

class gui_new_button;

class sc_menu_rate : public engine::Component {
public:
    static constexpr int kLinkAbove = 2;  // star positions above this open the page
    static constexpr double kCloseSeconds = 1;

    std::string link;  // the store page (http or https; empty: none)
    std::vector<engine::Handle<gui_new_button>> button_star;
    std::string rate_key = "rate1";

    /// Stores and shows a rating of `_star` + 1 stars (`_star` the tapped position).
    void SetRate(int _star);
    void Close();

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("link", link)("button_star", button_star)("rate_key", rate_key);
    }
    static void methods(engine::Methods<sc_menu_rate>& m) {
        m.add("SetRate", &sc_menu_rate::SetRate);
        m.add("Close", &sc_menu_rate::Close);
    }

private:
    void ShowStars(int stars);
    engine::Routine CloseLater();
};
