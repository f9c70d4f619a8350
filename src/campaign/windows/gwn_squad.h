// The windows of the player's army as a whole: the squad menu with the army's squad
// skills and who gives them, the state of fighting spirit and stamina, buying
// fighting spirit, and hiring trainers.
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_bar;
class gui_button2;
class gui_inventory_simple;
class gui_label;
class gui_new_label;
class gui_tumbler;
class sc_global_game;
class sc_info;
class sc_language;

class gwn_squad_menu : public gwn_activate {
public:
    static constexpr int kSkills = 13;

    engine::Handle<gui_button2> button_back, button_squad, button_info, button_advisor, button_camp;
    engine::Handle<global_windows> script_windows;
    std::vector<engine::Handle<gui_new_label>> label_skill;  // one per squad skill

    int rank() const override { return 39; }
    void Activate() override;
    void on_start() override;
    void on_update() override;
    /// The text of skill label `k` for `army`: name, value and, for most, who gives it.
    std::string SkillText(int k, const ClassGlobalMapUnit& army);

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_squad", button_squad)("button_info", button_info);
        v("button_advisor", button_advisor)("button_camp", button_camp)("script_windows", script_windows);
        v("label_skill", label_skill);
    }

private:
    window_kit::Once log_;
    window_kit::Context Find();
};

class gwn_squad : public engine::Component {
public:
    engine::Handle<gui_button2> button_back, button_spirit, button_stamina;
    engine::Handle<gui_bar> bar_spirit, bar_stamina;
    engine::Handle<gui_label> lab_spirit, lab_stamina, lab_money;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_spirit", button_spirit)("button_stamina", button_stamina);
        v("bar_spirit", bar_spirit)("bar_stamina", bar_stamina)("lab_spirit", lab_spirit);
        v("lab_stamina", lab_stamina)("lab_money", lab_money)("script_windows", script_windows);
    }
};

class gwn_spiritup : public engine::Component {
public:
    engine::Handle<gui_button2> button_back, button_buy;
    engine::Handle<gui_label> lab_money, lab_spirit;
    engine::Handle<gui_inventory_simple> inventory;  // the options, each priced
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;
    std::vector<int> type;  // per option its divisor, one more after every purchase

    void on_update() override;
    /// The spirit option `option` gives now; 0 for a missing option or divisor.
    int Gain(int option);
    /// Buys option `option`: false, changing nothing, when the money is short or the
    /// difficulty has no fighting spirit.
    bool Buy(int option);

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("lab_money", lab_money)("lab_spirit", lab_spirit);
        v("inventory", inventory)("script_windows", script_windows)("script_info", script_info);
        v("language", language)("script_game", script_game)("type", type);
    }

private:
    window_kit::Once log_;
};

class gwn_trainers : public gwn_activate {
public:
    static constexpr int kMaxTrainers = 10;

    engine::Handle<gui_button2> button_back, button_recruit, button_sack;
    engine::Handle<gui_tumbler> button_mail;
    engine::Handle<gui_label> lab_money, lab_price, lab_price2, lab_count, lab_name, lab_info;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    int price = 10000;  // hiring one
    int price2 = 500;   // weekly salary shown
    int count = 0;

    int rank() const override { return 21; }
    void Activate() override;
    void on_update() override;
    bool Hire();
    bool Sack();

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_recruit", button_recruit)("button_sack", button_sack);
        v("button_mail", button_mail)("lab_money", lab_money)("lab_price", lab_price)("lab_price2", lab_price2);
        v("lab_count", lab_count)("lab_name", lab_name)("lab_info", lab_info)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("price", price)("price2", price2)("count", count);
    }
};
