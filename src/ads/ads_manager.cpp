// The ad manager.
#include "ads/ads_manager.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

// Both ad networks end in the same place: the first reports through listeners, the second through
// a result callback, and either way of earning a reward sets reward_money. on_create picks the
// unit ids and decides which copy of the manager stays, on_start hooks up the rewarded video and
// requests the first ads, and on_update answers scene changes with banners and interstitials. The
// Show methods and the Closed handlers request a new ad when none is loaded.
ENGINE_COMPONENT(AdsManager);

// The strings are the names invoke works with: on_start and Timer5 both schedule "Timer5" by its
// text, so renaming it means changing those calls too.
void AdsManager::methods(engine::Methods<AdsManager>& m) {
    m.add("Timer5", &AdsManager::Timer5);
    m.add("ShowInterstitial", &AdsManager::ShowInterstitial);
    m.add("ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo);
    m.add("InvokeCloseAds", &AdsManager::InvokeCloseAds);
}

engine::Ads& AdsManager::ads() const {
    return engine().service<engine::Ads>();
}

// Events come from the ads service, which outlives the scene: a listener of a
// manager that is gone does nothing.
template <class F>
engine::AdUnit::Listener AdsManager::Listen(F f) {
    return [self = handle().cast<AdsManager>(), f](engine::AdEvent event, const std::string& message) {
        if (AdsManager* m = self.get()) {
            f(*m, event, message);
        }
    };
}

void AdsManager::on_create() {
    // This has to happen before on_start, which copies the ids into the adUnitId members that the
    // requests read. Changing test after that affects CreateAdRequest but no longer the unit ids.
    if (test) {
        ANDROID_banner_id = kTestBannerId;
        ANDROID_inter_id = kTestInterId;
        ANDROID_reward_id = kTestRewardId;
    }
    engine::Ads& a = ads();
    if (a.second_network_supported()) {
        a.initialize_second_network(ALT_ADS_id, test);
    }
    // One per name: the manager of an earlier scene stays, later copies go.
    engine::GameObject* first = engine().find(object().name()).get();
    if (first && first != &object()) {
        // Destruction waits for the end of the frame, so on_start and on_update may still run on
        // this copy. The flag stops them; otherwise on_start would clear the surviving manager's
        // listeners from the shared rewarded video.
        duplicate_ = true;
        engine().destroy(&object());
        return;
    }
    engine().dont_destroy_on_load(&object());
}

void AdsManager::on_start() {
    if (duplicate_) {
        return;
    }
    invoke("Timer5", 5);
    banner_adUnitId = ANDROID_banner_id;
    inter_adUnitId = ANDROID_inter_id;
    reward_adUnitId = ANDROID_reward_id;
    engine::Ads& a = ads();
    a.initialize(ANDROID_Aplication_id);
    rewardBasedVideo = &a.rewarded_video();
    // The rewarded video belongs to the ads service and is reused, so listeners from an earlier
    // manager could still be attached. Clearing first keeps one listener per event.
    rewardBasedVideo->clear_listeners();
    rewardBasedVideo->subscribe(Listen([](AdsManager& m, engine::AdEvent e, const std::string&) {
        switch (e) {
            case engine::AdEvent::Loaded:
                m.HandleRewardBasedVideoLoaded();
                break;
            case engine::AdEvent::FailedToLoad:
                m.HandleRewardBasedVideoFailedToLoad();
                break;
            case engine::AdEvent::Opening:
                m.HandleRewardBasedVideoOpened();
                break;
            case engine::AdEvent::Started:
                m.HandleRewardBasedVideoStarted();
                break;
            case engine::AdEvent::Rewarded:
                m.HandleRewardBasedVideoRewarded();
                break;
            case engine::AdEvent::Closed:
                m.HandleRewardBasedVideoClosed();
                break;
            case engine::AdEvent::LeftApplication:
                m.HandleRewardBasedVideoLeftApplication();
                break;
        }
    }));
    RequestInterstitial();
    // Needs rewardBasedVideo to be set, as the request does nothing while the pointer is null.
    RequestRewardBasedVideo();
}

// A duplicate returned early from on_start and so holds no ads to release. For the surviving
// manager the banner is destroyed, while the service's rewarded video only loses its listeners.
void AdsManager::on_destroy() {
    if (duplicate_) {
        return;
    }
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    if (rewardBasedVideo) {
        rewardBasedVideo->clear_listeners();
    }
}

// The search takes the first match, so a name listed twice reports the lower position.
int AdsManager::ActiveSceneIndex() const {
    const auto it = std::find(build_scenes.begin(), build_scenes.end(), engine().scene_name());
    return it == build_scenes.end() ? -1 : static_cast<int>(it - build_scenes.begin());
}

void AdsManager::on_update() {
    if (duplicate_) {
        return;  // a copy that goes at the end of this frame
    }
    const int index = ActiveSceneIndex();
    // Everything below runs once per scene change, not once per frame. Going from index 0 to 2,
    // with 2 in both lists, requests a banner and shows an interstitial; on the next frame 2
    // equals current_scene and nothing repeats.
    if (index == current_scene) {
        return;
    }
    current_scene = index;
    show_banner = std::find(banner_scenes.begin(), banner_scenes.end(), index) != banner_scenes.end();
    if (show_banner) {
        RequestBanner();
    } else if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    if (std::find(inter_scenes.begin(), inter_scenes.end(), index) != inter_scenes.end()) {
        ShowInterstitial();
    }
}

// Reschedules itself, so it runs about every five seconds. It removes a banner that still exists
// while show_banner is off, which also covers the flag being cleared somewhere other than
// on_update.
void AdsManager::Timer5() {
    invoke("Timer5", 5);
    if (!show_banner && bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
}

// Replaces the banner even when one exists, as happens when moving between two banner scenes. The
// old one is destroyed first because the assignment below drops the manager's pointer to it.
void AdsManager::RequestBanner() {
    if (bannerView) {
        bannerView->destroy();
    }
    bannerView = ads().create_banner(banner_adUnitId, banner_position);
    bannerView->subscribe(Listen([](AdsManager& m, engine::AdEvent e, const std::string& message) {
        switch (e) {
            case engine::AdEvent::Loaded:
                m.HandleAdLoaded();
                break;
            case engine::AdEvent::FailedToLoad:
                m.HandleAdFailedToLoad(message);
                break;
            case engine::AdEvent::Opening:
                m.HandleAdOpened();
                break;
            case engine::AdEvent::Closed:
                m.HandleAdClosed();
                break;
            case engine::AdEvent::LeftApplication:
                m.HandleAdLeftApplication();
                break;
            default:
                break;
        }
    }));
    // Loading comes after subscribing so that an event raised during the load already has its
    // listener.
    bannerView->load(CreateAdRequest());
}

void AdsManager::RequestInterstitial() {
    // The previous interstitial is dropped, not destroyed: a view of it may still run.
    interstitial = ads().create_interstitial(inter_adUnitId);
    interstitial->subscribe(Listen([](AdsManager& m, engine::AdEvent e, const std::string& message) {
        switch (e) {
            case engine::AdEvent::Loaded:
                m.HandleInterstitialLoaded();
                break;
            case engine::AdEvent::FailedToLoad:
                m.HandleInterstitialFailedToLoad(message);
                break;
            case engine::AdEvent::Opening:
                m.HandleInterstitialOpened();
                break;
            case engine::AdEvent::Closed:
                m.HandleInterstitialClosed();
                break;
            case engine::AdEvent::LeftApplication:
                m.HandleInterstitialLeftApplication();
                break;
            default:
                break;
        }
    }));
    interstitial->load(CreateAdRequest());
}

// Unlike the interstitial, the same rewarded unit is loaded again each time, so the unit id
// travels with the load call instead of with its creation.
void AdsManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo) {
        rewardBasedVideo->load(CreateAdRequest(), reward_adUnitId);
    }
}

engine::AdRequest AdsManager::CreateAdRequest() const {
    // Test devices and the fixed targeting describe a test set-up, not the player:
    // a real request carries none of them.
    engine::AdRequestBuilder b;
    if (test) {
        b.add_test_device(kTestDeviceSimulator).add_test_device(kTestDeviceId).add_keyword("game");
        b.set_gender(engine::AdGender::Male).set_birthday(1985, 1, 1).tag_for_child_directed_treatment(false);
        b.add_extra("color_bg", "9B30FF");
    }
    return b.build();
}

void AdsManager::CaptionLanguage() {
    // The house panels caption themselves in the player's language.
    ads().local().set_language(engine().settings().get_int("language"));
}

// With alt_ads set, only the second network is tried, and nothing is shown if it isn't ready.
// Otherwise a loaded first-network interstitial wins and the second network is the fallback.
void AdsManager::ShowInterstitial() {
    CaptionLanguage();
    engine::Ads& a = ads();
    if (alt_ads) {
        if (a.second_network_ready()) {
            a.show_placement(ALT_ADS_inter_id);
        }
        return;
    }
    if (interstitial && interstitial->is_loaded()) {
        // No request is needed here: HandleInterstitialClosed asks for the next ad once this one
        // is closed.
        interstitial->show();
        return;
    }
    if (a.second_network_ready()) {
        a.show_placement(ALT_ADS_inter_id);
    }
    // Reached when the first network had nothing to show. The request prepares a later call; this
    // one does not wait for it.
    if (!interstitial || !interstitial->is_loaded()) {
        RequestInterstitial();
    }
}

void AdsManager::ShowRewardBasedVideo() {
    CaptionLanguage();
    engine::Ads& a = ads();
    // Only the second network uses this callback; the first reports rewards through the Rewarded
    // event. It captures a handle because the manager may be gone by the time the view ends.
    auto result = [self = handle().cast<AdsManager>()](engine::AdViewResult r) {
        if (AdsManager* m = self.get()) {
            m->ShowResult(r);
        }
    };
    if (alt_ads) {
        if (a.second_network_ready()) {
            a.show_placement(ALT_ADS_reward_id, result);
        }
        return;
    }
    // Returning after show keeps the second network from playing a second ad for the same request.
    if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
        rewardBasedVideo->show();
        return;
    }
    if (a.second_network_ready()) {
        a.show_placement(ALT_ADS_reward_id, result);
    }
    if (!rewardBasedVideo || !rewardBasedVideo->is_loaded()) {
        RequestRewardBasedVideo();
    }
}

// Any result other than Finished leaves reward_money as it was, so a reward still waiting to be
// collected is not lost.
void AdsManager::ShowResult(engine::AdViewResult result) {
    if (result == engine::AdViewResult::Finished) {
        reward_money = true;
    }
}

// Sets fixed values instead of restoring saved ones: time scale 1 and audio running, whatever they
// were before.
void AdsManager::InvokeCloseAds() {
    engine().set_time_scale(1);
    engine().service<engine::Audio>().set_paused(false);
}

void AdsManager::HandleAdLoaded() {
    engine::log("HandleAdLoaded event received");
}
void AdsManager::HandleAdFailedToLoad(const std::string& message) {
    engine::log("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsManager::HandleAdOpened() {
    engine::log("HandleAdOpened event received");
}
void AdsManager::HandleAdClosed() {
    engine::log("HandleAdClosed event received");
}
void AdsManager::HandleAdLeftApplication() {
    engine::log("HandleAdLeftApplication event received");
}
void AdsManager::HandleInterstitialLoaded() {
    engine::log("HandleInterstitialLoaded event received");
}
// A failed load is not retried from here, which avoids a loop of requests while offline. With
// alt_ads off, the next ShowInterstitial that finds nothing loaded asks again.
void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::log("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsManager::HandleInterstitialOpened() {
    engine::log("HandleInterstitialOpened event received");
}
void AdsManager::HandleInterstitialClosed() {
    engine::log("HandleInterstitialClosed event received");
    // Keeps an interstitial that is already loaded, so closing an ad does not throw away one that
    // is ready.
    if (!interstitial || !interstitial->is_loaded()) {
        RequestInterstitial();
    }
}
void AdsManager::HandleInterstitialLeftApplication() {
    engine::log("HandleInterstitialLeftApplication event received");
}

// The flag is a plain bool, not a count: two rewards earned before it is collected amount to one.
void AdsManager::HandleRewardBasedVideoRewarded() {
    reward_money = true;
}

void AdsManager::HandleRewardBasedVideoClosed() {
    if (!rewardBasedVideo || !rewardBasedVideo->is_loaded()) {
        RequestRewardBasedVideo();
    }
}
