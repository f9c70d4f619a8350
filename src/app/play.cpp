#include "app/play.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/platform_services.h"

namespace ravenmarch {

namespace {

// The finger a tap uses: not the mouse's, so a held mouse button never mixes in.
constexpr int kTapFinger = 7;
// The first of the fingers a `touch down` holds until its `touch up`.
constexpr int kHoldFinger = 8;
// Frames a tap waits for its object to get a rectangle.
constexpr int kLayoutFrames = 60;
// Frames between two looks for an object a `dismiss` step names.
constexpr int kDismissEvery = 10;
// While a script waits, a window draws one frame in this many: a software-drawn
// window then gets through a long battle well inside a test's time.
constexpr int kWaitDrawEvery = 15;

// An active object by name or path; a path may leave out the first objects of the
// tree ("MainPanel/Exit" finds "MainMenu/Canvas/MainPanel/Exit").
engine::GameObject* FindActive(const engine::Engine& game, const std::string& name) {
    if (engine::Handle<engine::GameObject> o = game.find(name)) {
        return o.get();
    }
    if (name.find('/') == std::string::npos) {
        return nullptr;
    }
    const std::size_t cut = name.rfind('/');
    const std::string leaf = name.substr(cut + 1);
    const std::string_view up = std::string_view(name).substr(0, cut);
    std::vector<engine::GameObject*> open(game.roots().begin(), game.roots().end());
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        open.pop_back();
        if (!o->active_in_hierarchy()) {
            continue;
        }
        if (o->name() == leaf) {
            // walk the parents against the path's parts, from the last up
            std::string_view rest = up;
            const engine::GameObject* p = o->parent();
            while (!rest.empty() && p) {
                const std::size_t slash = rest.rfind('/');
                const std::string_view part = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
                if (p->name() != part) {
                    break;
                }
                rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(0, slash);
                p = p->parent();
            }
            if (rest.empty()) {
                return o;
            }
        }
        for (engine::GameObject* c : o->children()) {
            open.push_back(c);
        }
    }
    return nullptr;
}

class Player {
public:
    Player(engine::Engine& game, engine::desktop::Desktop* desktop, const std::string& shots)
        : game_(game), desktop_(desktop), shots_(shots) {
        const int fps = game.time().target_frame_rate > 0 ? game.time().target_frame_rate : 60;
        dt_ = 1.0f / static_cast<float>(fps);
    }

    // One step; an empty answer is a pass, otherwise why it failed.
    std::optional<std::string> Run(const ClassPlayStep& s) {
        engine::Input& in = game_.service<engine::Input>();
        switch (s.kind) {
            case EnumPlayStep::Wait:
                return Frames(s.frames, true);
            case EnumPlayStep::WaitSeconds:
                return Frames(static_cast<int>(std::ceil(s.seconds / dt_ - 1e-3f)), true);
            case EnumPlayStep::WaitScene:
            case EnumPlayStep::WaitWindow: {
                const bool scene = s.kind == EnumPlayStep::WaitScene;
                const int limit = static_cast<int>(std::ceil(s.seconds / dt_));
                for (int i = 0; i <= limit; ++i) {
                    if (scene ? game_.scene_name() == s.name : FindActive(game_, s.name) != nullptr) {
                        return std::nullopt;
                    }
                    if (auto f = Frames(1, true)) {
                        return f;
                    }
                }
                return (scene ? "the scene is still \"" + game_.scene_name() + "\""
                              : std::string("no active object \"") + s.name + "\"") +
                       " after " + std::to_string(s.seconds) + " s";
            }
            case EnumPlayStep::WaitText:
            case EnumPlayStep::WaitLog:
                return WaitForText(s);
            case EnumPlayStep::TapObject: {
                std::optional<engine::Vec2> at;
                if (auto f = Await([&] { return ScreenPoint(s.name); }, at)) {
                    return f;
                }
                if (!at) {
                    return FindActive(game_, s.name) ? "\"" + s.name + "\" has no rectangle on the screen"
                                              : "no active object \"" + s.name + "\"";
                }
                return Tap(*at);
            }
            case EnumPlayStep::TapPoint:
                return Tap({s.x, ScreenHeight() - s.y});
            case EnumPlayStep::TapText: {
                std::optional<engine::Vec2> at;
                if (auto f = Await([&] { return TextPoint(s.text); }, at)) {
                    return f;
                }
                if (!at) {
                    return "no active object on the screen shows \"" + s.text + "\"";
                }
                return Tap(*at);
            }
            case EnumPlayStep::TouchDown: {
                std::optional<engine::Vec2>& held = held_[static_cast<std::size_t>(s.finger)];
                if (held) {
                    return std::string("that finger is held already; lift it first");
                }
                std::optional<engine::Vec2> at;
                if (s.at_point) {
                    at = engine::Vec2{s.x, ScreenHeight() - s.y};
                } else if (auto f = Await([&] { return ScreenPoint(s.name); }, at)) {
                    return f;
                }
                if (!at) {
                    return "\"" + s.name + "\" has no place on the screen";
                }
                in.feed_touch_down(kHoldFinger + s.finger, *at);
                held = at;
                return Frames(1);
            }
            case EnumPlayStep::TouchMove:
            case EnumPlayStep::TouchUp: {
                std::optional<engine::Vec2>& held = held_[static_cast<std::size_t>(s.finger)];
                if (!held) {
                    return std::string("that finger is not held");
                }
                if (s.kind == EnumPlayStep::TouchUp) {
                    in.feed_touch_up(kHoldFinger + s.finger, *held);
                    held.reset();
                } else {
                    held = engine::Vec2{s.x, ScreenHeight() - s.y};
                    in.feed_touch_move(kHoldFinger + s.finger, *held);
                }
                return Frames(1);
            }
            case EnumPlayStep::MouseDown:
            case EnumPlayStep::MouseUp:
                if (s.at_point) {
                    in.feed_mouse_move({s.x, ScreenHeight() - s.y});
                }
                in.feed_mouse_button(s.button, s.kind == EnumPlayStep::MouseDown);
                return Frames(1);
            case EnumPlayStep::KeyDown:
                in.feed_key_down(s.key);
                return Frames(1);
            case EnumPlayStep::KeyUp:
                in.feed_key_up(s.key);
                return Frames(1);
            case EnumPlayStep::KeyPress:
                in.feed_key_down(s.key);
                if (auto f = Frames(1)) {
                    return f;
                }
                in.feed_key_up(s.key);
                return Frames(1);
            case EnumPlayStep::Type:
                in.feed_text(s.text);
                return Frames(1);
            case EnumPlayStep::ExpectScene:
                if (game_.scene_name() != s.name) {
                    return "the scene is \"" + game_.scene_name() + "\"";
                }
                return std::nullopt;
            case EnumPlayStep::ExpectWindow:
                if (!FindActive(game_, s.name)) {
                    return std::string("no active object \"") + s.name + "\"";
                }
                return std::nullopt;
            case EnumPlayStep::ExpectText: {
                const engine::GameObject* o = FindActive(game_, s.name);
                if (!o) {
                    return std::string("no active object \"") + s.name + "\"";
                }
                const std::string shown = TextOf(*o);
                if (shown.find(s.text) == std::string::npos) {
                    return "\"" + s.name + "\" shows \"" + shown + "\"";
                }
                return std::nullopt;
            }
            case EnumPlayStep::ExpectSetting: {
                const engine::Settings& set = game_.settings();
                if (!set.has_key(s.name)) {
                    return "no setting \"" + s.name + "\"";
                }
                const std::string as_int = std::to_string(set.get_int(s.name));
                const std::string as_text = set.get_string(s.name);
                if (as_int != s.text && as_text != s.text) {
                    return "the setting \"" + s.name + "\" is " + (as_text.empty() ? as_int : as_text);
                }
                return std::nullopt;
            }
            case EnumPlayStep::ExpectLog:
                if (!engine::log_contains(s.text)) {
                    return "no log line holds \"" + s.text + "\"";
                }
                return std::nullopt;
            case EnumPlayStep::Restart:
                return std::nullopt;  // the caller ends the run
            case EnumPlayStep::Dismiss:
                if (s.name.empty()) {
                    dismiss_.clear();
                } else if (std::find(dismiss_.begin(), dismiss_.end(), s.name) == dismiss_.end()) {
                    dismiss_.push_back(s.name);
                }
                return std::nullopt;
            case EnumPlayStep::Screenshot:
                if (!desktop_) {
                    std::printf("play: screenshot %s skipped headless\n", s.name.c_str());
                    return Frames(1);
                }
                shot_ = std::filesystem::path(shots_) / (s.name + ".png");
                if (auto f = Frames(1)) {
                    return f;
                }
                if (!shot_written_) {
                    return "could not write " + shot_.string();
                }
                std::printf("play: screenshot %s\n", shot_.string().c_str());
                shot_.clear();
                return std::nullopt;
        }
        return "unknown step";
    }

    // The texts an object's components show (their "text" fields), one after another.
    static std::string TextOf(const engine::GameObject& o) {
        std::string out;
        for (const auto& c : o.components()) {
            if (!c->type().write_fields) {
                continue;
            }
            engine::FieldWriter w;
            c->type().write_fields(*c, w);
            const engine::Json& j = w.result();
            if (const auto t = j.find("text"); t != j.end() && t->is_string()) {
                out += (out.empty() ? "" : " | ") + t->get<std::string>();
            }
        }
        return out;
    }

private:
    // Frames pass until `find` gives a point, at most kLayoutFrames: a window just opened
    // lays its widgets out on its first drawn frames.
    std::optional<std::string> Await(const std::function<std::optional<engine::Vec2>()>& find,
                                     std::optional<engine::Vec2>& at) {
        at = find();
        for (int i = 0; !at && i < kLayoutFrames; ++i) {
            if (auto f = Frames(1)) {
                return f;
            }
            at = find();
        }
        return std::nullopt;
    }

    // Frames pass until the object's text or a log line holds the step's text.
    std::optional<std::string> WaitForText(const ClassPlayStep& s) {
        const int limit = static_cast<int>(std::ceil(s.seconds / dt_));
        std::string shown;
        for (int i = 0; i <= limit; ++i) {
            if (s.kind == EnumPlayStep::WaitLog) {
                if (engine::log_contains(s.text)) {
                    return std::nullopt;
                }
            } else if (const engine::GameObject* o = FindActive(game_, s.name)) {
                shown = TextOf(*o);
                if (shown.find(s.text) != std::string::npos || ShowsAnywhere(*o, s.text)) {
                    return std::nullopt;
                }
            }
            if (auto f = Frames(1)) {
                return f;
            }
        }
        const std::string after = " after " + std::to_string(s.seconds) + " s";
        if (s.kind == EnumPlayStep::WaitLog) {
            return "no log line holds \"" + s.text + "\"" + after;
        }
        return (FindActive(game_, s.name) ? "\"" + s.name + "\" shows \"" + shown + "\""
                                          : "no active object \"" + s.name + "\"") +
               after;
    }

    // Whether any text in the fields of the object's components, lists of lines
    // included, holds `part` once its colour tags are taken out: chat and info lines.
    static bool ShowsAnywhere(const engine::GameObject& o, const std::string& part) {
        std::vector<const engine::Json*> open;
        std::vector<engine::Json> fields;
        for (const auto& c : o.components()) {
            if (c->type().write_fields) {
                engine::FieldWriter w;
                c->type().write_fields(*c, w);
                fields.push_back(w.result());
            }
        }
        for (const engine::Json& j : fields) {
            open.push_back(&j);
        }
        while (!open.empty()) {
            const engine::Json* j = open.back();
            open.pop_back();
            if (j->is_string()) {
                if (engine::strip_rich_text(j->get<std::string>()).find(part) != std::string::npos) {
                    return true;
                }
            } else if (j->is_structured()) {
                for (const engine::Json& child : *j) {
                    open.push_back(&child);
                }
            }
        }
        return false;
    }

    // While the game is connected to a room server, frames keep to the wall clock, as
    // they do on a player's screen: another game's answers come in real time, and a
    // wait's limit in game seconds is then a limit in seconds. A frame that came late
    // is not made up for with a burst.
    void KeepToTheClock() {
        engine::NetClient* net = game_.find_service<engine::NetClient>();
        if (!net || net->state() == engine::NetState::Disconnected) {
            paced_ = false;
            return;
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point now = Clock::now();
        if (!paced_ || now - next_frame_ > std::chrono::milliseconds(250)) {
            paced_ = true;
            next_frame_ = now;
        }
        next_frame_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt_));
        for (Clock::time_point t = now; t < next_frame_; t = Clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next_frame_ - t).count();
            net->wait_for_traffic(static_cast<int>(std::max<long long>(1, left)));
        }
    }

    float ScreenHeight() const { return static_cast<float>(game_.service<engine::Platform>().screen_height()); }

    // The middle of an object's rectangle in input pixels (origin bottom left): a
    // canvas rectangle, or the `rect` of an immediate-mode widget (GUI pixels, origin top left).
    std::optional<engine::Vec2> ScreenPoint(const std::string& name) const {
        const engine::GameObject* o = FindActive(game_, name);
        return o ? ScreenPoint(*o) : std::nullopt;
    }

    // The middle of the first active object (in tree order) whose text holds `text`.
    std::optional<engine::Vec2> TextPoint(const std::string& text) const {
        std::vector<engine::GameObject*> open(game_.roots().rbegin(), game_.roots().rend());
        while (!open.empty()) {
            engine::GameObject* o = open.back();
            open.pop_back();
            if (!o->active_in_hierarchy()) {
                continue;
            }
            if (TextOf(*o).find(text) != std::string::npos) {
                if (std::optional<engine::Vec2> at = ScreenPoint(*o, false)) {
                    return at;
                }
            }
            for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) {
                open.push_back(*c);
            }
        }
        return std::nullopt;
    }

    // An object with no rectangle of its own that stands in the 3D scene is tapped where
    // the main camera shows its place, when that lies on the screen.
    std::optional<engine::Vec2> ScreenPoint(const engine::GameObject& object, bool in_scene = true) const {
        const engine::GameObject* o = &object;
        bool widget = false;  // a widget not laid out yet has no place to tap
        if (const engine::RectTransform* rt = o->get_component<engine::RectTransform>(); rt && rt->canvas()) {
            const engine::Rect r = rt->screen_rect();
            if (r.width > 0 && r.height > 0) {
                return r.center();
            }
        }
        for (const auto& c : o->components()) {
            if (!c->type().write_fields) {
                continue;
            }
            engine::FieldWriter w;
            c->type().write_fields(*c, w);
            const engine::Json& j = w.result();
            const auto rect = j.find("rect");
            if (rect == j.end() || !rect->is_array() || rect->size() != 4) {
                continue;
            }
            widget = true;
            const float x = rect->at(0).get<float>(), y = rect->at(1).get<float>();
            const float width = rect->at(2).get<float>(), height = rect->at(3).get<float>();
            if (width > 0 && height > 0) {
                return engine::Vec2{x + width / 2, ScreenHeight() - (y + height / 2)};
            }
        }
        if (!in_scene || widget || o->get_component<engine::RectTransform>()) {
            return std::nullopt;
        }
        const engine::Camera* camera = engine::Camera::main(game_);
        if (!camera) {
            return std::nullopt;
        }
        const engine::Vec3 p = camera->world_to_screen_point(o->transform().position());
        const engine::Rect view = camera->pixel_rect();
        if (p.z <= 0 || p.x < view.x || p.y < view.y || p.x >= view.x + view.width || p.y >= view.y + view.height) {
            return std::nullopt;
        }
        return engine::Vec2{p.x, p.y};
    }

    std::optional<std::string> Tap(engine::Vec2 at) {
        engine::Input& in = game_.service<engine::Input>();
        in.feed_mouse_move(at);
        in.feed_touch_down(kTapFinger, at);
        if (auto f = Frames(2)) {
            return f;
        }
        in.feed_touch_up(kTapFinger, at);
        return Frames(2);
    }

    // Taps the first object named in a `dismiss` step that shows now; its own frames
    // pass without looking again.
    std::optional<std::string> DismissShown() {
        for (const std::string& name : dismiss_) {
            const engine::GameObject* o = FindActive(game_, name);
            const std::optional<engine::Vec2> at = o && o->active_in_hierarchy() ? ScreenPoint(*o) : std::nullopt;
            if (at) {
                std::printf("play: dismissed %s\n", name.c_str());
                dismissing_ = true;
                std::optional<std::string> f = Tap(*at);
                dismissing_ = false;
                return f;
            }
        }
        return std::nullopt;
    }

    // Frames stepped at the fixed step. In a window each is drawn, except that while a
    // script only waits just every kWaitDrawEvery-th is: the game plays the same frames
    // (headless draws none), and a software-drawn window gets through a battle in time.
    std::optional<std::string> Frames(int n, bool waiting = false) {
        for (int i = 0; i < n; ++i) {
            if (game_.quit_requested()) {
                return std::string("the game quit");
            }
            if (desktop_ && !desktop_->poll_events()) {
                return std::string("the window was closed");
            }
            game_.step(dt_);
            KeepToTheClock();
            if (!dismiss_.empty() && !dismissing_ && ++since_dismiss_ >= kDismissEvery) {
                since_dismiss_ = 0;
                if (auto f = DismissShown()) {
                    return f;
                }
            }
            if (desktop_ && (!waiting || ++waited_ % kWaitDrawEvery == 0)) {
                desktop_->draw();
                if (!shot_.empty()) {
                    shot_written_ = desktop_->capture_png(shot_);
                }
                desktop_->swap();
            }
        }
        return std::nullopt;
    }

    engine::Engine& game_;
    engine::desktop::Desktop* desktop_;
    std::string shots_;
    float dt_ = 1.0f / 60;
    std::filesystem::path shot_;
    bool shot_written_ = false;
    std::array<std::optional<engine::Vec2>, kPlayFingers> held_;  // where each held finger is
    int waited_ = 0;  // frames stepped while waiting
    std::vector<std::string> dismiss_;  // objects tapped whenever they show
    int since_dismiss_ = 0;
    bool dismissing_ = false;
    bool paced_ = false;
    std::chrono::steady_clock::time_point next_frame_;
};

// What the screen held when a step failed: each active object that shows a text, by
// its path, so that a headless run tells which window stood in the way.
void ShowScreen(const engine::Engine& game) {
    constexpr int kMostLines = 60;
    int lines = 0;
    std::vector<std::pair<const engine::GameObject*, std::string>> open;
    for (auto r = game.roots().rbegin(); r != game.roots().rend(); ++r) {
        open.emplace_back(*r, (*r)->name());
    }
    while (!open.empty() && lines < kMostLines) {
        auto [o, path] = open.back();
        open.pop_back();
        if (!o->active_in_hierarchy()) {
            continue;
        }
        if (const std::string text = Player::TextOf(*o); !text.empty()) {
            std::fprintf(stderr, "  shown: %s \"%s\"\n", path.c_str(), text.c_str());
            ++lines;
        }
        for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) {
            open.emplace_back(*c, path + "/" + (*c)->name());
        }
    }
}

}  // namespace

int run_play(engine::Engine& game, engine::desktop::Desktop* desktop, const ClassPlayScript& script,
             const std::string& name, const std::string& shots, int from) {
    if (script.error_line > 0) {
        std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), script.error_line, script.error.c_str());
        return 1;
    }
    if (desktop && !shots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(shots, ec);
    }
    Player player(game, desktop, shots);
    for (const ClassPlayStep& s : script.steps) {
        if (s.line < from) {
            continue;
        }
        if (s.kind == EnumPlayStep::Restart) {
            game.settings().save();
            std::printf("play: restart after line %d\n", s.line);
            return kPlayRestart;
        }
        if (const std::optional<std::string> why = player.Run(s)) {
            std::fprintf(stderr, "%s:%d: %s: failed: %s\n", name.c_str(), s.line, s.source.c_str(), why->c_str());
            ShowScreen(game);
            return 1;
        }
    }
    if (game.quit_requested()) {
        game.settings().save();
    }
    std::printf("play: %zu steps passed\n", script.steps.size());
    return 0;
}

}  // namespace ravenmarch
