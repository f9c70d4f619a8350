// Ruling a state and looking at the others: the king's or warlord's menu, the
// diplomacy menu, payments that improve a clan's respect, the clans with their
// wars, and the clans with their respect for each other.
#pragma once

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/assets_holders.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_bar;
class gui_box;
class gui_button2;
class gui_label;
class gui_list_bar;
class gui_list_box;
class gui_slider;
class sc_info;
class sc_language;
class sc_global_game;

/// The menu of a player who is king or warlord.
class gwn_king : public gwn_activate {
public:
    static constexpr int kLordRight = 10;  // throne right needed per lord of the state
    static constexpr int kRightMax = 1000;

    ResourcesTexture texture_king, texture_warlord;
    engine::Handle<gui_label> label_name;  // the title
    engine::Handle<gui_label> label_foto;  // the portrait
    engine::Handle<gui_button2> button_back, button_army, button_throne, button_king, button_warlord,
        button_diplomacy;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    int rank() const override { return 29; }
    void Activate() override;
    void on_update() override;

    /// The throne right a state of `lords` lords asks of a new king.
    static int ThroneNeed(int lords);

    template <class V>
    void fields(V& v) {
        v("texture_king", texture_king)("texture_warlord", texture_warlord)("label_name", label_name);
        v("label_foto", label_foto)("button_back", button_back)("button_army", button_army);
        v("button_throne", button_throne)("button_king", button_king)("button_warlord", button_warlord);
        v("button_diplomacy", button_diplomacy)("script_windows", script_windows)("script_info", script_info);
        v("language", language);
    }

private:
    int title_text_ = -1;  // the caption of the menu for the title it opened with
    void BecomeKing(global_windows& w, sc_info& info);
};

/// War, peace, tribute and better relations.
class gwn_diplomacy : public engine::Component {
public:
    engine::Handle<gui_button2> button_back, button_war, button_peace, button_tribute, button_respect;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_war", button_war)("button_peace", button_peace);
        v("button_tribute", button_tribute)("button_respect", button_respect)("script_windows",
                                                                              script_windows);
        v("language", language);
    }
};

/// Money paid to a clan at peace for its respect.
class gwn_respect_clans_menu : public gwn_activate {
public:
    static constexpr int kThousand = 1000;

    engine::Handle<gui_button2> button_back, button_pay;
    engine::Handle<gui_label> lab_money, lab_money2;
    engine::Handle<gui_box> lab_pay;
    engine::Handle<gui_slider> slider_money;  // thousands
    engine::Handle<gui_list_box> list_0;
    engine::Handle<gui_bar> bar_respect;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    int current_clan = -1;  // the chosen clan; -1 none

    int rank() const override { return 32; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_pay", button_pay)("lab_money", lab_money)("lab_money2",
                                                                                        lab_money2);
        v("lab_pay", lab_pay)("slider_money", slider_money)("list_0", list_0)("bar_respect", bar_respect);
        v("script_windows", script_windows)("script_info", script_info)("script_game", script_game);
        v("language", language)("current_clan", current_clan);
    }

private:
    void ChooseRow();
    void Pay(global_windows& w, sc_info& info, sc_global_game& game, int respect);
};

/// Every clan of the campaign, and the clans the chosen one is at war with.
class gwn_clans : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_list_box> list_0, list_1;
    engine::Handle<gui_box> label_0;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<global_windows> script_windows;

    int rank() const override { return 14; }
    void Activate() override;
    void LoadEnemies();
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("list_0", list_0)("list_1", list_1)("label_0", label_0);
        v("language", language)("script_info", script_info)("script_windows", script_windows);
    }

private:
    window_kit::Once log_;
};

/// Every clan, and the chosen one's respect for each other clan.
class gwn_respect_clans : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_list_box> list_0;
    engine::Handle<gui_list_bar> list_1;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<global_windows> script_windows;

    int rank() const override { return 30; }
    void Activate() override;
    void LoadEnemies();
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("list_0", list_0)("list_1", list_1)("language", language);
        v("script_info", script_info)("script_windows", script_windows);
    }

private:
    window_kit::Once log_;
};
