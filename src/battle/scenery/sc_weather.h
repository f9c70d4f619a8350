// The older day-and-night clock a scene may place: the hour moves on with the game
// clock, the sky blends between its boxes, the sun follows the period, rain comes
// and goes with wet ground, sound and thunder with lightning.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
}

class sc_fog;
class sc_game;

class sc_weather : public engine::Component {
public:
    enum class _Time : int { morning = 0, day = 1, evening = 2, night = 3 };

    /// Six pictures of a sky and the number that tells boxes apart.
    class ClassSkyBox {
    public:
        int _index = 0;
        engine::Texture tex_front, tex_back, tex_left, tex_right, tex_up, tex_down;

        template <class V>
        void fields(V& v) {
            v("_index", _index)("tex_front", tex_front)("tex_back", tex_back)("tex_left", tex_left);
            v("tex_right", tex_right)("tex_up", tex_up)("tex_down", tex_down);
        }
    };

    std::string sky_box;  // the skybox material: two sets of six faces and a blend value
    engine::Handle<engine::GameObject> ground_renderer;  // its second material is the wet ground
    std::vector<engine::Color> color_thunder;
    engine::Handle<engine::Light> light_0;
    // Set at half the sun's strength; the renderer draws the first light only.
    engine::Handle<engine::Light> light_1;
    engine::Handle<engine::AudioSource> audio_source;  // rain
    engine::Handle<engine::AudioSource> audio_source_thunder;
    std::vector<engine::Handle<engine::SoundAsset>> sound_rain;
    std::vector<engine::Handle<engine::SoundAsset>> sound_thunder;
    engine::Handle<sc_fog> script_fog;
    _Time _time = _Time::day;
    ClassSkyBox sky_box_day, sky_box_night, sky_box_evening, sky_box_clouds;
    engine::Vec3 time{12, 0, 0};  // hour, minute, day
    float time_speed = 1;
    int rain_probability = 50;
    float blend = 0;
    float blend_max = 1;
    float blend_speed = 0.1f;
    float light_strength = 0;
    float light_str_max = 0;
    float light_str_day = 0.3f;
    float light_str_night = 0;
    float light_str_morning = 0.2f;
    float light_str_evening = 0.2f;
    float light_str_clouds = 0.2f;
    bool rain = false;
    bool thunder = false;
    bool thunder_light = false;
    float re_time = 0;
    bool sound_play = false;
    float timer = 0;
    float rain_timer = 0;
    float rain_timer_max = 2;
    float rain_wait_timer = 0;
    float rain_wtm = 5;  // the rain timer value at which the rain ends, s
    float tl_speed = 100;
    int index = 0;  // the box written last
    int rain_particles = 100;
    int ground = 2;  // 0 still, 1 wetting, 2 drying
    float ground_color = 250;
    float tls_random = 0.3f;
    float tls_defuze = 0.3f;
    float rain_volume = 0.5f;
    engine::Color thunder_color_random = engine::Color::white();
    engine::Color color_defuze = engine::Color::white();
    engine::Handle<engine::GameObject> rain_ob;
    engine::Handle<engine::GameObject> camera_ob;
    engine::Handle<sc_game> script_game;

    void SetTime(engine::Vec3 _time_);
    void NextTime();
    void TimeLimits();
    void TimeBlend();
    void SetSkyBox(const ClassSkyBox& _box);
    void SetSkyBox1(const ClassSkyBox& _box);
    void SetSkyBox2(const ClassSkyBox& _box);
    void Rain();
    void ActivateRain();
    void SaveTime();
    void StopSound(bool _activate);
    /// The skybox material in use (null before the start).
    engine::Material* Sky() const { return sky_.get(); }

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("sky_box", sky_box)("ground_renderer", ground_renderer)("color_thunder", color_thunder);
        v("light_0", light_0)("light_1", light_1)("audio_source", audio_source);
        v("audio_source_thunder", audio_source_thunder)("sound_rain", sound_rain)("sound_thunder", sound_thunder);
        v("script_fog", script_fog)("_time", _time)("sky_box_day", sky_box_day)("sky_box_night", sky_box_night);
        v("sky_box_evening", sky_box_evening)("sky_box_clouds", sky_box_clouds)("time", time);
        v("time_speed", time_speed)("rain_probability", rain_probability)("blend", blend)("blend_max", blend_max);
        v("blend_speed", blend_speed)("light_strength", light_strength)("light_str_max", light_str_max);
        v("light_str_day", light_str_day)("light_str_night", light_str_night);
        v("light_str_morning", light_str_morning)("light_str_evening", light_str_evening);
        v("light_str_clouds", light_str_clouds)("rain", rain)("thunder", thunder)("thunder_light", thunder_light);
        v("re_time", re_time)("sound_play", sound_play)("timer", timer)("rain_timer", rain_timer);
        v("rain_timer_max", rain_timer_max)("rain_wait_timer", rain_wait_timer)("rain_wtm", rain_wtm);
        v("tl_speed", tl_speed)("index", index)("rain_particles", rain_particles)("ground", ground);
        v("ground_color", ground_color)("tls_random", tls_random)("tls_defuze", tls_defuze);
        v("rain_volume", rain_volume)("thunder_color_random", thunder_color_random)("color_defuze", color_defuze);
        v("rain_ob", rain_ob)("camera_ob", camera_ob);
    }

private:
    /// The period of an hour and its box and strength; false for the hours that keep the period.
    bool PeriodOf(int _hour, bool _night_wraps, _Time& _period, const ClassSkyBox*& _box, float& _strength) const;
    void Wet(float _g);
    void RainSteps(float _dt);
    void Lightning(float _dt);
    bool InUse(const ClassSkyBox& _box) const;
    engine::MaterialRef sky_;
    engine::Handle<engine::AudioSource> paused_rain_;
    float light_before_ = 0;   // the strength a lightning flash returns to
    float light_target_ = 0;
    int first_index_ = -1, second_index_ = -1;
};
