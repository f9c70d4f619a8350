// The cross-promotion panel over the loading picture: on one start in three it may
// show, in place of the picture, a panel advertising another game with a link
// button; each panel at most 3 times, and never again once its link was tapped.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

class gui_button_link;
class gui_label;

class sc_game_ads : public engine::Component {
public:
    static constexpr const char* kMoreGamesKey = "more_games";
    static constexpr const char* kCountPrefix = "count_game_link";
    static constexpr int kMaxShows = 3;

    engine::Handle<engine::GameObject> loading;
    std::vector<engine::Handle<engine::GameObject>> game;
    std::vector<engine::Handle<gui_button_link>> button;
    std::vector<engine::Handle<gui_label>> button_install;
    std::vector<std::string> text_install;
    int language = 0;

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("loading", loading)("game", game)("button", button)("button_install", button_install);
        v("text_install", text_install)("language", language);
    }

    /// "count_game_link" + i.
    static std::string CountKey(int i) { return kCountPrefix + std::to_string(i); }

private:
    int Count(const std::string& key) const;
};
