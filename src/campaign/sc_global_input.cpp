// The map panel: which screen points are free for map input, the first-use tips,
// the avatar and the panel's button actions.
#include "campaign/sc_global_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/uiwn_purchases.h"
#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/ui_info.h"

// Judges whether a screen point may reach the map, runs the two first-use tips and passes the
// panel's button presses on to the window manager. The camera and window handles are looked up on
// first need and kept, and code that uses them copes with null. LoadHelp runs shortly after start
// and restores the tip stage from the settings; on_update then measures camera movement against
// the stored baselines and moves to the next stage. The current touch limits are shared state:
// SetTouchLimit overrides them and CanPress reads them.
ENGINE_COMPONENT(sc_global_input);

void sc_global_input::methods(engine::Methods<sc_global_input>& m) {
    m.add("LoadHelp", &sc_global_input::LoadHelp);
    m.add("SetAvatar", &sc_global_input::SetAvatar);
    m.add("ReSetTouchLimit", &sc_global_input::ReSetTouchLimit);
    m.add("Button", &sc_global_input::Button);
    m.add("OpenWindow", &sc_global_input::OpenWindow);
    m.add("OpenShopMain", &sc_global_input::OpenShopMain);
    m.add("OpenShopMoney", &sc_global_input::OpenShopMoney);
    m.add("ButtonZoomPlusPressed", &sc_global_input::ButtonZoomPlusPressed);
    m.add("ButtonZoomMinusPressed", &sc_global_input::ButtonZoomMinusPressed);
    m.add("ButtonRotatePlusPressed", &sc_global_input::ButtonRotatePlusPressed);
    m.add("ButtonRotateMinusPressed", &sc_global_input::ButtonRotateMinusPressed);
}

// The game's own script_camera wins, and a search below the "Camera" object is the fallback. While
// neither yields a camera the result is null and the next call searches again, so callers must
// test it on each use.
sc_global_camera* sc_global_input::Camera() {
    if (!camera_) {
        if (engine::GameObject* game_object = engine().find("GlobalGame").get()) {
            if (sc_global_game* game = game_object->get_component<sc_global_game>()) {
                camera_ = game->script_camera;
            }
        }
    }
    if (!camera_) {
        if (engine::GameObject* o = engine().find("Camera").get()) {
            camera_ = engine::handle_of(o->get_component_in_children<sc_global_camera>());
        }
    }
    return camera_.get();
}

::global_windows* sc_global_input::Windows() {
    // The field hides the class of the same name inside this class, which is why the type is
    // written ::global_windows. There is no second place to look, so the result stays null until
    // the game component supplies its windows.
    if (!global_windows) {
        if (engine::GameObject* o = engine().find("GlobalGame").get()) {
            if (sc_global_game* game = o->get_component<sc_global_game>()) {
                global_windows = game->script_windows;
            }
        }
    }
    return global_windows.get();
}

void sc_global_input::on_start() {
    SetAvatar();
    // The scene file cannot name the texts: they are made with the campaign data.
    sc_language* words = engine::Linked(engine(), language, "Language");
    // The position in text_button is also the index into global_menu. An empty slot is skipped but
    // still uses up its index, so reordering the list changes which caption each button gets.
    for (std::size_t i = 0; i < text_button.size(); ++i) {
        engine::Text* caption = text_button[i].get();
        if (caption && words) {
            caption->text = words->GetText(words->global_menu, static_cast<int>(i));
        }
    }
    // The call goes by name and must match the string registered in methods().
    invoke("LoadHelp", 1);
}

void sc_global_input::on_update() {
    // A window narrower than the panel's bar shrinks the whole panel to fit.
    if (engine::Canvas* canvas = get_component<engine::Canvas>()) {
        const float fit = std::min(1.0f, static_cast<float>(engine::screen_width()) / kPanelWidth);
        // A width of 595 gives 595 / 1190 = 0.5, and widths from 1190 up give 1. A zero width
        // gives 0 and is ignored, so the last usable scale stays.
        if (fit > 0 && canvas->scale_factor != fit) {
            canvas->scale_factor = fit;
        }
    }
    sc_global_camera* camera = Camera();
    if (!camera) {
        return;
    }
    // Movement in either direction counts, but it must exceed the threshold: from a baseline of
    // 60, a distance of 80 is not enough and 81 is.
    if (current_help == EnumInputHelp::Zoom && std::abs(camera->distance - help_zoom) > kHelpChange) {
        // The rotate baseline is taken at the moment the zoom tip ends, so turning the camera
        // during the zoom tip does not complete the next one.
        help_rotate = camera->GetAngle();
        engine().settings().set_int(kHelpKey, 1);
        ActivateHelp(EnumInputHelp::Rotate);
    } else if (current_help == EnumInputHelp::Rotate &&
               std::abs(camera->GetAngle() - help_rotate) > kHelpChange) {
        engine().settings().set_int(kHelpKey, 2);
        ActivateHelp(EnumInputHelp::None);
    }
}

bool sc_global_input::CanPress(engine::Vec2 point) {
    if (::global_windows* windows = Windows(); windows && windows->help) {
        return false;
    }
    // A held button blocks the map even after the pointer has slid off it, which the raycast at
    // the point alone would miss.
    for (const engine::Handle<gui_button_ui>& button : ignore_elements) {
        if (const gui_button_ui* b = button.get(); b && b->pressed) {
            return false;
        }
    }
    // A tap on the panel's own buttons and pictures is theirs, whatever the margins.
    if (engine::CanvasSystem* canvas = engine().find_service<engine::CanvasSystem>();
        canvas && canvas->raycast(point)) {
        return false;
    }
    const float w = static_cast<float>(engine::screen_width());
    const float h = static_cast<float>(engine::screen_height());
    // On a 1920 x 1080 screen a vertical limit of 0.024 is 0.024 * 3000 = 72 pixels, so y must lie
    // strictly between 72 and 1008. With horizontal limits of 0, x = 0 itself is still refused.
    return point.x > current_touch_limit_x.x * w && point.x < w - current_touch_limit_x.y * w &&
           point.y > current_touch_limit_y.x * (w + h) && point.y < h - current_touch_limit_y.y * (w + h);
}

// Only the current limits change; touch_limit_x and touch_limit_y keep the defaults that
// ReSetTouchLimit copies back. The values are not clamped, so margins that together cover the
// screen leave no point free.
void sc_global_input::SetTouchLimit(engine::Vec2 x, engine::Vec2 y) {
    current_touch_limit_x = x;
    current_touch_limit_y = y;
}

void sc_global_input::ReSetTouchLimit() {
    current_touch_limit_x = touch_limit_x;
    current_touch_limit_y = touch_limit_y;
}

void sc_global_input::SetAvatar() {
    engine::Image* image = image_avatar.get();
    if (!image) {
        return;
    }
    sc_info_simple* profile = nullptr;
    if (::global_windows* windows = Windows()) {
        profile = windows->script_info_simple.get();
    }
    if (!profile) {
        if (engine::GameObject* o = engine().find("InfoSimple").get()) {
            profile = o->get_component<sc_info_simple>();
        }
    }
    if (!profile) {
        engine::log("sc_global_input.SetAvatar: no InfoSimple; the avatar stays as it is");
        return;
    }
    ClassAvatar avatar = profile->GetAvatar();
    engine::Handle<engine::SpriteAsset> sprite = avatar.sprite.LoadAsync();
    // The handle is tested straight after the load call; if it yields no sprite, the picture
    // already shown stays.
    if (const engine::SpriteAsset* s = sprite.get()) {
        const engine::TextureAsset* texture = s->texture.get();
        // A sprite without a texture clears the image's texture instead of leaving the old one
        // under the new rect.
        image->sprite.texture = texture ? texture->texture() : engine::Texture{};
        image->sprite.rect = s->rect;
        image->sprite.pivot = s->pivot;
    }
}

void sc_global_input::ActivateHelp(EnumInputHelp help) {
    current_help = help;
    // The list position must equal the enum value: Rotate (2) turns slot 2 on and the others off.
    // None selects slot 0, so a panel placed there shows when no tip is due.
    for (std::size_t i = 0; i < rect_transform_help.size(); ++i) {
        if (engine::RectTransform* panel = rect_transform_help[i].get()) {
            panel->object().set_active(static_cast<int>(i) == static_cast<int>(help));
        }
    }
}

void sc_global_input::LoadHelp() {
    sc_global_camera* camera = Camera();
    switch (engine().settings().get_int(kHelpKey)) {
        case 0:
            ActivateHelp(EnumInputHelp::Zoom);
            help_zoom = camera ? camera->distance : 0;
            break;
        case 1:
            ActivateHelp(EnumInputHelp::Rotate);
            help_rotate = camera ? camera->GetAngle() : 0;
            break;
        // Once both tips are done the setting is 2, and neither the panels nor current_help are
        // touched.
        default:
            break;
    }
}

void sc_global_input::Button(int b) {
    if (::global_windows* windows = Windows()) {
        windows->Button(b);
    }
}

void sc_global_input::OpenWindow(int w) {
    if (::global_windows* windows = Windows()) {
        windows->ActivateWindow(true, w, true);
    }
}

void sc_global_input::OpenShop(int page) {
    if (::global_windows* windows = Windows()) {
        sc_window* opened = windows->OpenWindow(EnumGWN::menu_purchases, true);
        // dynamic_cast gives null both for a null window and for one of another type, so a single
        // branch logs both cases. The callers pass page 0 for the main shop and 1 for money.
        if (auto* rewards = dynamic_cast<uiwn_purchases*>(opened)) {
            rewards->OpenWindow(page);
        } else {
            engine::log("sc_global_input: no rewards window for page " + std::to_string(page));
        }
    }
}

void sc_global_input::OpenShopMain() {
    OpenShop(0);
}

void sc_global_input::OpenShopMoney() {
    OpenShop(1);
}
