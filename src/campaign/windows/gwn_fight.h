// The road from a map encounter into battle: the fight window with both sides'
// armies, the battle set-up that writes the battle settings and leaves for the
// battle scene, and the automatic battle resolved on the map.
#pragma once

#include <array>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class gui_button2;
class gui_button_active;
class gui_label;
class gui_list_loss;
class gui_new_label;
class gui_slider;
class gui_tumbler;
class gui_units_info;
class sc_global_game;
class sc_global_player;
class sc_info;
class sc_language;
class ClassAutoFightUnit;

/// Window 5: both sides of the encounter, with Squad, Fight, Auto fight and the siege camp.
class gwn_fight : public sc_window {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_units;
    engine::Handle<gui_button2> button_fight;
    engine::Handle<gui_button2> button_auto_fight;
    engine::Handle<gui_button2> button_siege_camp;
    engine::Handle<gui_units_info> list_info_0;
    engine::Handle<gui_units_info> list_info_1;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_player> script_player;
    engine::Handle<engine::GameObject> adShow;  // the scene's "AdShow" when scene data names none

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;

    /// Whether the battle may start now: the met object has no building, or one that
    /// cannot be besieged, or its clan is at war with the player's army.
    bool MayStart();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("button_back", button_back)("button_units", button_units)("button_fight", button_fight);
        v("button_auto_fight", button_auto_fight)("button_siege_camp", button_siege_camp);
        v("list_info_0", list_info_0)("list_info_1", list_info_1)("script_game", script_game);
        v("script_player", script_player)("adShow", adShow);
    }

private:
    window_kit::Once log_;
    global_windows* Manager();
    void Squad(global_windows& w);
    void SiegeCamp(global_windows& w);
    void WarFirst(global_windows& w);
    void ShowAd();
};

/// Window 13: battle size, distance, deployment time and the siege switches.
class gwn_fight_set : public gwn_activate {
public:
    static constexpr int kDefaultScale = 30, kDefaultDistance = 2;

    engine::Handle<gui_button2> button_fight;
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_tumbler> tumb_fight_time;
    engine::Handle<gui_slider> sla_fight_scale;
    engine::Handle<gui_slider> sla_fight_dis;
    engine::Handle<gui_label> label_0;
    engine::Handle<gui_label> label_fight_dis;
    engine::Handle<gui_button_active> lab_catapults;
    engine::Handle<gui_button_active> lab_rams;
    engine::Handle<gui_button_active> lab_towers;
    engine::Handle<gui_button_active> lab_fire_stone;
    engine::Handle<gui_button_active> lab_in_tower;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    // Names over the catapult, ram, tower and fire-stone toggles, whose captions are counts.
    std::vector<engine::Handle<gui_label>> lab_siege_names;

    int rank() const override { return 13; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_fight", button_fight)("button_back", button_back)("tumb_fight_time", tumb_fight_time);
        v("sla_fight_scale", sla_fight_scale)("sla_fight_dis", sla_fight_dis)("label_0", label_0);
        v("label_fight_dis", label_fight_dis)("lab_catapults", lab_catapults)("lab_rams", lab_rams);
        v("lab_towers", lab_towers)("lab_fire_stone", lab_fire_stone)("lab_in_tower", lab_in_tower);
        v("script_windows", script_windows)("language", language)("script_info", script_info);
        v("script_game", script_game)("lab_siege_names", lab_siege_names);
    }

private:
    window_kit::Once log_;
    void Fight(global_windows& w, sc_info& info, sc_global_game* game);
};

/// Window 6: series of random exchanges between the sides, their losses, and the result.
class gwn_auto_fight : public gwn_activate {
public:
    static constexpr int kScales = 3;

    engine::Handle<gui_button2> button_back;
    std::vector<engine::Handle<gui_button2>> button_fight;  // button i runs fight_scale[i] exchanges
    engine::Handle<gui_new_label> lab_loss_0;
    engine::Handle<gui_new_label> lab_loss_1;
    engine::Handle<gui_units_info> list_info_0;
    engine::Handle<gui_units_info> list_info_1;
    engine::Handle<gui_list_loss> list_loss_0;
    engine::Handle<gui_list_loss> list_loss_1;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_player> script_player;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    bool declare_war = false;
    std::vector<ClassGlobalTypeUnitSimpleArray> loss_unit_0;  // carried in scene data only
    std::vector<ClassGlobalTypeUnitSimpleArray> loss_unit_1;
    std::vector<engine::Color> color_loss{engine::Color{1, 0.3f, 0.3f, 1}, engine::Color{1, 0.85f, 0.3f, 1}};
    std::array<int, kScales> fight_scale{10, 50, 100};

    int rank() const override { return 6; }
    void Activate() override;
    void on_update() override;

    /// Adds one series' losses to the lists and captions and writes spirit and stamina.
    void CalculateLoss(const ClassAutoFightUnit& _unit);
    /// Ends the running map fights of every participant.
    void ResetFights();
    /// The result message once one side is gone.
    void OpenWindow();

    /// Fighting spirit after k0/w0 own and k1/w1 enemy killed and wounded.
    static int Spirit(int k0, int w0, int k1, int w1);
    /// Stamina after k1/w1 enemy losses with `player` own and `friends` allied soldiers.
    static int Stamina(int k1, int w1, int player, int friends);

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_fight", button_fight)("lab_loss_0", lab_loss_0);
        v("lab_loss_1", lab_loss_1)("list_info_0", list_info_0)("list_info_1", list_info_1);
        v("list_loss_0", list_loss_0)("list_loss_1", list_loss_1)("script_windows", script_windows);
        v("script_game", script_game)("script_player", script_player)("script_info", script_info);
        v("language", language)("declare_war", declare_war)("loss_unit_0", loss_unit_0);
        v("loss_unit_1", loss_unit_1)("color_loss", color_loss);
    }

private:
    window_kit::Once log_;
    std::array<int, 2> killed_{0, 0}, wounded_{0, 0};  // by side, since activation
    void Caption(const engine::Handle<gui_new_label>& label, const std::string& text, int killed, int wounded);
};

namespace fight_windows {
/// Binds an army list to a side list of the manager, scrolled to the top with row 0 chosen.
void ShowSide(const engine::Handle<gui_units_info>& list, global_windows& w,
              const std::vector<engine::Handle<sc_global_unit>>& side, int slot);
}  // namespace fight_windows
