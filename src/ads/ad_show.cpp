// The ad trigger.
#include "ads/ad_show.h"

#include "ads/ads_manager.h"
#include "battle/scene/sc_game.h"
#include "campaign/sc_global_game.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_new_button.h"

// Counts timer periods in a stored setting and, when the count runs past show_index, opens a
// window that leads to an advertisement. Opening goes through Show and Pause, which save and
// freeze time, sound and the scene's pause flag; the window's button ends in ShowReward or
// ShowAdvertising, which restore them before asking the ads manager for a video. A reward comes
// back as a flag on the manager that on_update polls and pays out through AddMoney. Separately, a
// repeating check shows or hides the money button by network and room state.
ENGINE_COMPONENT(AdShow);

// The strings given to invoke here, such as "CheckInternetButton" and "ActivateButton", match
// names registered in this table, so rename both together.
void AdShow::methods(engine::Methods<AdShow>& m) {
    m.add("Show", &AdShow::Show).add("ShowButtonReward", &AdShow::ShowButtonReward);
    m.add("ButtonPressed", &AdShow::ButtonPressed).add("ShowReward", &AdShow::ShowReward);
    m.add("ShowAdvertising", &AdShow::ShowAdvertising).add("AddMoney", &AdShow::AddMoney);
    m.add("CheckInternetButton", &AdShow::CheckInternetButton).add("ActivateButton", &AdShow::ActivateButton);
    m.add("Timer", &AdShow::Timer)
        .add("CheckInternet", &AdShow::CheckInternet)
        .add("Activate", &AdShow::Activate);
}

bool AdShow::Reachable() const {
    return engine().service<engine::Platform>().network_reachable();
}

// Without a network service this is false, the same as being offline.
bool AdShow::MasterOfOnlineRoom() const {
    const engine::NetClient* net = engine().find_service<engine::NetClient>();
    return net && net->in_room() && net->is_master();
}

bool AdShow::InOnlineRoom() const {
    const engine::NetClient* net = engine().find_service<engine::NetClient>();
    return net && net->in_room();
}

void AdShow::on_enable() {
    const int stored = engine().settings().get_int("language");
    language = stored;
    // Guards the index below: a negative value would pass the size test and read before the start
    // of text.
    if (stored < 0 || stored >= kLanguages) {
        engine::log("AdShow: setting \"language\" " + std::to_string(stored) +
                    " is outside 0..10; caption 0");
        language = 0;
    }
    if (gui_new_button* b = button.get()) {
        if (language < static_cast<int>(text.size())) {
            b->text = text[language];
        } else {
            engine::log("AdShow: no caption for language " + std::to_string(language) + " (" +
                        std::to_string(text.size()) + " given); the button keeps its text");
        }
    }
}

void AdShow::on_start() {
    if (engine::GameObject* ads = engine().find("Ads").get()) {
        if (AdsManager* m = ads->get_component<AdsManager>()) {
            ads_manager = m->handle().cast<AdsManager>();
        }
    }
    if (activate) {
        Activate();
    }
    // Starts the check that then repeats by itself.
    invoke("CheckInternetButton", 1);
}

void AdShow::Activate() {
    // An existing count is kept across runs. A fresh one starts at show_index, so the first tick
    // already opens the prompt.
    if (!engine().settings().has_key(kShowKey)) {
        engine().settings().set_int(kShowKey, show_index);
    }
}

int AdShow::StoredShow() {
    const int stored = engine().settings().get_int(kShowKey);
    // Covers a show_index that was lowered since the count was saved: a stored 5 with show_index 3
    // is read as 3, and the next tick prompts.
    if (stored < 0 || stored > show_index) {
        engine::log("AdShow: setting \"show\" " + std::to_string(stored) + " is outside 0.." +
                    std::to_string(show_index) + "; back to " + std::to_string(show_index));
        return show_index;
    }
    return stored;
}

void AdShow::on_update() {
    sc_global_game* map = script_global_game.get();
    // A room's battle runs on for everyone in it: the timed prompt waits for offline play.
    const bool counted = internet && activate && engine().time().time_scale == 1.0f &&
                         ((map && !map->pause) || (script_game.get() != nullptr && !InOnlineRoom()));
    // The timer holds its value while the conditions fail. An offline prompt sets the time scale
    // to 0, so it also stops this count.
    if (counted) {
        temp_timer += engine().time().delta_time;
        if (temp_timer >= static_cast<float>(timer)) {
            temp_timer = 0;
            Tick();
        }
    }
    // A reward this scene cannot grant (offline, or a battle) waits for one that can.
    if (AdsManager* m = ads_manager.get(); m && m->reward_money) {
        // The flag is cleared only after a successful grant; otherwise the next frame tries again.
        if (AddMoney()) {
            m->reward_money = false;
        }
    }
}

void AdShow::Show() {
    // A second request while the prompt is open would save the paused values over the
    // real ones; it changes nothing.
    if (prompt_open_) {
        return;
    }
    internet = Reachable();
    if (!internet) {
        return;
    }
    if (engine::GameObject* w = show_window.get()) {
        w->set_active(true);
    }
    Pause(true);
}

void AdShow::ShowButtonReward() {
    if (prompt_open_) {
        return;
    }
    reward = true;
    // Show opens nothing when the network is unreachable, so prompt_open_ afterwards tells whether
    // it succeeded.
    Show();
    // Offline no prompt opened: the mark must not turn the next prompt into a rewarded view.
    if (!prompt_open_) {
        reward = false;
    }
}

void AdShow::ButtonPressed() {
    if (reward) {
        ShowReward();
    } else {
        ShowAdvertising();
    }
}

void AdShow::ShowReward() {
    reward = false;
    // Restores time and sound before the video is requested, and does so even when there is no ads
    // manager.
    Pause(false);
    if (engine::GameObject* w = show_window.get()) {
        w->set_active(false);
    }
    if (AdsManager* m = ads_manager.get()) {
        m->ShowRewardBasedVideo();
    }
}

void AdShow::ShowAdvertising() {
    Pause(false);
    if (engine::GameObject* w = show_window.get()) {
        w->set_active(false);
    }
    if (AdsManager* m = ads_manager.get()) {
        m->ShowInterstitial();
    }
}

void AdShow::Pause(bool active) {
    engine::Audio& audio = engine().service<engine::Audio>();
    bool* flag = nullptr;
    if (sc_global_game* map = script_global_game.get()) {
        flag = &map->pause;
    } else if (sc_game* game = script_game.get()) {
        flag = &game->pause;
    }
    if (active) {
        if (prompt_open_) {
            return;  // the values saved first are the ones to restore
        }
        // Set in online rooms too, where nothing freezes, because Show and ShowButtonReward rely
        // on it to refuse a second prompt.
        prompt_open_ = true;
        // In an online room the prompt stops nothing: the master's clock runs the
        // room's rounds, and a guest's soldier lives on in everyone else's battle.
        froze_ = !InOnlineRoom();
        if (!froze_) {
            return;
        }
        time_scale = engine().time().time_scale;
        volume = audio.master_volume();
        if (flag) {
            pause = *flag;
            *flag = true;
        }
        engine().set_time_scale(0);
        audio.set_master_volume(0);
        return;
    }
    if (!prompt_open_) {
        return;  // nothing was saved: a stray restore must not apply the zero defaults
    }
    prompt_open_ = false;
    // Uses the choice made at opening, not the current room state, so entering or leaving a room
    // meanwhile cannot unbalance the restore.
    if (!froze_) {
        return;
    }
    froze_ = false;
    engine().set_time_scale(time_scale);
    audio.set_master_volume(volume);
    if (flag) {
        *flag = pause;
    }
}

bool AdShow::AddMoney() {
    if (!internet) {
        return false;
    }
    if (sc_global_game* map = script_global_game.get()) {
        map->AddMoney(money, true);
        // Keeps the repeating check from showing the button again before ActivateButton runs.
        activate_button = false;
        ShowButton(false);
        invoke("ActivateButton", 30);
        return true;
    }
    if (sc_info_simple* info = script_info_simple.get()) {
        // A null result counts as not granted, which leaves the reward pending in on_update.
        return info->AddP(product_id) != nullptr;
    }
    return false;
}

void AdShow::ShowButton(bool show) {
    if (engine::GameObject* b = button_money.get(); b && b->active_self() != show) {
        b->set_active(show);
    }
}

void AdShow::CheckInternetButton() {
    // Rescheduled first, so that the early return below does not end the repetition.
    invoke("CheckInternetButton", 10);
    internet = Reachable();
    if (!button_money) {
        return;
    }
    if (MasterOfOnlineRoom()) {
        ShowButton(false);
    } else if (!internet) {
        ShowButton(false);
    } else if (activate_button) {
        ShowButton(true);
    }
}

void AdShow::ActivateButton() {
    if (!internet) {
        return;
    }
    activate_button = true;
    ShowButton(true);
}

// Once called it repeats itself, without the pause and room conditions that on_update applies.
void AdShow::Timer() {
    invoke("Timer", static_cast<float>(timer));
    Tick();
}

void AdShow::Tick() {
    // With show_index 3, stored counts 0, 1 and 2 become 1, 2 and 3; the next tick makes 4, stores
    // 0 and prompts, one prompt in four ticks.
    const int show = StoredShow() + 1;
    engine().settings().set_int(kShowKey, show > show_index ? 0 : show);
    if (show > show_index) {
        Show();
    }
}

void AdShow::CheckInternet() {
    internet = Reachable();
}
