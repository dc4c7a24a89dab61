/*
 * Turns play time into growing reward amounts and pays them out, raised by a bonus percentage,
 * after a watched video. OnUpdate reads the shared Timer each frame and refreshes the texts; when
 * a new minute is reached, OnMinuteUpdate recomputes the packs and UpdateUi redraws them.
 * WatchVideo leads to Claim, which pays, resets the clock and draws the next bonus.
 * TimeRewardDisplay reads the same clock for the badges and holds the minute limits.
 */
#include "game/rewards/TimeReward.h"

#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/Storage.h"
#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "game/rewards/MenuVideo.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/RewardKeys.h"
#include "game/rewards/Timer.h"
#include "game/services/AnalyticsMgr.h"

#include <cmath>

namespace game {

namespace {

// Without a Timer the play time counts as zero.
engine::TimeSpan PlayTime() {
    Timer* clock = Timer::Instance();
    return clock ? clock->GetTimeOnline() : engine::TimeSpan();
}

// An empty handle is skipped; BuildTimedRewardPanel, for one, leaves `claim` unset.
void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* own = button.Get()) own->node().SetActive(shown);
}

}  // namespace

void TimeRewardDisplay::OnStart() { Refresh(); }

void TimeRewardDisplay::OnUpdate() {
    // An interval of 0 or less turns the periodic refresh off, and testing it first keeps the
    // modulo from dividing by zero.
    if (interval > 0 && engine::Time::frameCount() % static_cast<uint64_t>(interval) == 0) Refresh();
}

void TimeRewardDisplay::Refresh() {
    const bool ready = PlayTime().totalMinutes() > minMinute;
    for (const engine::Handle<NotiReward>& handle : {noti, myNoti}) {
        NotiReward* badge = handle.Get();
        if (badge == nullptr) continue;
        if (ready)
            badge->PushNoti(node());
        else
            badge->PullNoti(node());
    }
}

// Below the cap only whole periods count: 5 per 10 minutes gives trunc(2.7) * 5 = 10 after 27
// minutes. From the cap on the amount is fixed, and the product is divided last: a cap of 60 gives
// 30, a cap of 25 gives 12.
int32_t TimeReward::AmountAt(const RewardPack& pack, double minutes, int32_t maxMinute) {
    if (pack.perMinute <= 0) return 0;
    if (minutes < maxMinute) return pack.amount * static_cast<int32_t>(std::trunc(minutes / pack.perMinute));
    return maxMinute * pack.amount / pack.perMinute;
}

// Without a display both limits are 0, so AmountAt takes its capped branch and yields 0.
int32_t TimeReward::MinMinute() const { return display ? display->minMinute : 0; }
int32_t TimeReward::MaxMinute() const { return display ? display->maxMinute : 0; }

void TimeReward::LoadTexts() {
    text = Translation::Get(PlayedMoreKey, PlayedMoreText);
    claimString = Translation::Get(ClaimKey, ClaimText);
    leftText = Translation::Get(LeftKey, LeftText);
}

void TimeReward::OnEnable() {
    Translation::LanguageChanged().Add(this, [this] {
        LoadTexts();
        UpdateUi();
    });
    LoadTexts();
    // A stored bonus is used again, so closing and reopening the panel does not draw a new one. It
    // must be known before OnMinuteUpdate, which writes it into the bonus line.
    if (engine::Prefs::HasKey(TimeRewardPrefKey::PercentBonus))
        percentBonus = engine::Prefs::GetInt(TimeRewardPrefKey::PercentBonus);
    else
        MakeRandomPercent();
    timer = PlayTime();
    OnMinuteUpdate();
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(AnalyticsEvent::OpenTimeRewardPopup));
}

// The listener captured a plain `this`, so it must not outlive the component.
void TimeReward::OnDisable() { Translation::LanguageChanged().Remove(this); }

// Picks 200 or 150 with roughly equal chances and stores the result at once.
void TimeReward::MakeRandomPercent() {
    percentBonus = engine::Rng::Range(0, 100) <= 50 ? 200 : 150;
    engine::Prefs::SetInt(TimeRewardPrefKey::PercentBonus, percentBonus);
}

void TimeReward::OnMinuteUpdate() {
    shownMinute = timer.ticks() / engine::TimeSpan::TicksPerMinute;
    for (RewardPack& pack : packs) pack.value = AmountAt(pack, Minutes(), MaxMinute());
    UpdateUi();
}

void TimeReward::UpdateUi() {
    for (const RewardPack& pack : packs)
        if (engine::Text* label = pack.text.Get()) label->text = "x" + std::to_string(pack.value);
    const bool claimable = Minutes() >= MinMinute();
    SetShown(watch, claimable);
    // Every redraw hides this button again; only WaitToNoThanks shows it.
    SetShown(claim, false);
    if (engine::Text* left = claimLeft.Get()) left->node().SetActive(!claimable);
    if (engine::Text* bonus = bonusText.Get()) bonus->text = claimString + " " + std::to_string(percentBonus) + "%";
}

void TimeReward::OnUpdate() {
    timer = PlayTime();
    if (Minutes() < MinMinute())
        if (engine::Text* left = claimLeft.Get())
            left->text =
                TranslationTime::GetTimeFormat(engine::TimeSpan::FromMinutes(MinMinute()) - timer) + " " + leftText;
    if (engine::Text* shown = textTime.Get()) {
        if (Minutes() <= MaxMinute()) {
            shown->text = TranslationTime::GetTimeFormat(timer);
        } else {
            std::string capped = text;
            // A translation without the six-character mark is shown unchanged.
            if (const std::size_t at = capped.find("*time*"); at != std::string::npos)
                capped.replace(at, 6, std::to_string(MaxMinute()));
            shown->text = capped;
        }
    }
    // Second 0 lasts for many frames; `updated` limits the recount to the first of them.
    if (timer.seconds() == 0) {
        if (!updated) {
            updated = true;
            OnMinuteUpdate();
        }
    } else {
        updated = false;
    }
    // A wall clock that jumps (a long pause, the clock moved on) can step past second 0 of a
    // minute; the amounts follow the whole minutes reached all the same.
    if (timer.ticks() / engine::TimeSpan::TicksPerMinute != shownMinute) OnMinuteUpdate();
}

void TimeReward::WatchVideo() {
    // The panel may be gone when the video ends, hence the handle.
    engine::Handle<TimeReward> self = this;
    MenuVideo::Watch(eventLog, MenuVideo::NotReadyNotice(), [self](bool watched) {
        TimeReward* alive = self.Get();
        if (alive == nullptr || !watched) return;
        // The bonus is passed by value, so the new draw inside Claim cannot change what is being
        // paid.
        alive->Claim(alive->percentBonus);
        alive->onSuccess.Invoke();
        if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
            analytics->ReportEvent(std::string(AnalyticsEvent::ClaimTimeReward));
    });
}

void TimeReward::Claim(int percent) {
    const double factor = percent / 100.0;
    Storage& wallet = Storage::Ensure();
    // The amounts are taken from the play time now, so a claim late in a minute pays what the
    // clock has reached.
    timer = PlayTime();
    for (RewardPack& pack : packs) {
        pack.value = AmountAt(pack, Minutes(), MaxMinute());
        engine::Node* from = pack.text && pack.text->node().parent() ? pack.text->node().parent() : nullptr;
        // Fractions are dropped: 150 percent of 5 is 7.5 and pays 7.
        const int paid = static_cast<int>(factor * pack.value);
        switch (pack.type) {
            case RewardType::Coin:
                wallet.AddFlyingCoin(paid, from);
                break;
            case RewardType::Diamond:
                wallet.AddFlyingDiamond(paid, from);
                break;
            case RewardType::Tip:
                wallet.AddTip(paid);  // the hint icons fly only in a level
                break;
            case RewardType::NoAds:
            case RewardType::Non:
                break;
        }
    }
    // Resetting after the payout keeps the same minutes from being paid twice. The clock is then
    // read again so that the labels show the restarted amounts.
    if (Timer* clock = Timer::Instance()) clock->ResetTime();
    MakeRandomPercent();
    timer = PlayTime();
    OnMinuteUpdate();
}

void TimeReward::WaitToNoThanks(bool active) {
    // Stopping a pending wait first means a late timer cannot show the button after it was hidden.
    if (noThanks.isRunning()) StopRoutine(noThanks);
    if (!active) {
        SetShown(claim, false);
        return;
    }
    // The panel is passed as an argument because a coroutine keeps copies of its parameters, while
    // captures would vanish with the temporary lambda at the first suspension.
    noThanks = StartRoutine([](TimeReward* self) -> engine::Routine {
        co_await engine::Seconds{NoThanksSeconds};
        SetShown(self->claim, true);
    }(this));
}

}  // namespace game
