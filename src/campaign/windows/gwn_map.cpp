// The strategic map window.
#include "campaign/windows/gwn_map.h"

#include <algorithm>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/sc_icon_player.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"

// Runs the map screen: camera movement, the tap that orders a march, and the names, marks and
// legend drawn over the view. Activate centres the camera on the army, places the marker and
// computes the clan centres that DrawClanNames later reads by index. on_late_update stores the
// finger's movement in rotation, and on_update turns it into view and gives one action priority:
// closing, then zooming, then tapping, then panning. on_gui draws from the camera as on_update
// left it and changes nothing in the campaign.
ENGINE_COMPONENT(gwn_map);

namespace {

// Characters of a UTF-8 text, for plates sized by name length.
int Characters(const std::string& s) {
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). A two-byte letter
    // such as D0 90 counts once: D0 masks to C0 and is counted, 90 masks to 80 and is not.
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// Reads the pressed flag without changing it, so the answer stays true in every frame for which
// the button is down. A missing or disabled button counts as not held.
bool Held(const engine::Handle<gui_button2>& b) {
    const gui_button2* button = b.get();
    return button && button->enabled() && button->pressed;
}

}  // namespace

window_kit::Context gwn_map::Find() {
    return window_kit::Find(*this);
}

// Takes the player from the manager the first time it is needed and keeps it in script_player. The
// result can still be null when there is no manager or it has no player, so callers check it.
sc_global_player* gwn_map::Player() {
    if (!script_player) {
        if (global_windows* w = window_kit::ManagerOf(script_windows, engine())) {
            script_player = w->script_player;
        }
    }
    return script_player.get();
}

void gwn_map::on_start() {
    mobile = true;
}

void gwn_map::Activate() {
    window_kit::Context c = Find();
    sc_global_player* player = Player();
    engine::GameObject* army = player ? player->player.get() : nullptr;
    if (engine::Camera* camera = _camera.get(); camera && army) {
        const engine::Vec3 at = army->transform().position();
        engine::Vec3 p = camera->transform().position();
        // Only x and z follow the army; the camera keeps its own height, and its zoom is left as
        // it was.
        camera->transform().set_position({at.x, p.y, at.z});
    }
    view = {0, 0};
    if (sc_icon_player* icon = script_icon_player.get(); icon && c.game) {
        sc_global_unit* mine = c.game->script_unit.get();
        // Without a unit of the player's the icon gets an empty handle, so it does not go on
        // following an earlier one.
        icon->target = mine ? mine->object().handle() : engine::Handle<engine::GameObject>();
    }
    ActivateTarget();
    LoadClans();
}

void gwn_map::ActivateTarget() {
    engine::GameObject* marker = icon_target.get();
    sc_global_player* player = Player();
    const engine::GameObject* aim = player ? player->target.get() : nullptr;
    const sc_global_game* game = Find().game;
    const sc_global_unit* mine = game ? game->script_unit.get() : nullptr;
    if (!marker) {
        return;
    }
    // With no travel target or no player unit there is no distance to measure, so the marker is
    // hidden rather than left at an old place.
    if (!aim || !mine) {
        marker->set_active(false);
        return;
    }
    const engine::Vec3 at = aim->transform().position();
    marker->transform().set_position(at);
    marker->set_active(engine::distance(at, mine->transform().position()) > kMarkerDistance);
}

void gwn_map::LoadClans() {
    clan_name_pos.clear();
    const sc_info* info = Find().info;
    if (!info) {
        return;
    }
    for (int k : info->current_mod.all_clans) {
        std::vector<engine::Vec3> places;
        if (const ClassClan* clan = map_lookups::At(info->clan, k)) {
            for (int b : clan->building) {
                const engine::Handle<engine::GameObject>* t = map_lookups::At(info->global_unit_transform, b);
                if (const engine::GameObject* o = t ? t->get() : nullptr) {
                    places.push_back(o->transform().position());
                }
            }
        }
        // An entry is added even for a clan that is unknown or has no buildings. Skipping it would
        // shift the later centres, and DrawClanNames would write names over the wrong lands.
        clan_name_pos.push_back(Functions::MiddlePos(places));
    }
}

engine::Vec2 gwn_map::GetRotation() const {
    const float w = static_cast<float>(std::max(1, engine::screen_width()));
    // The size is at least 1, so the division below cannot be by zero. On a 2000 by 1000 screen a
    // finger movement of 5 pixels both ways gives 5 * 400 / 2000 = 1 for x and 5 * 100 / 1000 =
    // 0.5 for y; 20 pixels in x would give 4 and is cut to 2.
    const float h = static_cast<float>(std::max(1, engine::screen_height()));
    return {std::clamp(rotation.x * kPanFactorX / w, -kPanLimit, kPanLimit),
            std::clamp(rotation.y * kPanFactorY / h, -kPanLimit, kPanLimit)};
}

engine::Vec2 gwn_map::Touch() const {
    engine::Vec2 at{0, 0};
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        if (t.phase == engine::TouchPhase::Began) {
            at = t.position;
        }
    }
    return at;
}

void gwn_map::on_late_update() {
    const engine::Input& input = engine().service<engine::Input>();
    const engine::Touch* first = input.touches().empty() ? nullptr : &input.touches().front();
    // Only the first finger pans. With no touch the value returns to zero, otherwise the last
    // movement would keep the map sliding.
    rotation = first ? engine::Vec3{first->delta_position.x, first->delta_position.y, 0} : engine::Vec3{0, 0, 0};
}

void gwn_map::on_update() {
    view = GetRotation();
    gui_button_active* toggle = button_target.get();
    if (window_kit::Take(button_ok)) {
        if (toggle) {
            // The toggle is released on closing, so the map does not reopen with tapping armed.
            toggle->pressed = false;
        }
        if (global_windows* w = window_kit::ManagerOf(script_windows, engine())) {
            w->ActivateWindow(false, 0, true);
        }
        return;
    }
    engine::Camera* camera = _camera.get();
    if (!camera) {
        log_.Log("gwn_map: no map camera; the strategic map stays still");
        return;
    }
    const float dt = Functions::GetDeltaTime();
    const bool zoom_in = Held(button_zoom_plus);
    const bool zoom_out = Held(button_zoom_minus);
    float& s = camera->orthographic_size;
    if (zoom_in) {
        if (s > distance.x) {
            s -= kZoomSpeed * dt;
        }
        // Zooming in ends the frame even at the smallest size, so it wins over zooming out when
        // both buttons are held, and nothing pans or taps meanwhile.
        return;
    }
    if (zoom_out && s < distance.y) {
        s += kZoomSpeed * dt;
    }
    const bool on = toggle && toggle->pressed;
    if (zoom_out || on) {
        // Taps count only while no zoom or OK button is held, so pressing one of those does not
        // also send the army somewhere.
        if (on && !zoom_out && !Held(button_ok)) {
            const engine::Input& input = engine().service<engine::Input>();
            // A mouse press is taken before a touch. Zero stands for no tap, as Touch returns it
            // when no touch began.
            engine::Vec2 tap = input.mouse_pressed(engine::kMouseLeft) ? input.mouse_position() : Touch();
            if (tap != engine::Vec2{0, 0}) {
                SetTarget(tap);
            }
        }
        // While the toggle is on the map does not pan, so a finger put down to choose a point
        // cannot drag the view.
        return;
    }
    engine::Vec3 p = camera->transform().position();
    if (view != engine::Vec2{0, 0}) {
        // Panning grows with the visible area: with distance.x at 20, a size of 20 gives a factor
        // of 1 and a size of 100 gives 5. A zero distance.x stops panning instead of dividing by
        // zero.
        const float k = distance.x != 0 ? s / distance.x : 0;
        // The camera moves against the finger, so the land appears to follow it; screen y maps to
        // world z because the view is from above.
        p += engine::Vec3{-view.x * k, 0, -view.y * k};
    }
    // One clamp after the other, as a bound pair read the wrong way round still settles.
    if (p.x > size_x_max.x) p.x = size_x_max.x;
    // The lower bound is applied last and wins when the two conflict: with the pair 220 and 430,
    // an x of 300 first becomes 220 and then 430.
    if (p.x < size_x_max.y) p.x = size_x_max.y;
    if (p.z > size_y_max.x) p.z = size_y_max.x;
    if (p.z < size_y_max.y) p.z = size_y_max.y;
    camera->transform().set_position(p);
}

void gwn_map::SetTarget(engine::Vec2 tap) {
    // On a screen 2000 wide, taps from x = 1800 on are ignored.
    if (tap.x >= kTapRightEdge * static_cast<float>(engine::screen_width())) {
        return;
    }
    engine::Camera* camera = _camera.get();
    const sc_global_game* game = Find().game;
    engine::PhysicsWorld* physics = engine().find_service<engine::PhysicsWorld>();
    if (!camera || !game || !physics) {
        return;
    }
    const engine::Ray ray = camera->screen_point_to_ray(tap);
    engine::QueryOptions options;
    options.mask = static_cast<engine::LayerMask>(game->lm_global_unit);
    const std::optional<engine::RaycastHit> hit = physics->raycast(ray.origin, ray.direction, kRayLength, options);
    if (!hit) {
        return;
    }
    sc_global_player* player = Player();
    if (engine::GameObject* marker = player ? player->target.get() : nullptr) {
        // The player's target must move before ActivateTarget runs, since that reads its position
        // to place the marker and decide whether to show it.
        marker->transform().set_position(hit->point);
    }
    ActivateTarget();
    engine::GameObject* army = player ? player->player.get() : nullptr;
    if (sc_global_move* move = army ? army->get_component<sc_global_move>() : nullptr) {
        move->Go(hit->point, nullptr);
    } else {
        log_.Log("gwn_map: no army to send to the tapped point");
    }
}

// screen is written only once the point passes the distance test, so callers may use it only after
// a true result. The cheap test comes first: at size 20 a point 40 or more units away in x or z is
// never projected.
bool gwn_map::InView(const engine::Camera& camera, engine::Vec3 point, engine::Vec3& screen) const {
    const engine::Vec3 c = camera.transform().position();
    const float reach = 2 * camera.orthographic_size;
    if (std::abs(point.x - c.x) >= reach || std::abs(point.z - c.z) >= reach) {
        return false;
    }
    screen = camera.world_to_screen_point(point);
    return screen.z > 0;
}

void gwn_map::on_gui() {
    const engine::Camera* camera = _camera.get();
    if (!camera) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    // Integer arithmetic: a 1920 by 1080 screen gives 1500 / 40 = 37 pixels for the side of a
    // status mark.
    const int u = ((engine::screen_width() + engine::screen_height()) / 2) / 40;
    DrawBuildings(gui, *camera, u);
    if (camera->orthographic_size > kClanNamesAbove) {
        DrawClanNames(gui, *camera);
    }
    DrawLegend(gui);
}

void gwn_map::DrawBuildings(engine::Gui& gui, const engine::Camera& camera, int u) {
    window_kit::Context c = Find();
    if (!c.game || !c.info) {
        return;
    }
    const float h = static_cast<float>(engine::screen_height());
    const float side = static_cast<float>(u);
    for (const engine::Handle<sc_global_unit>& handle : c.game->unit) {
        sc_global_unit* unit = handle.get();
        const sc_global_build* build = unit ? unit->get_component<sc_global_build>() : nullptr;
        const ClassGlobalMapUnit* r = build ? unit->global_unit() : nullptr;
        // Units without a building component are left out, as are records whose attack flag is
        // off.
        if (!r || !r->attack) {
            continue;
        }
        // The text sits beyond the building along z, farther for a larger scale, so it does not
        // cover the model.
        const engine::Vec3 point = unit->transform().position() + engine::Vec3{0, 0, 3.0f + static_cast<float>(r->scale / 2)};
        engine::Vec3 screen;
        if (!InView(camera, point, screen)) {
            continue;
        }
        c.game->DrawText({screen.x, screen.y}, r->name_text + "-" + std::to_string(r->unit_count), 0, unit->color);
        const engine::Texture* mark = map_lookups::At(tex_build_status, static_cast<int>(build->status));
        if (!mark || mark->empty()) {
            continue;
        }
        const ClassClan* besieger = map_lookups::At(c.info->clan, build->siege.clan);
        gui.set_color(besieger ? besieger->color : engine::Color::white());
        // Screen points count y from the bottom and the rectangle from the top, hence h - y. With
        // h = 1000, y = 300 and side 37 the mark's top is at 659.3, just above the point.
        gui.draw_texture(engine::Rect(screen.x - side / 2, h - screen.y - 1.1f * side, side, side), *mark);
        // The colour stays set until changed, so without this reset the besieger's tint would
        // carry over to whatever is drawn next.
        gui.set_color(engine::Color::white());
    }
}

void gwn_map::DrawClanNames(engine::Gui& gui, const engine::Camera& camera) {
    const sc_info* info = Find().info;
    if (!info) {
        return;
    }
    const int w = engine::screen_width();
    const int h = engine::screen_height();
    const auto& clans = info->current_mod.all_clans;
    // A copy, so centring the text leaves gui_style alone. Its font size is the one DrawLegend
    // last wrote there.
    engine::GuiStyle name = gui_style;
    name.alignment = engine::TextAnchor::MiddleCenter;
    // The centres date from the last Activate, so both lengths bound the loop in case the clan
    // list has changed since.
    for (std::size_t i = 0; i < clans.size() && i < clan_name_pos.size(); ++i) {
        const ClassClan* clan = map_lookups::At(info->clan, clans[i]);
        if (!clan || clan->building.empty() || !clan->draw_name) {
            continue;
        }
        engine::Vec3 screen;
        if (!InView(camera, clan_name_pos[i], screen)) {
            continue;
        }
        // The plate is at least seven characters wide. At w = 1920 a character takes 19 pixels, so
        // a 5-letter name gets 133 and a 12-letter one 228.
        const float pw = static_cast<float>(std::max(7, Characters(clan->name_text)) * (w / 100));
        const float ph = static_cast<float>(h / 20);
        const engine::Rect plate(screen.x - pw / 2, static_cast<float>(h) - screen.y - ph / 2, pw, ph);
        if (!tex_clan_fon.empty()) {
            gui.draw_texture(plate, tex_clan_fon);
        }
        name.normal.text_color = clan->color;
        gui.label(plate, clan->name_text, &name);
    }
}

void gwn_map::DrawLegend(engine::Gui& gui) {
    window_kit::Context c = Find();
    if (!c.info) {
        return;
    }
    const int w = engine::screen_width();
    const int h = engine::screen_height();
    const auto& clans = c.info->current_mod.all_clans;
    // An empty list must leave here, because the row height below divides by the number of clans.
    if (clans.empty()) {
        return;
    }
    const int pad = h / 200;
    engine::GuiStyle& box = gui_skin.box;
    box.padding.top = box.padding.bottom = box.margin.top = box.margin.bottom = pad;
    // A row takes 60% of its share of the height, at most a twentieth of the screen. At h = 1080,
    // 30 clans give 36 * 0.6 = 21.6, while 5 clans would give 129.6 and are held to 54.
    const float size = std::clamp(static_cast<float>(h / static_cast<int>(clans.size())) * 0.6f, 0.0f,
                                  static_cast<float>(h / 20));
    gui_style.font_size = static_cast<int>(size);
    engine::GuiStyle text = gui_style;
    text.alignment = engine::TextAnchor::MiddleLeft;
    gui.begin_area(engine::Rect(static_cast<float>(h / 100 + 14), 15, static_cast<float>(w / 3),
                                static_cast<float>(h)));
    for (int k : clans) {
        const ClassClan* clan = map_lookups::At(c.info->clan, k);
        if (!clan) {
            log_.Log("gwn_map: the setting lists clan " + std::to_string(k) + ", which does not exist");
            // An unknown clan is skipped before begin_horizontal, so the begin and end calls stay
            // paired.
            continue;
        }
        gui.set_color(clan->color);
        gui.begin_horizontal(&box, {0, size, false});
        gui.draw_texture(gui.layout_rect({size, size}, text, {size, size, false}), tex_clan_color);
        text.normal.text_color = engine::Color::white();
        gui.layout_label(clan->name_text, &text, {0, size, false});
        gui.end_horizontal();
        gui.set_color(engine::Color::white());
    }
    gui.end_area();
}
