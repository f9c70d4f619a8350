// The ad trigger of one scene, on "AdShow": a counter of unpaused play that opens
// the ad prompt, the pause around the prompt, and the collection of the ad manager's
// reward flag (money on the campaign map, a pending reward entry in the menu). It
// also shows and hides the free-money button.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class AdsManager;
class gui_new_button;
class sc_game;
class sc_global_game;
class sc_info_simple;

class AdShow : public engine::Component {
public:
    /// Settings key of the counter shared by every AdShow.
    static constexpr const char* kShowKey = "show";
    static constexpr int kLanguages = 11;

    bool activate = true;
    bool internet = false;
    int show_index = 1;
    int timer = 10;
    int money = 500;
    std::string product_id = "vh2_money_free1000";
    engine::Handle<engine::GameObject> show_window;
    engine::Handle<engine::GameObject> button_money;
    engine::Handle<gui_new_button> button;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_global_game> script_global_game;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<AdsManager> ads_manager;
    std::vector<std::string> text;
    bool reward = false;
    bool activate_button = true;
    bool pause = false;
    int language = 0;
    float temp_timer = 0;
    float time_scale = 0;
    float volume = 0;

    void Show();
    void ShowButtonReward();
    void ButtonPressed();
    void ShowReward();
    void ShowAdvertising();
    /// Grants one reward by this scene's rules; false when nothing could be granted
    /// (offline, or a scene that grants nothing), and the reward then stays pending.
    bool AddMoney();
    void Pause(bool active);
    void Activate();
    void CheckInternetButton();
    void ActivateButton();
    void Timer();
    void CheckInternet();
    /// The prompt is open (and the scene paused by it, unless in an online room).
    bool prompt_open() const { return prompt_open_; }

    void on_enable() override;
    void on_start() override;
    void on_update() override;
    static void methods(engine::Methods<AdShow>& m);

    template <class V>
    void fields(V& v) {
        v("activate", activate)("internet", internet)("show_index", show_index)("timer", timer)("money",
                                                                                                money);
        v("product_id", product_id)("show_window", show_window)("button_money", button_money)("button",
                                                                                              button);
        v("script_game", script_game)("script_global_game", script_global_game);
        v("script_info_simple", script_info_simple)("text", text)("reward", reward);
        v("activate_button", activate_button)("pause", pause)("language", language)("temp_timer", temp_timer);
    }

private:
    bool Reachable() const;
    bool MasterOfOnlineRoom() const;
    bool InOnlineRoom() const;
    /// "show" as stored, held to 0..show_index.
    int StoredShow();
    /// One counter tick: "show" grows, and past `show_index` the prompt opens.
    void Tick();
    void ShowButton(bool show);
    bool prompt_open_ = false;
    bool froze_ = false;  // the open prompt paused the scene and has values to restore
};
