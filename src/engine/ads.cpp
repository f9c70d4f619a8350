// The ads service and the local house-ad provider.
#include "engine/ads.h"

#include <algorithm>
#include <fstream>

#include "engine/log.h"
#include "engine/platform_services.h"

namespace engine {

// ---- units -------------------------------------------------------------------------

void AdUnit::emit(AdEvent event, const std::string& message) {
    // Silence after destroy() lets a view that ends later still run its callback without reaching
    // a listener.
    if (destroyed_) {
        return;
    }
    // A listener may drop or replace this unit; iterate over a copy.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        if (l) {
            l(event, message);
        }
    }
}

void AdUnit::load(const AdRequest& request) {
    load(request, unit_id_);
}

// The fill is answered at once, so Loaded or FailedToLoad is emitted before this returns and
// listeners must be attached beforehand. The id given here replaces the stored one, which
// load(request) and show() use afterwards.
void AdUnit::load(const AdRequest& request, std::string unit_id) {
    if (destroyed_) {
        return;
    }
    unit_id_ = std::move(unit_id);
    last_request_ = request;
    ++loads_;
    loaded_ = owner_.backend().fill(format_, unit_id_);
    if (loaded_) {
        emit(AdEvent::Loaded);
    } else {
        emit(AdEvent::FailedToLoad, "No fill");
    }
}

void AdUnit::show() {
    if (!is_loaded()) {
        return;
    }
    ++shows_;
    if (format_ == AdFormat::Banner) {
        return;  // a loaded banner is on screen until destroyed
    }
    // Cleared before Opening is emitted, so a listener that loads the next ad from an event does
    // not have its result overwritten here.
    loaded_ = false;  // each ad plays once
    emit(AdEvent::Opening);
    if (format_ == AdFormat::RewardedVideo) {
        emit(AdEvent::Started);
    }
    // The view may end frames later; the unit waits for it even when its owner drops it.
    AdView view;
    view.format = format_;
    view.placement = unit_id_;
    // The captured holder owns the unit until the provider drops this callback. Rewarded comes
    // before Closed, and just for a rewarded video watched to the end; a view that failed still
    // emits Closed.
    view.done = [this, holder = owner_.keep_alive(this)](AdViewResult result) {
        if (result == AdViewResult::Finished && format_ == AdFormat::RewardedVideo) {
            emit(AdEvent::Rewarded);
        }
        emit(AdEvent::Closed);
    };
    owner_.backend().play(std::move(view));
}

// Final for the unit: the flag is never reset, so later loads return early and later events are
// dropped.
void AdUnit::destroy() {
    destroyed_ = true;
    loaded_ = false;
    listeners_.clear();
}

// ---- the service -------------------------------------------------------------------

Ads::Ads(Engine& engine) : local_(std::make_unique<LocalAdProvider>(engine)) {
    // Held strongly for the life of the service and not entered in units_, which is why
    // keep_alive() tests for it separately.
    rewarded_ = std::shared_ptr<AdUnit>(new AdUnit(*this, AdFormat::RewardedVideo, "", AdPosition::Top));
}

std::shared_ptr<AdUnit> Ads::create_banner(std::string unit_id, AdPosition position) {
    // The caller gets the owning pointer; the service remembers the unit weakly, so dropping that
    // pointer frees it unless a view is holding it.
    auto unit = std::shared_ptr<AdUnit>(new AdUnit(*this, AdFormat::Banner, std::move(unit_id), position));
    remember(unit);
    return unit;
}

std::shared_ptr<AdUnit> Ads::create_interstitial(std::string unit_id) {
    auto unit = std::shared_ptr<AdUnit>(
        new AdUnit(*this, AdFormat::Interstitial, std::move(unit_id), AdPosition::Top));
    remember(unit);
    return unit;
}

// Turns a raw unit pointer into a share in its ownership by searching the remembered units.
// Expired entries lock to null and so never match a live unit; an unknown unit gives null.
std::shared_ptr<AdUnit> Ads::keep_alive(AdUnit* unit) {
    if (unit == rewarded_.get()) {
        return rewarded_;
    }
    for (const std::weak_ptr<AdUnit>& w : units_) {
        if (std::shared_ptr<AdUnit> s = w.lock(); s.get() == unit) {
            return s;
        }
    }
    return nullptr;
}

void Ads::remember(const std::shared_ptr<AdUnit>& unit) {
    // Pruning on every addition keeps units_ from growing with units long gone.
    std::erase_if(units_, [](const std::weak_ptr<AdUnit>& w) { return w.expired(); });
    units_.push_back(unit);
}

AdUnit& Ads::rewarded_video() {
    return *rewarded_;
}

void Ads::show_placement(std::string placement) {
    show_placement(std::move(placement), {});
}

void Ads::show_placement(std::string placement, std::function<void(AdViewResult)> result) {
    // A refusal is reported through the callback before this returns, and the placement is not
    // recorded as shown.
    if (!second_network_ready()) {
        if (result) {
            result(AdViewResult::Failed);
        }
        return;
    }
    shown_placements_.push_back(placement);
    AdView view;
    // A placement shown with a result callback is a rewarded view.
    view.format = result ? AdFormat::RewardedVideo : AdFormat::Interstitial;
    // Both moves come after the last use of their source: the placement was copied into the
    // record, and the format was chosen by testing whether result is set.
    view.placement = std::move(placement);
    view.second_network = true;
    view.done = std::move(result);
    backend().play(std::move(view));
}

// ---- the local provider ------------------------------------------------------------

namespace {
constexpr const char* kHouseAdFile = "ads/house_ads.json";
constexpr int kPanelDepth = -100000;  // over every other GUI draw
}  // namespace

LocalAdProvider::LocalAdProvider(Engine& engine) : engine_(engine) {
    // The GUI's own hooks come first, so the panel draws inside its pass.
    engine.service<Gui>();
    // Time is counted in the input phase and the panel drawn in the GUI phase. Both hooks capture
    // this, so the provider must exist for as long as they can run.
    engine.add_frame_hook(FramePhase::Input, [this] { frame(); });
    engine.add_frame_hook(FramePhase::GuiBegin, [this] { draw(); });
}

bool LocalAdProvider::read_file(std::string_view asset) {
    // Set before anything can fail, so fill() and play() do not retry a bad file on each call.
    read_tried_ = true;
    read_ok_ = false;
    panels_.clear();
    captions_.clear();
    std::ifstream in(engine_.content_path(asset));
    // With exceptions turned off, malformed text yields a discarded value, so a missing file, bad
    // syntax and a missing panel list all end in the same log line and a false return.
    Json j = Json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("panels") || !j["panels"].is_array()) {
        log(std::string("ads: the house-ad file \"") + std::string(asset) +
            "\" does not read; no house ads fill");
        return false;
    }
    for (const Json& p : j["panels"]) {
        if (!p.is_object()) {
            continue;
        }
        // Entries that are not objects were skipped, so panel numbers count the accepted ones. A
        // panel without a picture object keeps the default picture, and one without a caption
        // number uses row 0.
        Panel panel;
        if (const auto it = p.find("picture"); it != p.end() && it->is_object()) {
            panel.picture.path = it->value("path", "");
            panel.picture.width = it->value("width", 0);
            panel.picture.height = it->value("height", 0);
        }
        panel.caption = p.value("caption", 0);
        panels_.push_back(std::move(panel));
    }
    // The captions are a text table: {"languages": [[row, ...], ...]}.
    const Json* table = nullptr;
    if (const auto it = j.find("captions");
        it != j.end() && it->is_object() && it->contains("languages") && (*it)["languages"].is_array()) {
        table = &(*it)["languages"];
    }
    if (table) {
        for (const Json& lang : *table) {
            // A list is added even for a malformed language, and an empty string for a row that is
            // not text, so later languages and rows keep their index.
            std::vector<std::string>& rows = captions_.emplace_back();
            if (lang.is_array()) {
                for (const Json& row : lang) {
                    rows.push_back(row.is_string() ? row.get<std::string>() : std::string());
                }
            }
        }
    }
    read_ok_ = true;
    return true;
}

bool LocalAdProvider::fill(AdFormat format, std::string_view) {
    if (!read_tried_) {
        read_file(kHouseAdFile);
    }
    return usable() && outcome(format).fill;
}

bool LocalAdProvider::second_network_ready() const {
    return second_supported_ && second_ready_ && !view_ && usable();
}

std::string LocalAdProvider::caption(int panel) const {
    if (panel < 0 || panel >= static_cast<int>(panels_.size()) || captions_.empty()) {
        return {};
    }
    // An unknown language falls back to the first: with two languages loaded, language_ 3 reads
    // list 0. A row outside the list gives an empty caption instead.
    const int lang = language_ >= 0 && language_ < static_cast<int>(captions_.size()) ? language_ : 0;
    const int row = panels_[panel].caption;
    const std::vector<std::string>& rows = captions_[lang];
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : std::string();
}

void LocalAdProvider::play(AdView view) {
    if (!read_tried_) {
        read_file(kHouseAdFile);
    }
    // The failure callback runs inside this call, so callers must be ready for done before play()
    // returns.
    if (view_ || !usable()) {
        // One view at a time; a view with nothing to show fails at once.
        if (view.done) {
            view.done(AdViewResult::Failed);
        }
        return;
    }
    view_ = std::move(view);
    view_left_ = view_seconds_;
    view_began_ = false;
}

// Advances the running view once per input phase. With one second to show and frames of 0.5 s, the
// first call marks the start, the second leaves 0.5 and the third reaches 0 and finishes. When not
// presenting, the second call finishes it.
void LocalAdProvider::frame() {
    if (!view_) {
        return;
    }
    if (!view_began_) {
        view_began_ = true;  // the view takes at least the frame after its start
        return;
    }
    if (presenting_) {
        // Unscaled time keeps the countdown running while game time is slowed or stopped.
        view_left_ -= engine_.time().unscaled_delta_time;
        if (view_left_ > 0) {
            return;
        }
    }
    finish();
}

void LocalAdProvider::finish() {
    AdView ended = std::move(*view_);
    // A moved-from optional still counts as full, so it is emptied explicitly, and before the
    // callback, which may then start another view without being refused as busy.
    view_.reset();
    ++played_;
    // Steps to the next panel and wraps: with three panels the order is 0, 1, 2, 0. The empty case
    // avoids a modulo by zero.
    panel_ = panels_.empty() ? 0 : (panel_ + 1) % static_cast<int>(panels_.size());
    if (ended.done) {
        ended.done(outcome(ended.format).result);
    }
}

void LocalAdProvider::draw() {
    if (!presenting_ || !view_ || panels_.empty()) {
        return;
    }
    Gui& gui = engine_.service<Gui>();
    Platform& platform = engine_.service<Platform>();
    const float w = static_cast<float>(platform.screen_width());
    const float h = static_cast<float>(platform.screen_height());
    // Depth and colour are shared GUI state, so they are saved here and put back after the last
    // draw; otherwise later drawing would inherit the panel's settings.
    const int depth = gui.depth();
    const Color color = gui.color();
    gui.set_depth(kPanelDepth);
    gui.set_color(Color{0.08f, 0.06f, 0.05f, 1});
    gui.draw_texture(Rect{0, 0, w, h}, Texture{});
    gui.set_color(Color::white());
    const Panel& panel = panels_[panel_ % panels_.size()];
    const float pw = w * 0.7f;
    // Height follows the picture's proportions: on a 1000 by 800 screen a 400 by 200 picture is
    // drawn 700 by 350. Without a valid size it takes half the screen height.
    const float ph =
        panel.picture.width > 0 && panel.picture.height > 0
            ? pw * static_cast<float>(panel.picture.height) / static_cast<float>(panel.picture.width)
            : h * 0.5f;
    // Capping the height at 0.7 of the screen ends the picture at 0.78 at the lowest, clear of the
    // caption that starts at 0.8.
    gui.draw_texture(Rect{(w - pw) / 2, h * 0.08f, pw, std::min(ph, h * 0.7f)}, panel.picture);
    GuiStyle style;
    // A screen 720 high gives size 40; one 180 high would give 10 and is raised to 12.
    style.font_size = std::max(12, static_cast<int>(h / 18));
    style.alignment = TextAnchor::MiddleCenter;
    style.word_wrap = true;
    style.normal.text_color = Color{1.0f, 0.85f, 0.3f, 1};
    gui.label(Rect{w * 0.1f, h * 0.8f, w * 0.8f, h * 0.15f},
              caption(panel_ % static_cast<int>(panels_.size())), &style);
    gui.set_depth(depth);
    gui.set_color(color);
}

}  // namespace engine
