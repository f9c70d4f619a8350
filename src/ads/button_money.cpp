// The free-money button and the reward hook.
#include "ads/button_money.h"

#include "ads/ad_show.h"
#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"

// A button that pays campaign money on touch, and a hook that grants the scene's ad reward
// directly. on_start decides once whether the button may be used; after that on_late_update
// computes its rectangle and reads touches, and on_gui draws from those results. A fresh touch
// calls Show, which pays, switches the button off and schedules ButtonTrue to bring it back.
// RewardBonus shares no state with the button and leaves the amount to AdShow.
ENGINE_COMPONENT(ButtonMoney);
ENGINE_COMPONENT(RewardBonus);

void ButtonMoney::methods(engine::Methods<ButtonMoney>& m) {
    m.add("Show", &ButtonMoney::Show).add("ButtonTrue", &ButtonMoney::ButtonTrue);
    m.add("EnabledFalse", &ButtonMoney::EnabledFalse);
}

bool ButtonMoney::Allowed() {
    // Money with no ad, for every player, is a developer aid: only behind the switch.
    if (engine::developer_aids(engine())) {
        return true;
    }
    engine::log(
        "ButtonMoney: free money is a developer aid and the developer switch is off; the button stays off");
    return false;
}

void ButtonMoney::on_start() {
    wwwGETUrl();
}

void ButtonMoney::wwwGETUrl() {
    // Allowed comes first, so the network is not queried when the developer switch is off. Show
    // checks the stored result again before paying.
    intrnetAn = Allowed() && engine().service<engine::Platform>().network_reachable();
    set_enabled(intrnetAn);
}

void ButtonMoney::Show() {
    if (!intrnetAn) {
        return;
    }
    if (sc_info* info = script_info.get()) {
        info->AddMoney(money);
    }
    set_enabled(false);
    invoke("ButtonTrue", 60);
}

void ButtonMoney::ButtonTrue() {
    set_enabled(true);
}

// Clears the touch flags as well, so IsDownPressed does not go on reporting a press from before
// the button was switched off.
void ButtonMoney::EnabledFalse() {
    pressed = false;
    down_pressed = false;
    set_enabled(false);
}

void ButtonMoney::on_late_update() {
    pressed = false;
    down_pressed = false;
    const int w = WidgetLayout::ScreenWidth();
    const int h = WidgetLayout::ScreenHeight();
    // Integer division: a 1280x720 screen gives 2000 / 3 = 666.
    scale = static_cast<float>((w + h) / 3);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    position = {p.x * static_cast<float>(w), p.y * static_cast<float>(h)};
    // With proporce both axes use the same scale, so the shape survives any aspect ratio. At
    // 1280x720 a placement scale of 0.2 by 0.1 gives 133.2x66.6, or 256x72 without it.
    size = proporce ? engine::Vec2{scale * s.x, scale * s.y}
                    : engine::Vec2{s.x * static_cast<float>(w), s.y * static_cast<float>(h)};
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    rect = engine::Rect{position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    font_pos = {size.x * font_position.x, size.y * font_position.y};
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (!rect.contains(WidgetLayout::TouchToGui(touch.position))) {
            continue;
        }
        // The first touch on the button decides; a second finger in the same frame adds nothing.
        pressed = true;
        // pressed stays true while a finger rests on the button, but down_pressed needs a touch
        // that begins there. Holding, or sliding onto the button, therefore pays nothing.
        down_pressed = touch.phase == engine::TouchPhase::Began;
        break;
    }
    if (!down_pressed) {
        return;
    }
    if (auto* source = get_component<engine::AudioSource>()) {
        source->play();
    } else if (!sound.empty()) {
        engine::AudioSource::play_clip_at_point(sound, transform().position());
    }
    Show();
}

void ButtonMoney::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    if (!texture.empty() && shadow_button) {
        gui.set_color({0, 0, 0, 0.5f});
        gui.draw_texture(WidgetLayout::Moved(rect, {shadow_size, shadow_size}), texture);
    }
    gui.set_color(WidgetLayout::WithAlpha(pressed ? pressedColor : normalColor, alpha));
    gui.draw_texture(rect, texture);
    if (!gui_style_text) {
        return;
    }
    engine::GuiStyle& style = *gui_style_text;
    // For example, font_size 2 at scale 666 gives 3 * 666 / 100 = 19.98, cut to 19.
    style.font_size = static_cast<int>((font_size + 1) * scale / 100);
    const engine::Vec2 corner{rect.x + font_pos.x, rect.y + font_pos.y};
    if (Shadow) {
        const float d = shadow_size * scale / 1000;
        style.normal.text_color = engine::Color::black();
        gui.set_color(engine::Color::white());
        gui.label(engine::Rect{corner.x + d, corner.y + d, rect.width, rect.height}, text, &style);
    }
    // The shadow pass left black in the same style object, so the colour has to be set again
    // before the main label.
    style.normal.text_color = engine::Color::white();
    gui.set_color(engine::Color::white());
    gui.label(engine::Rect{corner.x, corner.y, rect.width, rect.height}, text, &style);
}

void RewardBonus::methods(engine::Methods<RewardBonus>& m) {
    m.add("Bonus", &RewardBonus::Bonus);
}

void RewardBonus::Bonus() {
    // The trigger is looked up by object name only when the handle is empty, then kept for later
    // calls.
    if (!adShow) {
        if (engine::GameObject* o = engine().find("AdShow").get()) {
            if (AdShow* a = o->get_component<AdShow>()) {
                adShow = a->handle().cast<AdShow>();
            }
        }
    }
    if (AdShow* a = adShow.get()) {
        a->AddMoney();
    }
}
