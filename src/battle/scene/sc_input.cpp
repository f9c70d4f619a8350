// The battle HUD: the movement joystick, the plain touch button, and the holder's
// fixed texts, avatar, vote prompt and spectator buttons.
#include "battle/scene/sc_input.h"

#include <cmath>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_game.h"
#include "widgets/gui_attack_area.h"
#include "battle/soldier/sc_player.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_ui_label.h"
#include "widgets/gui_weapon_new.h"
#include "widgets/ui_info.h"

ENGINE_COMPONENT(in_joystick);
ENGINE_COMPONENT(in_button);
ENGINE_COMPONENT(sc_input);

using engine::Vec2;

namespace {

// A vector within the limit is returned as it is; a longer one keeps its direction. (30, 40) with
// limit 25 has length 50, is halved and gives (15, 20). The second test prevents a division by
// zero if the limit is negative.
Vec2 ClampLength(Vec2 v, float max_length) {
    const float length = glm::length(v);
    return length > max_length && length > 0 ? v * (max_length / length) : v;
}

Vec2 Screen() {
    return {static_cast<float>(WidgetLayout::ScreenWidth()), static_cast<float>(WidgetLayout::ScreenHeight())};
}

// Sizes of the HUD's touch controls scale with the sum of the screen's sides.
float Scale(int divisor) {
    // The division is done in integers, so the fraction is dropped before the cast: 1366 by 768
    // with divisor 10 gives 213, not 213.4.
    return static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / divisor);
}

constexpr float kVoteTime = 30;
constexpr int kTextFight = 7;           // gwn_other
constexpr int kTextVoiceAttack = 93;    // gwn_other 93..96: attack, intimidation, victory, laugh
constexpr int kTextYes = 0;             // menu_button
constexpr int kTextNo = 1;              // menu_button
constexpr int kTextBack = 2;            // menu_button
constexpr int kTextBan = 43;            // menu_window
constexpr int kTextKick = 44;           // menu_window
constexpr int kTextForTenMinutes = 45;  // menu_window
constexpr int kTextReason = 12;         // gwn_war_reason

}  // namespace

// ---- in_joystick -----------------------------------------------------------------------------

Vec2 in_joystick::IsPressed() {
    // Returns the offset of the first touch within reach from the base, in GUI pixels, or zero. It
    // also advances pressed, radius and offset_position, so it belongs once in each update, after
    // scale and position1 are set.
    const Vec2 screen = Screen();
    const engine::Vec3 home = transform().local_position();
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        touch_pos = WidgetLayout::TouchToGui(t.position);
        if (glm::length(touch_pos - position1) > radius * scale) {
            continue;
        }
        in_side_touch_position = touch_pos;
        // Only a fresh touch moves a base that is not statical. With home 0.2, width 1000 and a
        // touch at 250 the offset is -0.05, and the next update puts the base at (0.2 + 0.05) *
        // 1000 = 250. The size tests guard the divisions.
        if (t.phase == engine::TouchPhase::Began && !statical && screen.x > 0 && screen.y > 0) {
            // The base moves under the finger from the next frame on.
            offset_position = {(home.x * screen.x - touch_pos.x) / screen.x,
                               (home.y * screen.y - touch_pos.y) / screen.y};
        }
        pressed = true;
        // A held stick reaches half as far again, so a finger sliding outwards is not lost at
        // once. With radius_max 1 and scale 300, capture needs 300 pixels and holding allows 450.
        radius = 1.5f * radius_max;
        return touch_pos - position1;
    }
    // pressed still tells of the previous update here, so the first update without a touch keeps
    // the offset and the second one clears it.
    if (!pressed) {
        offset_position = {0, 0};  // free for a second frame: home again
    }
    in_side_touch_position = {0, 0};
    pressed = false;
    radius = radius_max;
    return {0, 0};
}

void in_joystick::on_update() {
    const Vec2 screen = Screen();
    // The scale comes first: the capture and the output divide by it.
    scale = Scale(10);
    const engine::Vec3 home = transform().local_position();
    // The base must be placed before IsPressed runs, because touches are measured from it.
    position1 = {(home.x - offset_position.x) * screen.x, (home.y - offset_position.y) * screen.y};
    touch_position = IsPressed();
    const float travel = radius_min * scale;
    joystick_position = ClampLength(touch_position, travel);
    // Each axis is limited on its own, while the knob is limited by length. With travel 150, touch
    // (300, 75) gives direction (1, 0.5), but the knob stops at about (145.5, 36.4). Zero travel
    // gives no direction.
    direction = travel > 0 ? glm::clamp(touch_position / travel, Vec2(-1), Vec2(1)) : Vec2(0);
    // The dead zone is tested after scaling, so min_magnitude is a share of the travel,
    // independent of screen size.
    if (glm::length(direction) <= min_magnitude) {
        direction = {0, 0};
    }
    position2 = position1 + joystick_position;
    // Values flow both ways: the twin receives this stick's direction and touch, and this stick
    // takes over the twin's place and settings, which count from the next update. A stick linked
    // to itself is skipped.
    if (in_joystick* twin = double_joystick.get(); twin && twin != this) {
        twin->direction = direction;
        twin->in_side_touch_position = in_side_touch_position;
        transform().set_local_position(twin->transform().local_position());
        statical = twin->statical;
        radius_max = twin->radius_max;
    }
    if (engine::RectTransform* knob = image.get(); knob && screen.x > 0 && screen.y > 0) {
        // GUI y grows downwards and anchors grow upwards, hence the flip: y 270 on a screen 1080
        // high becomes 0.75. Equal minimum and maximum anchors pin the knob to one point.
        const Vec2 anchor{position2.x / screen.x, 1 - position2.y / screen.y};
        knob->anchor_min = anchor;
        knob->anchor_max = anchor;
    }
}

void in_joystick::ShowImage(bool show) {
    // The direction is cleared on showing as well as hiding, so readers do not go on moving with
    // the last value.
    direction = {0, 0};
    if (engine::RectTransform* knob = image.get()) {
        knob->object().set_active(show);
    }
}

void in_joystick::on_enable() {
    ShowImage(true);
}

void in_joystick::on_disable() {
    ShowImage(false);
}

// ---- in_button -------------------------------------------------------------------------------

Vec2 in_button::GetCenter() const {
    // The local position is a share of the screen, not pixels: x 0.5 on a width of 1920 gives 960.
    const Vec2 screen = Screen();
    const engine::Vec3 p = transform().local_position();
    return {p.x * screen.x, p.y * screen.y};
}

Vec2 in_button::GetSize() const {
    const engine::Vec3 s = transform().local_scale();
    // Both axes use the same factor, so the button's shape does not depend on the screen's
    // proportions. At 1920 by 1080, a scale of 0.1 gives 150 pixels.
    return Vec2(s.x, s.y) * Scale(2);
}

// The touch test and the drawing both use this rectangle, so the sensitive area is the one the
// player sees.
engine::Rect in_button::GetPixelInset() const {
    const Vec2 size = GetSize();
    const Vec2 corner = GetCenter() - size / 2.0f;
    return {corner.x, corner.y, size.x, size.y};
}

void in_button::on_create() {
    pressed = downPressed = false;
}

void in_button::on_enable() {
    pressed = downPressed = false;
}

// A button switched off while held would otherwise go on reporting a press, since the touch loop
// is what clears it.
void in_button::on_disable() {
    pressed = downPressed = false;
}

void in_button::on_update() {
    pressed = downPressed = false;
    const engine::Rect r = GetPixelInset();
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        if (!r.contains(WidgetLayout::TouchToGui(t.position))) {
            continue;
        }
        // The first touch inside decides and ends the search, so downPressed holds only for the
        // update in which that touch began. A second finger later in the list does not set it.
        downPressed = t.phase == engine::TouchPhase::Began;
        pressed = true;
        // This keeps the raw touch position; only the hit test above uses GUI coordinates.
        pointPressed = t.position;
        break;
    }
}

void in_button::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    // The colour belongs to the shared Gui, so it is saved here and put back at the end; otherwise
    // later drawing would inherit this tint.
    const engine::Color before = gui.color();
    const float a = pressed ? 1.0f : 0.5f;
    const engine::Rect r = GetPixelInset();
    gui.set_color({1, 1, 1, a});
    if (!image.empty()) {
        gui.draw_texture(r, image);
    }
    if (draw_text && gui_style_0) {
        engine::GuiStyle& style = *gui_style_0;
        // The font is a fifth of the side of a square with the button's area, rounded up: 160 by
        // 90 gives a side of 120 and size 24.
        style.font_size = static_cast<int>(std::ceil(std::sqrt(r.width * r.height) * 0.2f));
        style.alignment = engine::TextAnchor::UpperCenter;
        const Vec2 c = GetCenter();
        const float lift = 0.4f * static_cast<float>(style.font_size);
        // The label's rectangle starts at the given height instead of being centred on it. Text is
        // aligned to its top, so the lift of 0.4 font sizes brings the line up around the button's
        // centre.
        const auto at = [&](float x, float y) { return engine::Rect{x - r.width / 2, y, r.width, r.height}; };
        // The dark copy, shifted by two pixels, is drawn first so that the white text lies over
        // it.
        gui.set_color({0, 0, 0, a});
        gui.label(at(c.x - 2, c.y - 2 - lift), text, &style);
        gui.set_color({1, 1, 1, a});
        gui.label(at(c.x, c.y - lift), text, &style);
    }
    gui.set_color(before);
}

// ---- sc_input --------------------------------------------------------------------------------

namespace {

// The controller's language is preferred and the search by object name is the fallback. Null is a
// valid result, which Text turns into an empty string.
sc_language* LanguageOf(sc_input& hud) {
    if (sc_game* g = hud.script_game.get(); g && g->language) {
        return g->language.get();
    }
    engine::GameObject* o = hud.engine().find("Language").get();
    return o ? o->get_component<sc_language>() : nullptr;
}

std::string Text(sc_language* l, ClassLanguage LanguageTables::*table, int index) {
    return l ? l->GetText(l->*table, index) : std::string();
}

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.get()) {
        text->text = s;
    }
}

void SetCaption(const engine::Handle<gui_button2>& b, const std::string& s) {
    if (gui_button2* button = b.get()) {
        button->text = s;
    }
}

}  // namespace

void sc_input::on_start() {
    // A controller already assigned is kept. The search comes before LanguageOf, which asks the
    // controller first.
    if (!script_game) {
        if (engine::GameObject* g = engine().find("Game").get()) {
            script_game = engine::handle_of(g->get_component<sc_game>());
        }
    }
    sc_language* l = LanguageOf(*this);
    SetText(text_brt, Text(l, &LanguageTables::gwn_other, kTextFight));
    const engine::Handle<gui_button2>* voices[] = {&but_v_a, &but_v_ae, &but_v_c, &but_v_l};
    // The order of the buttons must match the order of the texts: i = 2 gives but_v_c text 95.
    for (int i = 0; i < 4; ++i) {
        SetCaption(*voices[i], Text(l, &LanguageTables::gwn_other, kTextVoiceAttack + i));
    }
    SetCaption(but_v_b, Text(l, &LanguageTables::menu_button, kTextBack));
    if (const engine::RectTransform* b = bar_level.get()) {
        bl_size = b->rect().width;
    }
    if (const engine::RectTransform* b = bar_stamina.get()) {
        bs_size = b->rect().width;
    }
    SetAvatar();
}

void sc_input::SetAvatar() {
    engine::Image* image = img_avatar.get();
    if (!image) {
        return;
    }
    engine::GameObject* o = engine().find("InfoSimple").get();
    sc_info_simple* profile = o ? o->get_component<sc_info_simple>() : nullptr;
    if (!profile) {
        return;  // a scene without the profile keeps the scene's picture
    }
    ResourcesSprite sprite = profile->GetAvatar().sprite;
    engine::SpriteAsset* asset = sprite.path.empty() ? nullptr : sprite.LoadAsync().get();
    engine::TextureAsset* texture = asset ? asset->texture.get() : nullptr;
    if (texture) {
        // The sprite takes rect and pivot from the asset, so a picture that is just part of a
        // larger texture is cut out correctly.
        image->sprite = engine::Sprite{texture->texture(), asset->rect, asset->pivot};
    }
}

void sc_input::OpenVoteWindow(const std::string& _name, const std::string& _reason, EnumVoteType _type) {
    if (engine::GameObject* panel = input_vote.get()) {
        panel->set_active(true);
    }
    sc_language* l = LanguageOf(*this);
    SetText(text_vote_yes, Text(l, &LanguageTables::menu_button, kTextYes));
    SetText(text_vote_no, Text(l, &LanguageTables::menu_button, kTextNo));
    // The name is the player's own text: it must not open colour tags in the prompt.
    const std::string name = Functions::EscapeRichText(_name);
    // A type other than kick or ban leaves the prompt's former text in place; a new type needs its
    // own branch.
    if (_type == EnumVoteType::kick) {
        SetText(text_vote_info, Text(l, &LanguageTables::menu_window, kTextKick) + " " + name + "?");
    } else if (_type == EnumVoteType::ban) {
        SetText(text_vote_info, Text(l, &LanguageTables::menu_window, kTextBan) + " " + name + " " +
                                    Text(l, &LanguageTables::menu_window, kTextForTenMinutes) + "?");
    }
    SetText(text_vote_reason,
            Text(l, &LanguageTables::gwn_war_reason, kTextReason) + " " + Functions::EscapeRichText(_reason));
    // The call is scheduled by name, and CloseVoteWindow cancels it by the same name; the two
    // strings must stay equal.
    Functions::Invoke(*this, "CloseVoteWindow", kVoteTime);
}

void sc_input::CloseVoteWindow() {
    // Closing by hand must also drop the pending call. Otherwise a vote closed at 10 and followed
    // by a new one at 15 would see the new prompt shut at 30, after half its time.
    cancel_invoke("CloseVoteWindow");
    if (engine::GameObject* panel = input_vote.get()) {
        panel->set_active(false);
    }
}

void sc_input::VotePlus() {
    if (sc_game* g = script_game.get()) {
        // The vote's own handling travels by name: the controller answers once votes are counted.
        g->call("VotePlus");
    }
    // The prompt closes even when no controller was found to take the vote.
    CloseVoteWindow();
}

void sc_input::NextTarget() {
    sc_game* g = script_game.get();
    // The request passes from the HUD through the controller to its player; if either is missing,
    // the button does nothing.
    if (sc_player* p = g ? g->script_player.get() : nullptr) {
        p->NextCameraTarget();
    }
}

void sc_input::PrevTarget() {
    sc_game* g = script_game.get();
    if (sc_player* p = g ? g->script_player.get() : nullptr) {
        p->PrevCameraTarget();
    }
}
