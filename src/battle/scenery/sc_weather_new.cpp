/*
 * Turns a landscape kind into one weather and puts it on the scene. The three LandScapeWeather
 * calls pick a list with List, Apply takes an entry from it, and Weather sets fog, ambience,
 * light, sky and particles from that one value. `weather` is the wanted state and `weather_old`
 * the applied one: on_update runs Weather when they differ, so another writer need only set
 * `weather`. The particle counts are read at each Weather call, so a new count shows with the next
 * change.
 */
#include "battle/scenery/sc_weather_new.h"

#include <algorithm>
#include <string>

#include "battle/scenery/sc_landscape.h"
#include "battle/scenery/scenery.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

ENGINE_COMPONENT(sc_weather_new);

namespace {

constexpr float kFogAlphaRise = 0.2f;  // a change thickens the fog by up to this much
constexpr float kClearView = 900;      // m the distance fog ends at in clear air
constexpr float kThickView = 150;      // m it ends at in the thickest fog

bool Within(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

}  // namespace

// Null means the kind has no weather of its own, which Apply passes over in silence; an empty list
// is logged there instead. The pointer leads to a field of this component and must not outlive it.
const std::vector<int>* sc_weather_new::List(EnumLSWeather _type, bool _bad) const {
    switch (_type) {
        case EnumLSWeather::desert:
            return _bad ? &desert_weather_notsunny : &desert_weather_random;
        case EnumLSWeather::snow:
            return _bad ? &snow_weather_notsunny : &snow_weather_random;
        case EnumLSWeather::rain:
            return _bad ? &rain_weather_notsunny : &rain_weather_random;
        default:
            return nullptr;
    }
}

void sc_weather_new::Apply(const std::vector<int>* _list, bool _first) {
    if (!_list) {
        return;  // a landscape without weather keeps what it has
    }
    if (_list->empty()) {
        engine::log_once("sc_weather_new: a landscape's weather list is empty; the weather stays");
        return;
    }
    // Places are drawn evenly, so a repeated value is likelier: a list of 0, 0, 1 gives sunny two
    // times in three. The upper bound is left out, so three entries give places 0 to 2. The value
    // itself is checked in Weather.
    const int i = _first ? 0 : engine().random().range(0, static_cast<int>(_list->size()));
    Weather(static_cast<EnumWeather>((*_list)[static_cast<std::size_t>(i)]));
}

void sc_weather_new::LandScapeWeather(EnumLSWeather _type) { Apply(List(_type, false), false); }

void sc_weather_new::LandScapeWeatherSunny(EnumLSWeather _type) { Apply(List(_type, false), true); }

void sc_weather_new::LandScapeWeatherNotsunny(EnumLSWeather _type) { Apply(List(_type, true), false); }

// A particle_count of 0 or less stops storms too, not just rain and snow. Weather has switched the
// particle objects off by this point, so the object is made active before its system plays.
void sc_weather_new::Show(engine::ParticleSystem* _particles, int _limit, float _rate) {
    if (!_particles || particle_count <= 0) {
        return;
    }
    _particles->object().set_active(true);
    _particles->shown = true;
    _particles->max_particles = _limit;
    _particles->emission_rate = _rate;
    _particles->play();
}

void sc_weather_new::Weather(EnumWeather _weather) {
    int w = static_cast<int>(_weather);
    if (!Within(w, kWeatherCount)) {
        engine::log_once("sc_weather_new: weather " + std::to_string(w) + " is outside 0.." +
                         std::to_string(kWeatherCount - 1) + "; sunny is shown");
        w = 0;
    }
    // Both fields take the corrected value. Were weather_old left behind, on_update would apply
    // the weather over and over, drawing a new fog rise and restarting the sound each time.
    weather = weather_old = static_cast<EnumWeather>(w);
    engine::RenderSettings& render = engine().service<engine::RenderSystem>().settings;
    if (engine::GameObject* f = fog.get()) {
        if (Within(w, fog_color.size())) {
            // The table holds each weather's base: the rise is drawn afresh every change.
            engine::Color tint = fog_color[static_cast<std::size_t>(w)];
            // Capped because the fog's end is worked out from this alpha: a base of 0.9 with a
            // rise of 0.15 counts as 1, not 1.05, which keeps the end from coming nearer than 150
            // m.
            tint.a = std::min(1.0f, tint.a + engine().random().range(0.0f, kFogAlphaRise));
            if (engine::MaterialRef m = scenery::OwnMaterial(scenery::RendererOf(fog))) {
                m->set_color("_TintColor", tint);
            }
            // The renderer's distance fog carries the tint while the fog is shown: the
            // thicker the weather's fog, the nearer it closes in.
            render.fog = f->active_in_hierarchy();
            render.fog_color = {tint.r, tint.g, tint.b, 1};
            // An alpha of 0 ends the fog at 900 m, 0.2 at 750 m and 1 at 150 m. It begins at a
            // tenth of that, so at 75 m for 0.2.
            render.fog_end_distance = kClearView + (kThickView - kClearView) * tint.a;
            render.fog_start_distance = render.fog_end_distance * 0.1f;
        } else {
            engine::log_once("sc_weather_new: no fog colour for weather " + std::to_string(w));
        }
    }
    if (engine::AudioSource* a = audio_source.get()) {
        // A weather with no clip of its own leaves the source as it is, so the earlier ambience
        // stays.
        if (Within(w, audio_clip.size()) && audio_clip[static_cast<std::size_t>(w)]) {
            a->clip = audio_clip[static_cast<std::size_t>(w)]->path();
            if (a->active_and_enabled()) {
                a->play();
            }
        }
    }
    // All four go off before the switch turns one on, so two kinds of precipitation don't mix and
    // sunny needs no case.
    for (engine::ParticleSystem* p :
         {particle_rain.get(), particle_snow.get(), particle_storm.get(), particle_storm_snow.get()}) {
        if (p) {
            p->object().set_active(false);
        }
    }
    if (sc_landscape* l = script_landscape.get()) {
        l->SetLight();
    } else if (sc_ls_castle* c = script_landscape_castle.get()) {
        c->SetLight();
    }
    const bool heavy_rain = weather == EnumWeather::rain_hight;
    // A reference, so the material loaded below is kept in the member and later changes reuse it.
    // After a failed load it stays null: the present skybox remains and the next change to this
    // sky tries again. Snow and storms share the sunny sky with light rain.
    engine::MaterialRef& sky = heavy_rain ? sky_rain_ : sky_sunny_;
    if (!sky) {
        sky = scenery::LoadMaterial(heavy_rain ? res_rain_mat.path : res_sunny_mat.path);
    }
    if (sky) {
        render.skybox_material = sky;
    }
    const int n = particle_count;
    const int m = particle_count_storm;
    const engine::Settings& s = engine().settings();
    // With storms off, the two storm weathers still bring their fog, ambience, light and sky, but
    // no particles.
    const bool storms = s.get_int("storm") == 1 && s.get_int("storm_blizzard") > 0;
    switch (weather) {
        case EnumWeather::rain:
            // With n at 500, rain allows 250 particles at a rate of 500 and heavy rain 500 at
            // 1000; snow gets 250 at 125 and heavy snow 500 at 250.
            Show(particle_rain.get(), n / 2, static_cast<float>(n));
            break;
        case EnumWeather::rain_hight:
            Show(particle_rain.get(), n, static_cast<float>(2 * n));
            break;
        case EnumWeather::snow:
            Show(particle_snow.get(), n / 2, static_cast<float>(n / 4));
            break;
        case EnumWeather::snow_hight:
            Show(particle_snow.get(), n, static_cast<float>(n / 2));
            break;
        case EnumWeather::storm:
            if (storms) {
                Show(particle_storm.get(), m, static_cast<float>(m / 2));
            }
            break;
        case EnumWeather::storm_snow:
            if (storms) {
                Show(particle_storm_snow.get(), m, static_cast<float>(m / 2));
            }
            break;
        default:
            break;
    }
}

void sc_weather_new::on_start() {
    if (start_weather != EnumLSWeather::none) {
        LandScapeWeather(start_weather);
    }
    const engine::Settings& s = engine().settings();
    // Without this key both counts keep the values their fields already hold.
    if (s.has_key("rain_particles")) {
        const int rain = s.get_int("rain_particles");
        const int storm = s.get_int("storm_blizzard");
        if (rain < 0 || rain > 100 || storm < 0 || storm > 100) {
            engine::log_once("sc_weather_new: \"rain_particles\" " + std::to_string(rain) + " or \"storm_blizzard\" " +
                             std::to_string(storm) + " is clamped to 0..100");
        }
        // The setting counts tens of particles: 50 gives 500. It has to be worked out before the
        // storm count, which is a share of it.
        particle_count = std::clamp(rain, 0, 100) * 10;
        // A share in whole percent: 30 of 500 is 150, not the 149.99 a float product gives.
        particle_count_storm = std::clamp(storm, 0, 100) * particle_count / 100;
    }
}

void sc_weather_new::on_update() {
    if (const engine::GameObject* c = camera_transform.get()) {
        transform().set_position(c->transform().position());
    }
    if (weather == EnumWeather::rain_hight) {
        // The timer runs in heavy rain alone and isn't cleared when the weather changes, so a
        // later heavy rain goes on from where it stood.
        thunder_timer += engine().time().delta_time;
        if (thunder_timer > kThunderEvery) {
            thunder_timer = 0;
            // The draw gives 0, 1 or 2, so one roll in three stays silent.
            if (engine().random().range(0, 3) == 0) {
                return;  // a quiet roll; the change check waits a frame
            }
            engine::AudioSource* t = thunder_audio_source.get();
            if (t && !thunder_clip.empty()) {
                const auto& clip =
                    thunder_clip[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(thunder_clip.size())))];
                if (clip && t->active_and_enabled()) {
                    t->clip = clip->path();
                    t->play();
                }
            }
        }
    }
    if (weather != weather_old) {
        Weather(weather);
    }
}
