// The one ads interface of the game: banners, interstitials and rewarded videos of
// a first network, and the ready/show/show-with-result placements of a second one.
// Both are served by a backend; the default is the local house-ad provider, which
// shows the game's own panels (content/ads/house_ads.json) and sends nothing anywhere.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/gui.h"

namespace engine {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

/// Events of the first network's ads, in the order a view sends them.
enum class AdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

/// Where a banner is anchored.
enum class AdPosition : int { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// How a view of the second network ended.
enum class AdViewResult { Finished, Skipped, Failed };

enum class AdGender { Unknown, Male, Female };

/// The targeting that goes with one load. Built fresh for every load.
struct AdRequest {
    std::vector<std::string> test_devices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    std::optional<std::array<int, 3>> birthday;  ///< year, month, day
    std::optional<bool> child_directed;
    std::vector<std::pair<std::string, std::string>> extras;
};

/// Builds a request step by step.
class AdRequestBuilder {
public:
    AdRequestBuilder& add_test_device(std::string id) {
        r_.test_devices.push_back(std::move(id));
        return *this;
    }
    AdRequestBuilder& add_keyword(std::string word) {
        r_.keywords.push_back(std::move(word));
        return *this;
    }
    AdRequestBuilder& set_gender(AdGender g) {
        r_.gender = g;
        return *this;
    }
    AdRequestBuilder& set_birthday(int year, int month, int day) {
        r_.birthday = std::array<int, 3>{year, month, day};
        return *this;
    }
    AdRequestBuilder& tag_for_child_directed_treatment(bool on) {
        r_.child_directed = on;
        return *this;
    }
    AdRequestBuilder& add_extra(std::string key, std::string value) {
        r_.extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequest build() const { return r_; }

private:
    AdRequest r_;
};

class Ads;

/// One ad of the first network: a banner, an interstitial, or the app's one shared
/// rewarded-video object. Events reach the listeners during load() and while the
/// view runs; a destroyed unit sends nothing more.
class AdUnit {
public:
    using Listener = std::function<void(AdEvent event, const std::string& message)>;

    AdFormat format() const { return format_; }
    const std::string& unit_id() const { return unit_id_; }
    AdPosition position() const { return position_; }

    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
    void clear_listeners() { listeners_.clear(); }
    /// Asks the network for an ad; Loaded or FailedToLoad follows at once.
    void load(const AdRequest& request);
    /// The same with the unit identifier to use (the rewarded video takes it per load).
    void load(const AdRequest& request, std::string unit_id);
    bool is_loaded() const { return loaded_ && !destroyed_; }
    /// Shows a loaded ad (a banner stays; the others open a view). Nothing when not loaded.
    void show();
    /// Removes the ad; it loads and shows nothing more.
    void destroy();
    bool destroyed() const { return destroyed_; }
    /// The request of the last load, none before the first.
    const std::optional<AdRequest>& last_request() const { return last_request_; }
    int load_count() const { return loads_; }
    int show_count() const { return shows_; }

    void emit(AdEvent event, const std::string& message = {});

private:
    friend class Ads;
    AdUnit(Ads& owner, AdFormat format, std::string unit_id, AdPosition position)
        : owner_(owner), format_(format), unit_id_(std::move(unit_id)), position_(position) {}

    Ads& owner_;
    AdFormat format_;
    std::string unit_id_;
    AdPosition position_;
    std::vector<Listener> listeners_;
    std::optional<AdRequest> last_request_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int loads_ = 0;
    int shows_ = 0;
};

/// A view that the backend is playing: which ad, and how it ends.
struct AdView {
    AdFormat format = AdFormat::Interstitial;
    std::string placement;  ///< the unit or placement identifier
    bool second_network = false;
    std::function<void(AdViewResult)> done;
};

/// What serves the ads. The service asks it to fill loads and to play views; the
/// backend calls AdView::done when a view ends (at once, or frames later).
class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    virtual bool fill(AdFormat format, std::string_view placement) = 0;
    virtual void play(AdView view) = 0;
    /// Whether the second network runs on this device, and whether it can show now.
    virtual bool second_network_supported() const = 0;
    virtual bool second_network_ready() const = 0;
};

/// How a house view ends, per ad kind, for tests and for the desktop.
struct HouseAdOutcome {
    bool fill = true;                              ///< loads of the first network fill
    AdViewResult result = AdViewResult::Finished;  ///< watched to the end, skipped or failed
};

/// The local provider: full-screen house panels of the game itself. On the desktop
/// (presenting) a view lasts a few seconds of real time over the window; headless it
/// ends in the next frame and draws nothing. A house-ad file that does not read
/// fills nothing.
class LocalAdProvider : public AdsBackend {
public:
    struct Panel {
        Texture picture;
        int caption = 0;  ///< row of the caption table
    };

    explicit LocalAdProvider(Engine& engine);

    bool fill(AdFormat format, std::string_view placement) override;
    void play(AdView view) override;
    bool second_network_supported() const override { return second_supported_; }
    bool second_network_ready() const override;

    // ---- controls ----------------------------------------------------------------
    HouseAdOutcome& outcome(AdFormat format) { return outcome_[static_cast<int>(format)]; }
    void set_second_network(bool supported, bool ready) {
        second_supported_ = supported;
        second_ready_ = ready;
    }
    /// Draw the panels in the window (set by the desktop backend).
    void set_presenting(bool on) { presenting_ = on; }
    bool presenting() const { return presenting_; }
    /// Seconds a view stays on screen while presenting.
    void set_view_seconds(float seconds) { view_seconds_ = seconds; }
    /// Language index of the captions; outside the table gives language 0.
    void set_language(int language) { language_ = language; }
    /// Reads the house-ad file (content-relative); false, with a line, when it does
    /// not read, and then nothing fills.
    bool read_file(std::string_view asset);

    // ---- state -------------------------------------------------------------------
    bool viewing() const { return view_.has_value(); }
    const std::optional<AdView>& view() const { return view_; }
    const std::vector<Panel>& panels() const { return panels_; }
    /// Caption of the panel on show (or the next), in the current language.
    std::string caption(int panel) const;
    int current_panel() const { return panel_; }
    int views_played() const { return played_; }

private:
    void frame();
    void draw();
    void finish();
    bool usable() const { return read_ok_ && !panels_.empty(); }

    Engine& engine_;
    std::array<HouseAdOutcome, 3> outcome_{};
    bool second_supported_ = true;
    bool second_ready_ = true;
    bool presenting_ = false;
    float view_seconds_ = 4;
    int language_ = 0;
    bool read_ok_ = false;
    bool read_tried_ = false;
    std::vector<Panel> panels_;
    std::vector<std::vector<std::string>> captions_;  // by language, by row
    std::optional<AdView> view_;
    float view_left_ = 0;
    bool view_began_ = false;
    int panel_ = 0;
    int played_ = 0;
};

/// The ads service: units of the first network, placements of the second, and the
/// backend that serves them (the local provider unless one is set).
class Ads : public Service {
public:
    explicit Ads(Engine& engine);

    /// Starts the first network for an application identifier.
    void initialize(std::string app_id) {
        app_id_ = std::move(app_id);
        initialized_ = true;
    }
    bool initialized() const { return initialized_; }
    const std::string& app_id() const { return app_id_; }

    std::shared_ptr<AdUnit> create_banner(std::string unit_id, AdPosition position);
    std::shared_ptr<AdUnit> create_interstitial(std::string unit_id);
    /// The first network's one rewarded-video object, shared by the whole app.
    AdUnit& rewarded_video();

    // ---- the second network ------------------------------------------------------
    bool second_network_supported() const { return backend().second_network_supported(); }
    void initialize_second_network(std::string game_id, bool test_mode) {
        second_game_id_ = std::move(game_id);
        second_test_mode_ = test_mode;
        second_initialized_ = true;
    }
    bool second_network_initialized() const { return second_initialized_; }
    bool second_network_test_mode() const { return second_test_mode_; }
    /// Whether the default placement can show now (never before initialisation).
    bool second_network_ready() const { return second_initialized_ && backend().second_network_ready(); }
    void show_placement(std::string placement);
    void show_placement(std::string placement, std::function<void(AdViewResult)> result);
    /// Placements shown on the second network, oldest first.
    const std::vector<std::string>& shown_placements() const { return shown_placements_; }

    // ---- backend -----------------------------------------------------------------
    AdsBackend& backend() const { return backend_ ? *backend_ : *local_; }
    void set_backend(std::unique_ptr<AdsBackend> backend) { backend_ = std::move(backend); }
    LocalAdProvider& local() { return *local_; }

private:
    friend class AdUnit;
    /// The unit as shared, so a view in progress keeps it alive.
    std::shared_ptr<AdUnit> keep_alive(AdUnit* unit);
    void remember(const std::shared_ptr<AdUnit>& unit);

    std::unique_ptr<LocalAdProvider> local_;
    std::unique_ptr<AdsBackend> backend_;
    std::shared_ptr<AdUnit> rewarded_;
    std::vector<std::weak_ptr<AdUnit>> units_;
    std::string app_id_;
    bool initialized_ = false;
    std::string second_game_id_;
    bool second_test_mode_ = false;
    bool second_initialized_ = false;
    std::vector<std::string> shown_placements_;
};

}  // namespace engine
