// The weather of a battle or town scene: sunny, rain, heavy rain, snow, heavy snow,
// storm and snow storm, each with its particles, fog tint, ambience and sky; thunder
// rolls in heavy rain. Online the room's state stream writes `weather` and the
// change check applies it on the next frame.
#pragma once

#include <vector>

#include "battle/scenery/sc_ls_castle.h"
#include "data/assets_holders.h"
#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
}

class sc_landscape;

class sc_weather_new : public engine::Component {
public:
    enum class EnumWeather : int {
        sunny = 0,
        rain = 1,
        rain_hight = 2,  // heavy rain with thunder
        snow = 3,
        snow_hight = 4,
        storm = 5,
        storm_snow = 6
    };
    static constexpr int kWeatherCount = 7;
    static constexpr float kThunderEvery = 3;  // s between thunder rolls in heavy rain
    using EnumLSWeather = sc_ls_castle::EnumLSWeather;

    engine::Handle<sc_landscape> script_landscape;
    engine::Handle<sc_ls_castle> script_landscape_castle;
    engine::Handle<engine::GameObject> camera_transform;
    engine::Handle<engine::ParticleSystem> particle_rain;
    engine::Handle<engine::ParticleSystem> particle_snow;
    engine::Handle<engine::ParticleSystem> particle_storm;
    engine::Handle<engine::ParticleSystem> particle_storm_snow;
    engine::Handle<engine::GameObject> fog;
    ResourcesMaterial res_sunny_mat;
    ResourcesMaterial res_rain_mat;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::AudioSource> thunder_audio_source;
    std::vector<engine::Handle<engine::SoundAsset>> audio_clip;  // by weather value
    std::vector<engine::Handle<engine::SoundAsset>> thunder_clip;
    std::vector<engine::Color> sky_color;
    std::vector<engine::Color> fog_color;  // by weather value; the alphas are the base of each change
    std::vector<int> rain_weather_random;  // entry 0 is the sunny choice
    std::vector<int> snow_weather_random;
    std::vector<int> desert_weather_random;
    std::vector<int> rain_weather_notsunny;
    std::vector<int> snow_weather_notsunny;
    std::vector<int> desert_weather_notsunny;
    EnumWeather weather = EnumWeather::sunny;
    EnumWeather weather_old = EnumWeather::sunny;
    EnumLSWeather start_weather = EnumLSWeather::none;
    int particle_count = 500;
    int particle_count_storm = 500;
    float thunder_timer = 0;

    /// A drawn weather of the landscape kind's list.
    void LandScapeWeather(EnumLSWeather _type);
    /// The kind's sunny choice (entry 0 of its list).
    void LandScapeWeatherSunny(EnumLSWeather _type);
    /// A drawn weather of the kind's bad-weather list.
    void LandScapeWeatherNotsunny(EnumLSWeather _type);
    /// Applies a weather: fog tint, ambience, light, sky and precipitation.
    void Weather(EnumWeather _weather);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_landscape", script_landscape)("script_landscape_castle", script_landscape_castle);
        v("camera_transform", camera_transform)("particle_rain", particle_rain)("particle_snow", particle_snow);
        v("particle_storm", particle_storm)("particle_storm_snow", particle_storm_snow)("fog", fog);
        v("res_sunny_mat", res_sunny_mat)("res_rain_mat", res_rain_mat)("audio_source", audio_source);
        v("thunder_audio_source", thunder_audio_source)("audio_clip", audio_clip)("thunder_clip", thunder_clip);
        v("sky_color", sky_color)("fog_color", fog_color)("rain_weather_random", rain_weather_random);
        v("snow_weather_random", snow_weather_random)("desert_weather_random", desert_weather_random);
        v("rain_weather_notsunny", rain_weather_notsunny)("snow_weather_notsunny", snow_weather_notsunny);
        v("desert_weather_notsunny", desert_weather_notsunny)("weather", weather)("weather_old", weather_old);
        v("start_weather", start_weather)("particle_count", particle_count);
        v("particle_count_storm", particle_count_storm)("thunder_timer", thunder_timer);
    }

private:
    const std::vector<int>* List(EnumLSWeather _type, bool _bad) const;
    void Apply(const std::vector<int>* _list, bool _first);
    void Show(engine::ParticleSystem* _particles, int _limit, float _rate);
    engine::MaterialRef sky_sunny_;
    engine::MaterialRef sky_rain_;
};
