/*
 * Carries the player from the end of a level to the menu scene. OpenReward counts the opening,
 * rolls the bonus multiplier and fills the labels; the player then leaves through Claim or
 * ClaimBonus, and the shared leaving flag keeps the reward from being paid twice. Both ways of
 * paying start WaitToLoadScene, which waits for the lucky box and the share panel, while
 * BackToMainMenu serves a level with no coins. Both routines end in FadeToMenu, which loads the
 * menu and may add an interstitial.
 */
#include "game/rewards/RewardPanel.h"

#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/building/House.h"
#include "game/building/HouseGenerator.h"
#include "game/economy/Storage.h"
#include "game/levels/LevelManager.h"
#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/LuckyBox.h"
#include "game/rewards/RandomPercent.h"
#include "game/rewards/Rate.h"
#include "game/rewards/RewardKeys.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/RemoteSettings.h"
#include "game/services/ReportEvent.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

constexpr std::string_view Rewarded = "rewarded";
constexpr std::string_view Interstitial = "interstitial";
// Appended to the world's tile to form the translation key of its description.
constexpr std::string_view DescriptionSuffix = " description";
/// A world with this identifier never gets an end-of-level interstitial.
constexpr std::string_view NoAdsPath = "0";

void SetShown(const engine::Handle<engine::Node>& target, bool shown) {
    if (engine::Node* n = target.Get()) n->SetActive(shown);
}

void Video(VideoRewardType step, std::string_view adType, std::string_view placement, std::string_view result) {
    ReportEvent::ReportVideoWatch(step, std::string(adType), std::string(placement), std::string(result));
}

// Gives an empty text without a level manager or a world. OpenReward takes an empty text as a
// reason to ask again at the end of the frame.
std::string Description() {
    const LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || !levels->hasWorld()) return {};
    return Translation::Get(levels->world.tile + std::string(DescriptionSuffix), std::string_view{});
}

}  // namespace

void RewardPanel::OpenReward(bool animated) {
    // Counted before DelayedOpen asks Rate, which reads the same key: the first opening stores 1,
    // the fifth stores 5 and lets the request through.
    engine::Prefs::SetInt(RewardPanelPrefKey::RatioRate, engine::Prefs::GetInt(RewardPanelPrefKey::RatioRate, 0) + 1);
    node().SetActive(true);
    if (animated) {
        node().localScale = engine::Vec3(0.0f);
        engine::Tweens::Scale(node(), engine::Vec3(1.0f), {.duration = OpenSeconds});
    }
    SetShown(record, true);
    SetShown(buttonContinue, false);
    StartRoutine(DelayedOpen());

    const House* house = engine::SceneManager::FindAny<House>();
    const int reward = house != nullptr ? house->coin : 0;
    if (!skipLevel && reward != 0) {
        houseCoin = reward;
        if (engine::Text* t = coin.Get()) t->text = fmt::format("X{0}", houseCoin);
        // GetValue returns an index from 0, so weight i stands for the multiplier firstMultiplier
        // + i; were firstMultiplier 2, index 1 would give X3.
        bonus = RandomPercent::GetValue(multiplierWeights) + firstMultiplier;
        if (engine::Text* t = t_bonus.Get()) t->text = fmt::format("X{0}", bonus);
        if (engine::Text* t = textBox.Get()) t->text = fmt::format("X{0}", amountLuckyBox);
    } else {
        if (engine::Text* t = coin.Get()) {
            if (engine::Node* row = t->node().parent()) row->SetActive(false);
            t->text.clear();
        }
        SetShown(buttonBonus, false);
        // Claim reads 0 as nothing to pay and takes BackToMainMenu. A missing house ends up here
        // too, since its reward counts as 0.
        houseCoin = 0;
        if (engine::Node* button = buttonContinue.Get()) {
            engine::RectTransform& rect = engine::RectTransform::Of(*button);
            const engine::Vec2 from = rect.anchoredPosition();
            // With the bonus button hidden, Continue slides to x = 0 and keeps its height.
            engine::Tweens::To<engine::Vec2>(
                [&rect] { return rect.anchoredPosition(); },
                [&rect](const engine::Vec2& p) { rect.SetAnchoredPosition(p); }, engine::Vec2{0.0f, from.y},
                {.duration = CentreSeconds, .target = engine::Handle<engine::Object>(button)});
        }
    }

    if (engine::Text* info = infoHouse.Get()) {
        info->text = Description();
        const LevelManager* levels = LevelManager::Instance();
        if (info->text.empty() && levels != nullptr && levels->hasWorld()) StartRoutine(ShowDescriptionLater());
    }
}

// Has to come before OpenReward, which reads the flag while it fills the panel.
void RewardPanel::SkipLevel() { skipLevel = true; }

engine::Routine RewardPanel::DelayedOpen() {
    co_await engine::Seconds{ContinueDelaySeconds};
    SetShown(buttonContinue, true);
    if (Rate* request = rate.Get()) request->ShowRate();
}

engine::Routine RewardPanel::ShowDescriptionLater() {
    // The phrase tables may still be loading when the panel opens: ask once more.
    co_await engine::EndOfFrame{};
    if (engine::Text* info = infoHouse.Get()) info->text = Description();
}

void RewardPanel::HideButtons() {
    SetShown(buttonContinue, false);
    SetShown(buttonBonus, false);
}

void RewardPanel::Continue() { Claim(buttonContinue.Get()); }

void RewardPanel::Claim(engine::Node* target) {
    if (leaving) return;
    // Set before anything is started, so a second tap or a video that ends late finds it and does
    // not pay again.
    leaving = true;
    if (houseCoin == 0) {
        StartRoutine(BackToMainMenu());
        return;
    }
    HideButtons();
    const HouseGenerator* generator = HouseGenerator::Instance();
    // This is the first gate only: FadeToMenu still asks about removed ads and the remote pattern.
    const bool adsAllowed = generator != nullptr && generator->path != NoAdsPath && canShowAd;
    // The routine waits LeaveDelaySeconds before it looks at the lucky box, which leaves time for
    // the AddBox below.
    StartRoutine(WaitToLoadScene(adsAllowed));
    Storage::Ensure().AddFlyingCoin(houseCoin, target);
    if (LuckyBox* boxes = luckyBox.Get()) boxes->AddBox(amountLuckyBox, box.Get());
}

// The leaving flag is tested here but set only after a watched video, so an unready or canceled
// one leaves the panel open for another try or for Continue.
void RewardPanel::ClaimBonus(engine::Node* target) {
    if (leaving) return;
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        Video(VideoRewardType::video_ads_available, Rewarded, ClaimCoinPlacement, "not_available");
        return;
    }
    Video(VideoRewardType::video_ads_available, Rewarded, ClaimCoinPlacement, "success");
    Video(VideoRewardType::video_ads_started, Rewarded, ClaimCoinPlacement, "start");
    // Handles, because the panel or the tapped node may be gone when the loading delay or the
    // video ends.
    const engine::Handle<RewardPanel> self(this);
    const engine::Handle<engine::Node> from(target);
    auto show = [self, from] {
        AdManager* service = AdManager::Instance();
        if (!self || service == nullptr) return;
        service->ShowRewardedVideoAd([self, from](bool watched) {
            // The flag is tested again, since Continue may have paid the coins while the video was
            // loading.
            if (watched && self && !self->leaving) {
                self->leaving = true;
                // DelayedOpen may still be waiting and would show Continue again after
                // HideButtons. WaitToLoadScene has to start after this call, or it would be
                // stopped as well.
                self->StopAllRoutines();
                self->HideButtons();
                // The bonus multiplies the base reward and is not paid on top of it: 50 coins with
                // bonus 3 give 150 in all.
                Storage::Ensure().AddFlyingCoin(self->houseCoin * self->bonus, from.Get());
                // False, so a player who has just watched a rewarded video gets no interstitial on
                // the way out.
                self->StartRoutine(self->WaitToLoadScene(false));
                if (LuckyBox* boxes = self->luckyBox.Get()) boxes->AddBox(self->amountLuckyBox, self->box.Get());
                if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
                    analytics->ReportEvent(std::string(AnalyticsEvent::ClaimX2EndLevel));
            }
            if (AniNoti* notice = AniNoti::Instance()) notice->HideLoadingPanel();
            Video(VideoRewardType::video_ads_watch, Rewarded, ClaimCoinPlacement, watched ? "watched" : "canceled");
        });
    };
    if (AniNoti* notice = AniNoti::Instance())
        notice->ShowLoadingPanel(VideoLoadingSeconds, show);
    else
        show();
}

void RewardPanel::ClearPanel() {
    // Destruction waits for the end of the frame, so the child count does not shrink during the
    // loop and no child is skipped.
    for (std::size_t i = 0; i < node().childCount(); ++i) {
        engine::Node& child = node().GetChild(i);
        child.SetActive(false);  // gone from view now, destroyed at the end of the frame
        child.Destroy();
    }
    // The panel's own node stays active and loses only its image; the routine that called this
    // belongs to the panel and still has steps to run.
    if (auto* image = node().GetComponent<engine::Image>()) image->SetEnabled(false);
}

engine::Routine RewardPanel::WaitToLoadScene(bool canShowAds) {
    co_await engine::Seconds{LeaveDelaySeconds};
    co_await engine::Until{[this] {
        const LuckyBox* boxes = luckyBox.Get();
        return boxes == nullptr || boxes->Rewarded();
    }};
    // Read before ClearPanel and the wait below, as the lucky box may be among the children
    // destroyed. A video watched there cancels the interstitial.
    const bool watchedLuckyVideo = luckyBox.Get() != nullptr && luckyBox->isWatched;
    ClearPanel();
    // The first pass finds 0 and only sets the key, so the share panel is offered from the second
    // pass on.
    if (engine::Prefs::GetInt(RewardPanelPrefKey::FirstTimeShare, 0) != 0) SetShown(capturePanel, true);
    engine::Prefs::SetInt(RewardPanelPrefKey::FirstTimeShare, 1);
    // Closing the share panel lets the routine go on; if none is set, it passes at once.
    co_await engine::Until{[this] { return !capturePanel || !capturePanel->activeSelf(); }};
    // Has to come before FadeToMenu, whose fade is itself a tween: if it were killed, its
    // completion callback would not load the menu.
    engine::Tweens::KillAll();
    FadeToMenu(canShowAds && !watchedLuckyVideo);
}

// Skips the lucky box and the share offer and leaves the share key untouched, but still waits for
// a share panel that is already open.
engine::Routine RewardPanel::BackToMainMenu() {
    SetShown(buttonContinue, false);
    ClearPanel();
    co_await engine::Until{[this] { return !capturePanel || !capturePanel->activeSelf(); }};
    engine::Tweens::KillAll();
    FadeToMenu(false);
}

void RewardPanel::FadeToMenu(bool withInterstitial) {
    // Captures the flag and not the panel, because it may run only when the fade is over.
    auto leave = [withInterstitial] {
        if (LevelManager* levels = LevelManager::Instance()) levels->LoadAsyncToScene(std::string(MenuScene));
        // CanShowInterstitial stands last because it moves the pattern on: an exit without ads, or
        // a player who removed them, uses up no position.
        if (withInterstitial && !AdManager::IsRemoveAds() && CanShowInterstitial()) ShowEndOfLevelInterstitial();
    };
    // Both ways out fade the music with the screen; running animations are already stopped, so the
    // fade is not cut short.
    if (SoundManager* sound = SoundManager::Instance()) sound->FadeOut(TransitionSeconds);
    engine::ScreenTransition* cover = transition.Get();
    // Without a cover the menu loads at once, while the music still fades.
    if (cover == nullptr) {
        leave();
        return;
    }
    cover->node().SetActive(true);
    cover->SetFactor(0.0f);
    const engine::Handle<engine::ScreenTransition> fading(cover);
    engine::Tweens::Float(
        [fading] { return fading ? fading->factor() : 1.0f; },
        [fading](float f) {
            if (fading) fading->SetFactor(f);
        },
        1.0f, {.duration = TransitionSeconds, .target = engine::Handle<engine::Object>(cover), .onComplete = leave});
}

void RewardPanel::ShowEndOfLevelInterstitial() {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) return;
    bool canShow = false;
    if (!ads->IsInterstitialReady(canShow)) {
        // The unready case is recorded only when the service has set canShow; otherwise the method
        // ends without a record.
        if (canShow) Video(VideoRewardType::video_ads_available, Interstitial, FinishLevelPlacement, "not_available");
        return;
    }
    Video(VideoRewardType::video_ads_available, Interstitial, FinishLevelPlacement, "success");
    Video(VideoRewardType::video_ads_started, Interstitial, FinishLevelPlacement, "start");
    if (AniNoti* notice = AniNoti::Instance()) notice->ShowLoadingPanel(InterstitialLoadingSeconds, {});
    // The level is unloading: the wait lives outside its scene.
    engine::Tweens::DelayedCall(InterstitialLoadingSeconds, [] {
        // Looked up again, since the delay has passed since the readiness check.
        AdManager* service = AdManager::Instance();
        if (service == nullptr) return;
        service->ShowInterstitialAd(InterstitialType::LevelFinish, {}, {}, [] {
            Video(VideoRewardType::video_ads_watch, Interstitial, FinishLevelPlacement, "watched");
            if (AniNoti* notice = AniNoti::Instance()) notice->HideLoadingPanel();
        });
    });
}

// Reads one digit a call and steps on. With the pattern "101" from position 0, three calls give
// true, false and true and leave position 3, which is past the end, so the fourth starts again at
// 0.
bool RewardPanel::CanShowInterstitial() {
    const std::string pattern = RemoteSettings::GetString(RemoteKey::InterstitialEndLevel);
    // An empty pattern has no digit to read: no interstitial, and the position stays.
    if (pattern.empty()) return false;
    int i = engine::Prefs::GetInt(RewardPanelPrefKey::RatioInterstitialEndLevel, 0);
    // Also catches a stored position left beyond the end when the remote pattern has become
    // shorter.
    if (i < 0 || i > static_cast<int>(pattern.size()) - 1) {
        engine::Prefs::SetInt(RewardPanelPrefKey::RatioInterstitialEndLevel, 0);
        i = 0;
    }
    const char d = pattern[static_cast<std::size_t>(i)];
    // Stored even when the digit refuses the ad; otherwise the pattern would stay at its first 0.
    engine::Prefs::SetInt(RewardPanelPrefKey::RatioInterstitialEndLevel, i + 1);
    return d == '1';
}

}  // namespace game
