// The ad manager on "Ads", the one component through which the game reaches the ad
// networks: keeps an interstitial and a rewarded video loaded, shows banners and
// scene interstitials by the active scene, and plays the ads the scene's AdShow asks
// for. A rewarded view sets `reward_money`, which the scene's AdShow collects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/methods.h"
#include "engine/scene.h"

class AdsManager : public engine::Component {
public:
    std::string ANDROID_Aplication_id = "house-app";
    std::string ANDROID_banner_id = "house-banner";
    std::string ANDROID_inter_id = "house-interstitial";
    std::string ANDROID_reward_id = "house-rewarded";
    std::string ALT_ADS_id = "house-second";
    std::string ALT_ADS_inter_id = "house-second-interstitial";
    std::string ALT_ADS_reward_id = "house-second-rewarded";
    engine::AdPosition banner_position = engine::AdPosition::Bottom;
    bool test = false;
    bool alt_ads = false;
    int current_scene = 0;
    bool reward_money = false;
    std::vector<int> banner_scenes;
    std::vector<int> inter_scenes;
    bool show_banner = false;
    std::string banner_adUnitId;
    std::string inter_adUnitId;
    std::string reward_adUnitId;
    std::shared_ptr<engine::AdUnit> bannerView;
    std::shared_ptr<engine::AdUnit> interstitial;
    engine::AdUnit* rewardBasedVideo = nullptr;
    /// The game's scenes in build order: a scene's build index is its position here
    /// (-1 when it is not listed).
    std::vector<std::string> build_scenes;

    /// The house network's published test units, used in test mode.
    static constexpr const char* kTestBannerId = "house-test-banner";
    static constexpr const char* kTestInterId = "house-test-interstitial";
    static constexpr const char* kTestRewardId = "house-test-rewarded";
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";
    static constexpr const char* kTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";

    void ShowInterstitial();
    void ShowRewardBasedVideo();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    engine::AdRequest CreateAdRequest() const;
    void ShowResult(engine::AdViewResult result);
    void Timer5();
    void InvokeCloseAds();
    /// Build index of the active scene.
    int ActiveSceneIndex() const;

    // Handlers of the first network's events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded() {}
    void HandleRewardBasedVideoFailedToLoad() {}
    void HandleRewardBasedVideoOpened() {}
    void HandleRewardBasedVideoStarted() {}
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication() {}

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;
    static void methods(engine::Methods<AdsManager>& m);

    template <class V>
    void fields(V& v) {
        v("ANDROID_Aplication_id", ANDROID_Aplication_id)("ANDROID_banner_id", ANDROID_banner_id);
        v("ANDROID_inter_id", ANDROID_inter_id)("ANDROID_reward_id", ANDROID_reward_id);
        v("ALT_ADS_id", ALT_ADS_id)("ALT_ADS_inter_id", ALT_ADS_inter_id)("ALT_ADS_reward_id",
                                                                          ALT_ADS_reward_id);
        v("banner_position", banner_position)("test", test)("alt_ads", alt_ads)("current_scene",
                                                                                current_scene);
        v("reward_money", reward_money)("banner_scenes", banner_scenes)("inter_scenes", inter_scenes);
        v("show_banner", show_banner)("build_scenes", build_scenes);
    }

private:
    engine::Ads& ads() const;
    void CaptionLanguage();
    template <class F>
    engine::AdUnit::Listener Listen(F f);
    bool duplicate_ = false;
};
