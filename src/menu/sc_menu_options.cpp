// The options screen: the option keys in its controls, Save on Back, Default, live
// sound, and the automatic graphics adjustment; applying a graphics preset.
#include "menu/sc_menu_options.h"

#include <algorithm>
#include <string>

#include "data/sc_language.h"
#include "data/settings_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/render.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "menu/sc_menu_controll.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_tumbler.h"

// Moves option values between the stored settings and the controls, and tunes the graphics preset
// to the measured frame rate. Load() fills the controls and Save() writes them back, while
// SetGraphics() is the one place that turns a preset into settings, engine quality level and
// backdrop. The graphics slider is the working state of the adjustment: AutoStep() moves it,
// checks its bounds, then applies it. Presets count from 0 and the slider from 1, hence the + 1
// and - 1 throughout.
ENGINE_COMPONENT(sc_menu_options);

namespace {

namespace k = settings_keys;

// Frame counters of the automatic adjustment: steps per frame in each band.
constexpr float kFastStep = 0.02f;   // a step after 51 frames
// Used between the fast and poor limits and for the oscillation timer, which makes both waits
// about four times as long as a fast step.
constexpr float kSlowStep = 0.005f;  // a step after 201 frames
// The counters add floats frame by frame; the tolerance keeps the 50th (200th)
// frame from crossing 1 by rounding alone.
constexpr float kTimerLimit = 1.0f + 1e-3f;
// Limits the change per frame: at a frame time of 0.02 s the smoothed rate moves by at most 2, so
// a single hitch cannot switch bands.
constexpr float kFpsRise = 100;  // frames per second per second the smoothed rate may move
// The bands: from 45 the slider goes up, by two from 55; below 38 it goes down, by two below 28.
// From 38 up to 45 the slow counter runs.
constexpr float kGoodFps = 45;
constexpr float kGreatFps = 55;
constexpr float kPoorFps = 38;
constexpr float kBadFps = 28;
constexpr int kHorsesGroup = 3;  // shop group table whose text 0 is "Horses"

}  // namespace

// With six presets, 9 becomes 5 and -1 becomes 0. The empty case is answered first because
// std::clamp needs an upper bound that is not below the lower one.
int sc_menu_options::ClampPreset(int _graphics) const {
    if (quality.empty()) {
        return -1;
    }
    return std::clamp(_graphics, 0, static_cast<int>(quality.size()) - 1);
}

void sc_menu_options::SetGraphics(int _graphics) {
    const int g = ClampPreset(_graphics);
    if (g < 0) {
        engine::log("sc_menu_options.SetGraphics: no graphics presets; preset " + std::to_string(_graphics) +
                    " not applied");
        return;
    }
    if (g != _graphics) {
        engine::log("sc_menu_options.SetGraphics: no preset " + std::to_string(_graphics) + "; preset " +
                    std::to_string(g) + " applied");
    }
    const ClassQuality& q = quality[static_cast<std::size_t>(g)];
    engine::Settings& s = engine().settings();
    // Stores the clamped number, so the next Load() shows a preset that exists. The slider itself
    // is not moved here.
    s.set_int(k::kGraphics, g);
    s.set_int(k::kCameraDistance, q.camera_distance);
    s.set_int(k::kRainParticles, q.rain_snow);
    s.set_int(k::kWaterQuality, q.water_quality);
    s.set_int(k::kTrees, q.trees ? 1 : 0);
    s.set_int(k::kShadow, q.shadows ? 1 : 0);
    s.set_int(k::kFog, q.fog ? 1 : 0);
    s.set_int(k::kStorm, q.storm ? 1 : 0);
    engine().service<engine::RenderSystem>().settings.quality_level = q.quality;
    if (sc_menu_controll* backdrop = menu_controll.get()) {
        backdrop->SetQuality(q);
    }
}

// ---- keys and controls -------------------------------------------------------------

void sc_menu_options::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
}

void sc_menu_options::on_start() {
    Load();
}

// Only fills controls and applies no preset; a missing control is skipped.
void sc_menu_options::Load() {
    const engine::Settings& s = engine().settings();
    const auto slide = [&](const engine::Handle<gui_slider>& h, int value) {
        if (gui_slider* slider = h.get()) {
            slider->value = value;
        }
    };
    // A stored preset 3 is shown as slider value 4.
    slide(slider_graphics, s.get_int(k::kGraphics) + 1);
    slide(slider_sensitivity, s.get_int(k::kSensitivity));
    slide(slider_music_volume, s.get_int(k::kMusicVolume));
    slide(slider_volume, s.get_int(k::kVolume));
    slide(slider_storm_blizzard, s.get_int(k::kStormBlizzard));
    slide(slider_fight_opt, s.get_int(k::kFightOpt));
    const auto toggle = [&](const engine::Handle<gui_tumbler>& h, const char* key) {
        if (gui_tumbler* t = h.get()) {
            // Only a stored 1 counts as pressed; any other value shows as off, and the next Save()
            // writes it back as 0.
            t->pressed = s.get_int(key) == 1;
        }
    };
    toggle(tumbler_horses, k::kHorses);
    toggle(tumbler_team_points, k::kTeamPoints);
    toggle(tumbler_fps, k::kFps);
    toggle(tumbler_post_proc, k::kPostprocessing);
    toggle(tumbler_shadows, k::kShadows);
}

// The key of a missing slider or tumbler keeps its stored value, since the helpers write only for
// controls that exist.
void sc_menu_options::Save() {
    engine::Settings& s = engine().settings();
    const auto slide = [&](const engine::Handle<gui_slider>& h, const char* key) {
        if (gui_slider* slider = h.get()) {
            s.set_int(key, slider->value);
        }
    };
    slide(slider_sensitivity, k::kSensitivity);
    slide(slider_volume, k::kVolume);
    slide(slider_music_volume, k::kMusicVolume);
    slide(slider_storm_blizzard, k::kStormBlizzard);
    slide(slider_fight_opt, k::kFightOpt);
    const auto toggle = [&](const engine::Handle<gui_tumbler>& h, const char* key) {
        if (gui_tumbler* t = h.get()) {
            s.set_int(key, t->pressed ? 1 : 0);
        }
    };
    toggle(tumbler_horses, k::kHorses);
    toggle(tumbler_team_points, k::kTeamPoints);
    toggle(tumbler_fps, k::kFps);
    toggle(tumbler_post_proc, k::kPostprocessing);
    toggle(tumbler_shadows, k::kShadows);
    // Graphics goes through SetGraphics() instead of a plain write, because the preset also sets
    // its dependent keys and the engine level. Slider value 4 applies preset 3.
    SetGraphics(Slider() - 1);
}

void sc_menu_options::Default() {
    // The preset comes before the table, so a key written by both ends with the table's value.
    // Controls are not touched: on_update() calls Load() afterwards, or the next Save() would
    // write the old control values back.
    SetGraphics(k::kDefaultGraphics);
    engine::Settings& s = engine().settings();
    for (const k::IntDefault& d : k::kOptionsDefaults) {
        s.set_int(d.key, d.value);
    }
}

// Without a slider this yields the stored preset + 1, so callers that subtract 1 apply the stored
// preset again.
int sc_menu_options::Slider() const {
    const gui_slider* slider = slider_graphics.get();
    return slider ? slider->value : engine().settings().get_int(k::kGraphics) + 1;
}

// ---- the frame -----------------------------------------------------------------------

void sc_menu_options::Captions() {
    sc_language* lang = script_language.get();
    if (!lang) {
        return;
    }
    const auto text = [&](int row) { return lang->GetText(lang->menu_options, row); };
    const auto box = [&](const engine::Handle<gui_box>& h, const std::string& t) {
        if (gui_box* b = h.get()) {
            b->text = t;
        }
    };
    if (gui_box* b = label_graphics.get()) {
        // The name follows the slider, not the stored preset, so dragging changes it before
        // anything is saved. Without presets the caption ends after the dash.
        const int preset = ClampPreset(Slider() - 1);
        b->text = text(17) + " - " +
                  (preset >= 0 ? text(quality[static_cast<std::size_t>(preset)].name_index) : std::string());
    }
    box(label_storm_blizzard, text(31));
    box(label_fight_opt, text(35));
    box(label_sensitivity, text(3));
    box(label_volume, text(4));
    box(label_music_volume, text(5));
    // At most two labels are filled, the first from row 0 and the second from row 17; further
    // entries keep their text.
    for (std::size_t i = 0; i < label.size() && i < 2; ++i) {
        if (gui_label* l = label[i].get()) {
            l->text = text(i == 0 ? 0 : 17);
        }
    }
    if (gui_button2* b = button_back.get()) {
        b->text = lang->GetText(lang->menu_button, 2);
    }
    if (gui_button2* b = button_default.get()) {
        b->text = text(2);
    }
    if (gui_button2* b = button_auto_set_graph.get()) {
        b->text = text(auto_set_graphics ? 25 : 24);
    }
    const auto tumbler = [&](const engine::Handle<gui_tumbler>& h, const std::string& t) {
        if (gui_tumbler* b = h.get()) {
            b->text = t;
        }
    };
    tumbler(tumbler_horses, lang->GetText(lang->shop_objects[kHorsesGroup], 0));
    tumbler(tumbler_team_points, text(30));
    tumbler(tumbler_post_proc, text(32));
    tumbler(tumbler_shadows, text(14));
}

// Reads the sliders rather than the settings, so a change is heard before it is saved. A value of
// 50 becomes 0.5; the music volume is also held within 0 to 1 and goes to the source on the root
// object.
void sc_menu_options::LiveSound() {
    if (gui_slider* v = slider_volume.get()) {
        engine().service<engine::Audio>().set_master_volume(static_cast<float>(v->value) * 0.01f);
    }
    if (gui_slider* m = slider_music_volume.get()) {
        if (auto* music = object().root().get_component<engine::AudioSource>()) {
            music->volume = std::clamp(static_cast<float>(m->value) * 0.01f, 0.0f, 1.0f);
        }
    }
}

void sc_menu_options::on_update() {
    Captions();
    if (gui_button2* back = button_back.get(); back && back->down_pressed) {
        // Each press flag is cleared as it is handled, otherwise the action would repeat on the
        // next frame.
        back->down_pressed = false;
        if (sc_main_menu* menu = script_menu.get()) {
            menu->ActivateWindow(-1, 0, true);
        }
        Save();
    }
    if (gui_button2* def = button_default.get(); def && def->down_pressed) {
        def->down_pressed = false;
        Default();
        // Brings the controls in line with the defaults just written, before LiveSound() below
        // reads the volume sliders.
        Load();
    }
    LiveSound();
    if (gui_button2* b = button_auto_set_graph.get(); b && b->down_pressed) {
        b->down_pressed = false;
        // While the adjustment runs the button reads "Cancel graphics setting", and cancels.
        if (auto_set_graphics) {
            // The reason survives the next call, since SetAutoSetGraph() resets auto_stop only
            // when it starts a run.
            auto_stop = AutoStop::cancelled;
        }
        SetAutoSetGraph(!auto_set_graphics);
    }
    if (gui_button2* b = button_auto_set_graph_back.get(); b && b->down_pressed) {
        b->down_pressed = false;
        auto_stop = AutoStop::cancelled;
        SetAutoSetGraph(false);
    }
    // Comes after the buttons, so a run cancelled in this frame takes no further step, and one
    // just started takes its first.
    if (auto_set_graphics) {
        AutoStep(engine().time().delta_time);
    }
    if (gui_button2* b = button_auto_set_graph.get()) {
        b->normalColor = auto_set_graphics ? engine::Color::green() : engine::Color::white();
    }
}

// ---- automatic adjustment ------------------------------------------------------------

void sc_menu_options::AutoSetGraph() {
    engine::Settings& s = engine().settings();
    if (s.get_int(k::kAutoSetGraph) == 0) {
        // Marked before the run begins, so a run that is cancelled or cut short is not started
        // again by this method.
        s.set_int(k::kAutoSetGraph, 1);
        SetAutoSetGraph(true);
    }
}

// Start and stop both clear the timers and the step-down mark, then apply the preset under the
// slider. Code that ends a run must therefore set the slider first, and may set auto_stop before
// the call.
void sc_menu_options::SetAutoSetGraph(bool _activate) {
    minus_plus_timer = 0;
    asg_timer = 0;
    auto_set_graphics = _activate;
    minus = false;
    if (_activate) {
        auto_stop = AutoStop::none;
    }
    ShowPanels(_activate);
    SetGraphics(Slider() - 1);
}

// Reaching the maximum exactly does not end the run; only a step beyond it does. With a maximum of
// 6, a double step from 5 gives 7, which is put back to 6 and stops the adjustment.
void sc_menu_options::MaxGraphics() {
    gui_slider* slider = slider_graphics.get();
    if (slider && slider->value > slider->max) {
        StopAtBound(slider->max);
    }
}

// The mirror case: with a minimum of 1, a step down from 1 gives 0, which returns to 1 and ends
// the run.
void sc_menu_options::MinGraphics() {
    gui_slider* slider = slider_graphics.get();
    if (slider && slider->value < slider->min) {
        StopAtBound(slider->min);
    }
}

// Needs a live slider, which both callers have checked.
void sc_menu_options::StopAtBound(int bound) {
    // No preset is applied here and the counters stay: the caller applies the bound.
    slider_graphics->value = bound;
    auto_set_graphics = false;
    minus = false;
    auto_stop = AutoStop::bound;
    ShowPanels(false);
}

void sc_menu_options::ShowPanels(bool automatic) {
    if (engine::GameObject* o = opt_menu.get()) {
        o->set_active(!automatic);
    }
    if (engine::GameObject* o = asg_menu.get()) {
        o->set_active(automatic);
    }
}

// May leave the slider outside its range; AutoStep() calls MaxGraphics() or MinGraphics() right
// after it, before the value is used.
void sc_menu_options::StepSlider(int by) {
    if (gui_slider* slider = slider_graphics.get()) {
        slider->value += by;
    }
}

void sc_menu_options::AutoStep(float t) {
    gui_slider* slider = slider_graphics.get();
    // A zero frame time, as in a paused game, would divide by zero below, so such a frame counts
    // for nothing.
    if (!slider || t <= 0) {
        return;
    }
    // Example: at a smoothed 60, a frame of 0.05 s aims at 20 but may move only 5, giving 55.
    fps = engine::move_towards(fps, 1.0f / t, t * kFpsRise);
    if (fps >= kGoodFps) {
        // The bands share one counter, and changing band does not reset it: 25 fast frames (0.5)
        // followed by 101 slow ones (0.505) also complete a step.
        asg_timer += kFastStep;
        if (asg_timer > kTimerLimit) {
            asg_timer = 0;
            StepSlider(fps >= kGreatFps ? 2 : 1);
            // The bound check precedes SetGraphics(), so the preset applied and the value
            // remembered in quality_plus are the corrected ones.
            MaxGraphics();
            SetGraphics(slider->value - 1);
            quality_plus = slider->value;
        }
    } else if (fps < kPoorFps) {
        asg_timer += kFastStep;
        if (asg_timer > kTimerLimit) {
            // From now on a full slow count ends the run instead of trying a higher preset.
            minus = true;
            asg_timer = 0;
            StepSlider(fps < kBadFps ? -2 : -1);
            MinGraphics();
            SetGraphics(slider->value - 1);
            quality_minus = slider->value;
        }
    } else {
        asg_timer += kSlowStep;
        if (asg_timer > kTimerLimit) {
            asg_timer = 0;
            // After a step down, a steady middle rate means the preset fits, so the run settles.
            // Without one there may be room above, and the slider goes up by one.
            if (minus) {
                auto_stop = AutoStop::settled;
                SetAutoSetGraph(false);
            } else {
                StepSlider(1);
                MaxGraphics();
                SetGraphics(slider->value - 1);
            }
        }
    }
    // A run ended above must not reach the oscillation check, which could replace its stop reason
    // and move the slider.
    if (!auto_set_graphics) {
        return;
    }
    // Stepping to and fro between two neighbouring presets: settle on the lower, which ran fast enough.
    if (quality_minus != 0 && quality_plus != 0 && quality_plus - quality_minus == 1) {
        // Last step up to 4 and last step down to 3 differ by one, so the timer runs; after 201
        // such frames the slider is set to 3. The frames need not be consecutive, as only
        // SetAutoSetGraph() clears this timer.
        minus_plus_timer += kSlowStep;
        if (minus_plus_timer > kTimerLimit) {
            // Set before SetAutoSetGraph(), which applies whatever preset the slider shows.
            slider->value = quality_minus;
            auto_stop = AutoStop::oscillation;
            SetAutoSetGraph(false);
        }
    }
}
