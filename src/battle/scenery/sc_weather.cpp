/*
 * Runs a game clock and moves the sky, lights, rain, thunder and ground wetness along with it.
 * on_update turns frame time into game minutes; each new hour goes through TimeLimits, which picks
 * the sky and may start rain. Changes are mostly gradual: blend_max and light_str_max are targets,
 * and on_update steps blend and light_strength towards them. The sky material holds two texture
 * sets, blend 0 showing the first and 1 the second, so a gradual change loads the hidden set.
 * While rain is set, RainSteps leads the shower through clouding, downpour and fading.
 */
#include "battle/scenery/sc_weather.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_fog.h"
#include "battle/scenery/scenery.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

ENGINE_COMPONENT(sc_weather);

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kLastHour = 24;
constexpr int kLastDay = 6;
constexpr float kWetStep = 0.001f;    // ground wetness a frame
constexpr float kRainFade = 0.1f;     // rain volume a second
constexpr float kRainAbove = 10;      // the rain falls from this far above the camera
// Half a step of an 8-bit colour channel. Lightning's lerp may only near its target, so arrival
// needs a tolerance.
constexpr float kSkyArrived = 0.5f / 255;

// Stops exactly at the target instead of passing it: 0.95 towards 1 by 0.1 gives 1. The step must
// not be negative.
float MoveTowards(float v, float target, float step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < kSkyArrived && std::abs(a.g - b.g) < kSkyArrived &&
           std::abs(a.b - b.b) < kSkyArrived;
}

float SettingNumber(const engine::Settings& s, std::string_view key, float def) {
    if (!s.has_key(key)) {
        return def;
    }
    // NAN as the default marks a key that is present but gives no float; such a key is read as an
    // integer.
    const float f = s.get_float(key, NAN);
    return std::isnan(f) ? static_cast<float>(s.get_int(key, static_cast<int>(def))) : f;
}

}  // namespace

// Each range includes its first hour and excludes its last, so 8 is morning and 9 is day. Hours 24
// and 1 to 3 count as night only with _night_wraps, and hour 0 has no period. On false the outputs
// are left untouched.
bool sc_weather::PeriodOf(int _hour, bool _night_wraps, _Time& _period, const ClassSkyBox*& _box,
                          float& _strength) const {
    if (_hour >= 4 && _hour < 9) {
        _period = _Time::morning, _box = &sky_box_day, _strength = light_str_morning;
    } else if (_hour >= 9 && _hour < 16) {
        _period = _Time::day, _box = &sky_box_day, _strength = light_str_day;
    } else if (_hour >= 16 && _hour < 21) {
        _period = _Time::evening, _box = &sky_box_evening, _strength = light_str_evening;
    } else if ((_hour >= 21 && _hour < kLastHour) || (_night_wraps && (_hour == kLastHour || (_hour >= 1 && _hour < 4)))) {
        _period = _Time::night, _box = &sky_box_night, _strength = light_str_night;
    } else {
        return false;
    }
    return true;
}

void sc_weather::SetTime(engine::Vec3 _time_) {
    time = _time_;
    _Time period{};
    const ClassSkyBox* box = nullptr;
    float strength = 0;
    if (PeriodOf(static_cast<int>(time.x), true, period, box, strength)) {
        // Jumps without a blend: zero in both shows the first texture set in full and makes InUse
        // compare against it, so the new sky must go into that set.
        blend = blend_max = 0;
        _time = period;
        light_strength = light_str_max = strength;
        SetSkyBox1(*box);
    }
    if (sc_fog* f = script_fog.get()) {
        f->SetColor(static_cast<int>(_time));
    }
}

void sc_weather::NextTime() {
    time.y += 1;
    if (time.y >= kMinutesPerHour) {  // an hour has sixty minutes
        time.y = 0;
        time.x += 1;
        // Called before the wrap below, so after 24:59 it sees hour 25, which has no period, and
        // the night sky stays.
        TimeLimits();
    }
    // The clock runs from hour 1 to 24: 24:59 on day 6 is followed by 1:00 on day 0.
    if (time.x > kLastHour) {
        time.z += 1;
        time.x = 1;
    }
    if (time.z > kLastDay) {
        time.z = 0;
    }
}

void sc_weather::TimeLimits() {
    _Time period{};
    const ClassSkyBox* box = nullptr;
    float strength = 0;
    if (PeriodOf(static_cast<int>(time.x), false, period, box, strength)) {
        if (period != _time) {
            _time = period;
            TimeBlend();
        }
        // Tested apart from the period change, so a sky refused during a blend is asked for again
        // at the next hour that has a period. During rain only the night sky may replace the
        // clouds; after rain this test brings the period's sky back.
        if (!InUse(*box) && !(rain && period != _Time::night)) {
            light_str_max = strength;
            SetSkyBox(*box);
        }
    }
    // Rain is drawn only while the sky rests at either end of a blend. A rain_probability of 25
    // would succeed for the draws 0 to 24.
    if ((blend == 0 || blend == 1) && !rain && engine().random().range(0, 100) < rain_probability) {
        Rain();
    }
}

void sc_weather::TimeBlend() {
    if (sc_fog* f = script_fog.get()) {
        f->BlendColor(static_cast<int>(_time), blend_speed);
    }
}

bool sc_weather::InUse(const ClassSkyBox& _box) const {
    // Judges by the set the blend is heading for, not the one mostly visible. Boxes are told apart
    // by _index alone, so two with the same _index count as one sky.
    return blend_max <= 0 ? first_index_ == _box._index : second_index_ == _box._index;
}

void sc_weather::SetSkyBox(const ClassSkyBox& _box) {
    if (InUse(_box)) {
        return;
    }
    // Only the set that is hidden at this end of the blend may be rewritten; changing a visible
    // one would make the sky jump. Between the ends the request is dropped, and the caller has to
    // repeat it, as RainSteps does each frame outside the night.
    if (blend <= 0) {
        blend_max = 1;
        SetSkyBox2(_box);
    } else if (blend >= 1) {
        blend_max = 0;
        SetSkyBox1(_box);
    }
}

void sc_weather::SetSkyBox1(const ClassSkyBox& _box) {
    if (engine::Material* m = sky_.get()) {
        m->set_texture("_FrontTex1", _box.tex_front);
        m->set_texture("_BackTex1", _box.tex_back);
        m->set_texture("_LeftTex1", _box.tex_left);
        m->set_texture("_RightTex1", _box.tex_right);
        m->set_texture("_UpTex1", _box.tex_up);
        m->set_texture("_DownTex1", _box.tex_down);
    }
    index = first_index_ = _box._index;
}

void sc_weather::SetSkyBox2(const ClassSkyBox& _box) {
    if (engine::Material* m = sky_.get()) {
        m->set_texture("_FrontTex2", _box.tex_front);
        m->set_texture("_BackTex2", _box.tex_back);
        m->set_texture("_LeftTex2", _box.tex_left);
        m->set_texture("_RightTex2", _box.tex_right);
        m->set_texture("_UpTex2", _box.tex_up);
        m->set_texture("_DownTex2", _box.tex_down);
    }
    index = second_index_ = _box._index;
}

void sc_weather::Rain() {
    if (engine::AudioSource* a = audio_source.get()) {
        if (!sound_rain.empty()) {
            const auto& clip =
                sound_rain[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(sound_rain.size())))];
            if (clip) {
                a->clip = clip->path();
            }
        }
        // Starts silent; RainSteps raises the volume once the clouds have had their time.
        a->volume = 0;
        a->loop = true;
        if (a->active_and_enabled()) {
            a->play();
        }
    }
    // Counted in real seconds from the first clouds to the start of the fade. At time_speed 2 this
    // gives 60 to 120 seconds, of which the first 30 are clouding only.
    rain_wtm = engine().random().range(120.0f, 240.0f) / time_speed;
    rain = true;
}

void sc_weather::Wet(float _g) {
    engine::Renderer* r = scenery::RendererOf(ground_renderer);
    // The wetness is the grey level of the second material's specular colour, so a renderer with
    // fewer than two materials is left alone.
    if (!r || r->materials().size() < 2) {
        return;
    }
    r->materials()[1]->set_color("_SpecColor", {_g, _g, _g, 1});
}

void sc_weather::ActivateRain() {
    Rain();
    ground_color = 1;
    Wet(1);
    // Skips the clouding phase: the next step in RainSteps passes this limit and the downpour
    // begins at once.
    rain_wait_timer = 60 / time_speed;
    if (_time != _Time::night) {
        light_strength = light_str_max = light_str_clouds;
        SetSkyBox1(sky_box_clouds);
    }
}

void sc_weather::SaveTime() {
    engine::Settings& s = engine().settings();
    s.set_int("time_x", static_cast<int>(time.x));
    s.set_int("time_y", static_cast<int>(time.y));
    s.set_int("time_z", static_cast<int>(time.z));
    s.set_float("rain_wtm", rain_wtm);
    s.set_int("rain", rain ? 1 : 0);
}

void sc_weather::StopSound(bool _activate) {
    set_enabled(!_activate);
    engine::AudioSource* a = audio_source.get();
    if (_activate) {
        // Only a source that was playing is remembered, so switching back restarts rain sound that
        // was cut off here and never starts it in dry weather. Thunder is not resumed.
        if (a && a->is_playing()) {
            a->stop();
            paused_rain_ = engine::handle_of(a);
        }
        if (engine::AudioSource* t = audio_source_thunder.get()) {
            t->stop();
        }
    } else if (engine::AudioSource* p = paused_rain_.get()) {
        p->play();
        paused_rain_.reset();
    }
}

void sc_weather::on_start() {
    engine::Settings& s = engine().settings();
    rain_probability = 0;
    s.set_int("rain_volume", 20);
    time_speed = SettingNumber(s, "time_speed", 1);
    // The rain times are divided by time_speed and the clock and blends are multiplied by it, so
    // zero or less cannot be used.
    if (!(time_speed > 0)) {
        engine::log_once("sc_weather: \"time_speed\" " + std::to_string(time_speed) + " is not above 0; read as 1");
        time_speed = 1;
    }
    rain_wtm = static_cast<float>(s.get_int("rain_wtm"));
    const int particles = s.get_int("rain_particles");
    if (particles < 0 || particles > 100) {
        engine::log_once("sc_weather: \"rain_particles\" " + std::to_string(particles) + " is clamped to 0..100");
    }
    // A percentage becomes a particle count: 50 gives 500, used both as the cap and as the
    // emission rate. With 0 RainSteps never shows the drops.
    rain_particles = std::clamp(particles, 0, 100) * 10;
    rain_volume = static_cast<float>(s.get_int("rain_volume")) * 0.01f;
    for (engine::AudioSource* a : {audio_source.get(), audio_source_thunder.get()}) {
        if (a) {
            a->volume = rain_volume;
        }
    }
    // Written before they are read back below, so a start is always at 12:00 on day 0.
    s.set_int("time_x", 12);
    s.set_int("time_y", 0);
    s.set_int("time_z", 0);
    s.set_int("rain", 0);
    if (engine::GameObject* c = engine().find("Camera").get()) {
        camera_ob = c->handle();
    }
    if (engine::GameObject* r = object().find_child("Rain")) {
        rain_ob = r->handle();
        if (engine::ParticleSystem* p = r->get_component<engine::ParticleSystem>()) {
            p->max_particles = rain_particles;
            p->emission_rate = static_cast<float>(rain_particles);
        }
    }
    engine::RenderSettings& render = engine().service<engine::RenderSystem>().settings;
    sky_ = scenery::LoadMaterial(sky_box);
    if (sky_) {
        render.skybox_material = sky_;
        // Keeps the sky's own colour, to which Lightning returns after each flash.
        color_defuze = sky_->color;
    }
    render.fog_start_distance = 0.1f;
    // At time_speed 1 a full sky blend takes 100 seconds. TimeBlend hands the same speed to the
    // fog.
    blend_speed = time_speed / 100;
    SetSkyBox1(sky_box_day);
    SetSkyBox2(sky_box_evening);
    light_str_max = light_str_day;
    time = {static_cast<float>(s.get_int("time_x")), static_cast<float>(s.get_int("time_y")),
            static_cast<float>(s.get_int("time_z"))};
    SetTime(time);
    if (s.get_int("rain") == 1) {
        ActivateRain();
    }
    if (engine::GameObject* g = engine().find("Game").get()) {
        script_game = engine::handle_of(g->get_component<sc_game>());
    }
}

// One step of a flash. A light_target_ above light_before_ means the sky is going towards the
// thunder colour; once they are equal it is returning to its own. The lerp factor is capped at 1
// so that a long frame cannot overshoot.
void sc_weather::Lightning(float _dt) {
    engine::Material* m = sky_.get();
    if (!m) {
        thunder_light = false;
        return;
    }
    const engine::Color now = engine::lerp(m->color, light_target_ > light_before_ ? thunder_color_random : color_defuze,
                                           std::min(1.0f, _dt * tl_speed));
    m->color = now;
    // The target may lie above 1, for example 0.8 + 0.4, but the strength is held at 1. The turn
    // of the flash depends on the sky colour and not on this value, so it still comes.
    light_strength = std::clamp(light_strength + (light_target_ - light_strength) * std::min(1.0f, _dt * tl_speed * 10),
                                0.0f, 1.0f);
    if (light_target_ > light_before_ && Near(now, thunder_color_random)) {
        light_target_ = light_before_;  // the flash is at its brightest: back to the sky's own colour
    } else if (light_target_ <= light_before_ && Near(now, color_defuze)) {
        m->color = color_defuze;
        const bool sounding = audio_source_thunder && audio_source_thunder->is_playing();
        // While the thunder clip still plays, another flash with a new colour and strength
        // follows, so the sky flickers until the sound ends.
        if (sounding && !color_thunder.empty()) {
            thunder_color_random =
                color_thunder[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(color_thunder.size())))];
            light_target_ = light_before_ + engine().random().range(0.1f, 0.5f);
        } else {
            thunder_light = false;
        }
    }
}

void sc_weather::RainSteps(float _dt) {
    engine::GameObject* drops = rain_ob.get();
    if (drops && camera_ob) {
        drops->transform().set_position(camera_ob->transform().position() + engine::Vec3{0, kRainAbove, 0});
    }
    rain_wait_timer += _dt;
    // Repeated each frame because SetSkyBox refuses a change in mid-blend. At night the dark sky
    // and its light stay.
    if (_time != _Time::night) {
        light_str_max = light_str_clouds;
        SetSkyBox(sky_box_clouds);
    }
    if (rain_wait_timer <= 60 / time_speed) {
        return;
    }
    if (drops && rain_particles > 0) {
        drops->set_active(true);
    }
    ground = 1;
    engine::AudioSource* sound = audio_source.get();
    if (sound && rain_wait_timer < rain_wtm) {
        sound->volume = std::min(rain_volume, sound->volume + kRainFade * _dt);
    }
    rain_timer += _dt;
    // Thunder gets a chance at random intervals of a few seconds, and half of the draws pass. The
    // thunder flag stops a second clap from cutting into one that is not over.
    if (rain_timer >= rain_timer_max) {
        rain_timer = 0;
        rain_timer_max = static_cast<float>(engine().random().range(0, 5));
        engine::AudioSource* t = audio_source_thunder.get();
        if (engine().random().range(0, 2) == 0 && !thunder && t && !sound_thunder.empty()) {
            const int k = engine().random().range(0, static_cast<int>(sound_thunder.size()));
            if (const auto& clip = sound_thunder[static_cast<std::size_t>(k)]; clip && t->active_and_enabled()) {
                thunder = true;
                t->clip = clip->path();
                t->play();
                // Just these clips come with a flash. The current strength is kept as the level to
                // fall back to.
                if ((k == 0 || k == 3 || k == 5) && !color_thunder.empty()) {
                    thunder_color_random = color_thunder[static_cast<std::size_t>(
                        engine().random().range(0, static_cast<int>(color_thunder.size())))];
                    light_before_ = light_strength;
                    light_target_ = light_strength + engine().random().range(0.1f, 0.5f);
                    tl_speed = static_cast<float>(engine().random().range(30, 300));
                    thunder_light = true;
                }
            }
        }
    }
    if (thunder_light) {
        Lightning(_dt);
    }
    // The clap is over only when the sound has ended and the sky has its own colour again;
    // clearing the flag earlier would let the rain end with a tinted sky.
    if (thunder && !thunder_light) {
        const bool sounding = audio_source_thunder && audio_source_thunder->is_playing();
        const bool sky_back = !sky_ || Near(sky_->color, color_defuze);
        if (!sounding && sky_back) {
            thunder = false;
        }
    }
    // A clap holds the fade back, even one that begins while the volume is already falling. From a
    // volume of 0.2 the fade takes about two seconds.
    if (rain_wait_timer > rain_wtm && !thunder && sound) {
        sound->volume = std::max(0.0f, sound->volume - kRainFade * _dt);
        if (sound->volume <= 0) {
            sound->stop();
            if (drops) {
                drops->set_active(false);
            }
            // Back to zero so that the next shower begins with its clouding phase again.
            rain_wait_timer = 0;
            ground = 2;
            rain = false;
        }
    }
}

void sc_weather::on_update() {
    const float dt = engine().time().delta_time;
    if (ground_renderer) {
        ground_color = std::min(ground_color, 1.0f);  // a colour; the stored default is out of range
        // 1 wets the ground, 2 dries it and 0 leaves it as it is. From dry to fully wet takes
        // about 1000 frames, whatever their length.
        if (ground == 1) {
            ground_color = std::min(1.0f, ground_color + kWetStep);
        } else if (ground == 2) {
            ground_color -= kWetStep;
            if (ground_color <= 0) {
                ground_color = 0;
                ground = 0;
            }
        }
        Wet(ground_color);
    }
    timer += dt * time_speed;
    if (timer >= 1) {
        timer = 0;
        NextTime();
    }
    if (engine::Material* m = sky_.get()) {
        m->set_float("_Blend", blend);
    }
    // Sky and light move at the same rate, but each stops at its own target: at time_speed 1 a
    // light going from 0.4 to 0.8 arrives after 40 seconds, a full sky blend after 100.
    blend = std::clamp(MoveTowards(blend, blend_max, dt * blend_speed), 0.0f, 1.0f);
    light_strength = std::clamp(MoveTowards(light_strength, light_str_max, dt * blend_speed), 0.0f, 1.0f);
    if (engine::Light* l = light_0.get()) {
        l->intensity = light_strength;
    }
    if (engine::Light* l = light_1.get()) {
        l->intensity = light_strength / 2;
    }
    // Runs after the lights were set, so a flash's change of light_strength reaches them in the
    // next frame.
    if (rain) {
        RainSteps(dt);
    }
}
