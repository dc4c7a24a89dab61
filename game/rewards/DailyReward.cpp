/*
 * Runs the daily calendar from two saved values, the index of the next prize and the moment of the
 * last claim. OnStart reads both, works out canReward once, and then lays out the cells and
 * buttons. Both claim buttons end in Pay, the plain one directly and the double one after a
 * watched video; Pay grants the prize, saves the next index and the time, and clears canReward.
 * Refresh and OnUpdate draw from that flag.
 */
#include "game/rewards/DailyReward.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/SaveSystem.h"
#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/Daily.h"
#include "game/rewards/MenuVideo.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/RewardKeys.h"
#include "game/rewards/StoredMoment.h"
#include "game/services/AnalyticsMgr.h"

#include <algorithm>

namespace game {

namespace {

void Report(std::string_view event) {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance()) analytics->ReportEvent(std::string(event));
}

engine::TimeSpan UntilTomorrow() {
    const engine::DateTime now = engine::DateTime::Now();
    return now.date().AddDays(1) - now;
}

}  // namespace

bool DailyReward::IsClaimOpen(const std::optional<engine::DateTime>& lastClaim, const engine::DateTime& now) {
    // With no claim on record the calendar is open. Otherwise the day of the year decides within
    // one year: day 40 against 41 is open, 40 against 40 is closed. From day 365 to day 1 of the
    // next year, the year comparison opens it.
    if (!lastClaim) return true;
    return lastClaim->year() < now.year() || lastClaim->dayOfYear() < now.dayOfYear();
}

void DailyReward::LoadTexts() {
    rewardStatus = Translation::Get(ClaimRewardKey, ClaimRewardText);
    s_nextReward = Translation::Get(NextRewardKey, NextRewardText);
}

void DailyReward::OnEnable() {
    Translation::LanguageChanged().Add(this, [this] { LoadTexts(); });
    // Texts may have gone stale while the panel was disabled. Before the first start there is
    // nothing to renew, as OnStart loads them itself.
    if (started) LoadTexts();
}

void DailyReward::OnDisable() { Translation::LanguageChanged().Remove(this); }

void DailyReward::OnStart() {
    started = true;
    LoadTexts();
    const int32_t stored = SaveSystem::LoadInt(DailyRewardSaveKey::Day, 0);
    // An index of 6 or more starts again at the second day; one no cell has (a damaged file) too.
    const int32_t cells = static_cast<int32_t>(std::min(data.size(), dailyReward.size()));
    day = stored < 6 ? stored : 1;
    // With seven cells, a stored 5 stays 5, while 6 and -2 both become 1; with a single cell or
    // none the result is 0. The day is therefore never negative when LayOut and Pay cast it to an
    // unsigned index.
    if (day < 0 || day >= cells) day = cells > 1 ? 1 : 0;
    dateTime = engine::DateTime::Now();
    const std::optional<engine::DateTime> last = StoredMoment::Load(DailyRewardSaveKey::Time);
    oldDate = last.value_or(engine::DateTime());
    canReward = IsClaimOpen(last, dateTime);
    if (canReward) {
        // The buttons get their listeners only when the claim is open at start; otherwise the
        // plain button is disabled here and Refresh hides both.
        if (engine::Button* button = claim.Get()) button->onClick.AddListener([this] { Reward(false); });
        if (engine::Button* button = doubleClaim.Get()) button->onClick.AddListener([this] { Reward(true); });
    } else if (engine::Button* button = claim.Get()) {
        button->interactable = false;
    }
    LayOut();
    Refresh();
}

void DailyReward::LayOut() {
    for (std::size_t i = 0; i < dailyReward.size() && i < data.size(); ++i) {
        Daily* cell = dailyReward[i].Get();
        if (cell == nullptr) continue;
        const auto index = static_cast<std::size_t>(day);
        // With day 2 and an open claim, cells 0 and 1 show as claimed, cell 2 as claimable and the
        // rest as not yet. With the claim closed, cell 2 also shows as not yet, because it is the
        // next day's prize.
        const RewardStatus status = i < index                 ? RewardStatus::Rewarded
                                    : i == index && canReward ? RewardStatus::CanReward
                                                              : RewardStatus::NonReward;
        cell->Init(status, data[i].value, data[i].type, {});
    }
}

// Reads only canReward, so it has to run after that flag is settled, as it does in OnStart and
// Pay.
void DailyReward::Refresh() {
    if (DailyButton* button = dailyButton.Get()) button->SetStatus(canReward);
    if (engine::Button* button = claim.Get()) button->node().SetActive(canReward);
    if (engine::Button* button = doubleClaim.Get()) button->node().SetActive(canReward);
    if (NotiReward* badge = noti.Get()) {
        if (canReward)
            badge->PushNoti(node());
        else
            badge->PullNoti(node());
    }
}

void DailyReward::OnUpdate() {
    engine::Text* label = time.Get();
    if (label == nullptr) return;
    // The countdown is worked out only while the label is visible; a hidden label gets the plain
    // claim text.
    if (canReward || !label->node().activeInHierarchy())
        label->text = rewardStatus;
    else
        label->text = s_nextReward + ": " + TranslationTime::GetTimeFormat(UntilTomorrow());
}

void DailyReward::Reward(bool isDouble) {
    if (isDouble) {
        ShowVideo();
        return;
    }
    Pay(1, AnalyticsEvent::ClaimDailyReward);
}

void DailyReward::Pay(int multiplier, std::string_view event) {
    // A claim already made today (a second tap in the same frame, a video ending after the plain
    // claim) pays nothing.
    if (!canReward) return;
    const auto index = static_cast<std::size_t>(day);
    // Leaves before anything is paid or saved, so an index without a cell or a prize does not use
    // up the claim.
    if (index >= data.size() || index >= dailyReward.size()) return;
    engine::Node* from = doubleReward ? &doubleReward->node() : nullptr;
    if (Daily* cell = dailyReward[index].Get()) {
        cell->Reward(data[index].type, data[index].value * multiplier, from);
        cell->Lock();
    }
    if (engine::Button* button = claim.Get()) button->interactable = false;
    // The index moves on with a claim and not with the calendar, so a player who skips some days
    // continues at the next unclaimed prize.
    day = day + 1 >= CycleDays ? 0 : day + 1;
    SaveSystem::SaveInt(DailyRewardSaveKey::Day, day);
    StoredMoment::Save(DailyRewardSaveKey::Time, engine::DateTime::Now());
    // Cleared before Refresh, which then hides the claim buttons and pulls the badges; from here
    // on the check at the top of Pay turns away further claims.
    canReward = false;
    Refresh();
    Report(event);
}

void DailyReward::ShowVideo() {
    // The panel may be gone by the time the video ends, so the callback holds a handle and checks
    // it. A video that was not watched pays nothing and leaves the claim open.
    engine::Handle<DailyReward> self = this;
    MenuVideo::Watch(std::string(Placement), std::string(AniNoti::CheckInternetText), [self](bool watched) {
        if (DailyReward* alive = self.Get(); alive != nullptr && watched) alive->RewardX2();
    });
}

void DailyReward::RewardX2() { Pay(2, AnalyticsEvent::ClaimX2DailyReward); }

void DailyPopup::OnEnable() { Report(AnalyticsEvent::OpenDailyRewardPopup); }

}  // namespace game
