/*
 * Grants spins, draws a weighted segment, turns the wheel to it and pays the gift once it has
 * settled. LoadPeriod() decides from the stored period start whether a free ticket is due; it runs
 * at start and again when the countdown calls OnNextDay(). Play() fixes the result and the whole
 * turn in advance, and OnUpdate() then moves the wheel through it and calls RewardGift() at the
 * end. A watched video adds a ticket and goes through the same Play(). One index links percents,
 * wheelGifts and the stopping angle, so their order must agree.
 */
#include "game/rewards/WheelSpinner.h"

#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CanvasTravelingObjectSpawner.h"
#include "game/economy/SaveSystem.h"
#include "game/economy/Storage.h"
#include "game/localization/Translation.h"
#include "game/rewards/MenuVideo.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/RewardKeys.h"
#include "game/rewards/StoredMoment.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/SoundManager.h"

#include <numeric>

namespace game {

namespace {

constexpr float WingContentAngle = 203.811f;
constexpr float TipBurstRadius = 150.0f;

void Report(std::string_view event) {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance()) analytics->ReportEvent(std::string(event));
}

void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (clip == nullptr) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOnShot(clip);
}

}  // namespace

// Walks the weights, taking each positive one off the roll until the rest fits. With weights 10,
// 0, 30 and roll 15, the first leaves 5, the second is skipped and 5 < 30 gives index 2. A roll at
// or above the sum falls through to 0.
int WheelSpinner::PickWeighted(const std::vector<int>& weights, int roll) {
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        if (roll < weights[i]) return static_cast<int>(i);
        roll -= weights[i];
    }
    return 0;
}

int WheelSpinner::PickWeighted(const std::vector<int>& weights) {
    int total = 0;
    // Negative weights are left out of the sum just as the walk skips them; otherwise the roll
    // range and the walk would disagree.
    for (const int weight : weights) total += weight > 0 ? weight : 0;
    return total > 0 ? PickWeighted(weights, engine::Rng::Range(0, total)) : 0;
}

void WheelSpinner::LoadPeriod() {
    ticket = SaveSystem::LoadInt(WheelSpinnerSaveKey::Ticket, 0);
    amountBought = SaveSystem::LoadInt(WheelSpinnerSaveKey::WatchInWheel, 0);
    const std::optional<engine::DateTime> start = StoredMoment::Load(WheelSpinnerSaveKey::TimeSpin);
    const engine::DateTime now = engine::DateTime::Now();
    if (!start) {
        // Set to 1, not added, so unused free spins do not pile up over several periods. newDay
        // stays set until Play() stores the start of the new period.
        ticket = 1;
        newDay = true;
    } else if (*start > now) {
        // The clock was set back past the period's start: the period starts again now, so the wait
        // is never longer than one period and no spin is given twice.
        StoredMoment::Save(WheelSpinnerSaveKey::TimeSpin, now);
    } else if (now - *start >= engine::TimeSpan::FromHours(PeriodHours)) {
        ticket = 1;
        newDay = true;
        amountBought = 0;
        SaveSystem::SaveInt(WheelSpinnerSaveKey::WatchInWheel, 0);
    }
    UpdateTicket();
    UpdateWatchButtonState();
}

void WheelSpinner::OnStart() {
    // Must come before LoadPeriod(), whose UpdateTicket() writes this string to the label.
    spinText = Translation::Get(SpinKey, SpinText);
    LoadPeriod();
    // Same order as wheelGifts, so an index drawn from percents also names the gift. Cleared
    // first, so a second start does not append the weights again.
    percents.clear();
    for (const WheelGift& gift : wheelGifts) percents.push_back(gift.percent);
    anglePerItem = wheelGifts.empty() ? 0.0f : 360.0f / static_cast<float>(wheelGifts.size());
    spinning = false;
    if (TimerCountdown* clock = countdown.Get()) clock->Start();
}

// The countdown's PeriodHours and this class's are both 2 and must stay equal: if the countdown
// ran shorter, LoadPeriod() would find the period still open and grant nothing.
void WheelSpinner::OnNextDay() { LoadPeriod(); }

void WheelSpinner::UpdateTicket() {
    if (engine::Text* label = ticketText.Get()) {
        label->text = spinText;
        engine::TweenOptions pulse;
        pulse.duration = 0.5f;
        engine::Tweens::PunchScale(label->node(), {0.2f, 0.2f, 0.2f}, pulse, {.vibrato = 1, .elasticity = 1});
    }
    // Saved on every refresh, so callers change ticket first and then call this.
    SaveSystem::SaveInt(WheelSpinnerSaveKey::Ticket, ticket);
    engine::Button* button = buttonSpin.Get();
    NotiReward* badge = noti.Get();
    if (ticket <= 0) {
        if (button) button->interactable = false;
        if (badge) badge->PullNoti(node());
    } else {
        if (badge) badge->PushNoti(node());
        if (button) button->interactable = true;
    }
}

// The video button is offered only when no ticket is left and fewer than MaxBought spins were
// bought. After two bought spins the badge gets 5 - 2 = 3.
void WheelSpinner::UpdateWatchButtonState() {
    engine::Node* button = watchButton.Get();
    if (ticket > 0) {
        if (button) button->SetActive(false);
        return;
    }
    if (button) button->SetActive(amountBought < MaxBought);
    if (NotiReward* badge = watchNoti.Get()) badge->PushNoti(MaxBought - amountBought);
}

float WheelSpinner::WheelAngle() const {
    const engine::Node* turned = wheel.Get();
    return turned ? turned->localEulerAngles().z : 0.0f;
}

void WheelSpinner::SetAngle(float degrees) {
    if (engine::Node* turned = wheel.Get()) turned->SetLocalEulerAngles({0, 0, degrees});
}

void WheelSpinner::Play() {
    if (spinning || ticket <= 0 || wheelGifts.empty()) return;
    spinning = true;
    // Spent and saved before the wheel moves, so leaving during the turn does not bring the ticket
    // back.
    ticket -= 1;
    UpdateTicket();
    randomTime = engine::Rng::Range(3, 5);
    itemNumber = PickWeighted(percents);
    spinTimer = 0;
    startAngle = WheelAngle();
    // Taking off startAngle makes the resting angle depend on the item alone. With 8 gifts (45
    // degrees each), item 3, 4 rounds and a start at 90, turn is 135 + 1440 - 90 = 1485; the wheel
    // ends at 1575, which is 135 after the full rounds.
    turn = anglePerItem * static_cast<float>(itemNumber) + 360.0f * static_cast<float>(randomTime) - startAngle;
    curve = animationCurves.empty()
                ? 0
                : static_cast<std::size_t>(engine::Rng::Range(0, static_cast<int>(animationCurves.size())));
    turning = true;
    // The period begins with its first spin, not when the ticket was granted. The moment is saved
    // before Start(), because the countdown reads it back from storage.
    if (newDay) {
        StoredMoment::Save(WheelSpinnerSaveKey::TimeSpin, engine::DateTime::Now());
        if (TimerCountdown* clock = countdown.Get()) clock->Start();
        newDay = false;
    }
    Report(AnalyticsEvent::Spin);
}

void WheelSpinner::OnUpdate() {
    if (!turning) return;
    if (spinTimer < SpinSeconds) {
        const float progress = spinTimer / SpinSeconds;
        // The curve maps the elapsed share of the spin to the share of the turn; without curves
        // the wheel moves at a steady speed.
        const float eased = animationCurves.empty() ? progress : animationCurves[curve].Evaluate(progress);
        SetAngle(turn * eased + startAngle);
        spinTimer += engine::Time::deltaTime();
        return;
    }
    turning = false;
    // The last eased frame had a progress below 1, so the exact end angle is set here before the
    // gift is paid.
    SetAngle(turn + startAngle);
    spinning = false;
    RewardGift(wheelGifts[static_cast<std::size_t>(itemNumber)]);
    // Play() does not refresh the video button, so after a free spin it appears only now, when the
    // wheel has settled.
    UpdateWatchButtonState();
}

void WheelSpinner::RewardGift(const WheelGift& gift) {
    Storage& wallet = Storage::Ensure();
    engine::Node* from = target.Get();
    switch (gift.typeGift) {
        case RewardType::Tip:
            if (from)
                if (auto* spawner = from->GetComponent<CanvasTravelingObjectSpawner>())
                    spawner->SpawnObjectsCircular(gift.value, TipBurstRadius, MoneyType::Coin);
            wallet.AddTip(gift.value);
            break;
        case RewardType::Diamond:
            wallet.AddFlyingDiamond(gift.value, from);
            PlaySound(audioDiamond);
            break;
        case RewardType::Coin:
            wallet.AddFlyingCoin(gift.value, from);
            PlaySound(audioCoin);
            break;
        // These types pay nothing; the spin simply ends.
        case RewardType::NoAds:
        case RewardType::Non:
            break;
    }
}

void WheelSpinner::WatchVideo() {
    engine::Handle<WheelSpinner> self = this;
    // The component may be gone when the video ends, hence the handle. A video not watched adds no
    // ticket and is not reported.
    MenuVideo::Watch(std::string(Placement), MenuVideo::NotReadyNotice(), [self](bool watched) {
        WheelSpinner* alive = self.Get();
        if (alive == nullptr || !watched) return;
        alive->CompleteVideo();
        Report(AnalyticsEvent::WatchToSpin);
    });
}

void WheelSpinner::CompleteVideo() {
    if (spinning) return;
    ticket += 1;
    // Takes the ticket just added, so a video leads straight into a spin and leaves the ticket
    // count as it was.
    Play();
    if (amountBought > MaxBought - 1) {
        if (engine::Node* button = watchButton.Get()) button->SetActive(false);
    } else {
        amountBought += 1;
        SaveSystem::SaveInt(WheelSpinnerSaveKey::WatchInWheel, amountBought);
    }
    // Play() returns before saving when there are no gifts; this call then stores the added
    // ticket.
    UpdateTicket();
    UpdateWatchButtonState();
}

void WheelSpinner::InitialWing() {
    engine::Node* templateNode = wing.Get();
    engine::Node* content = wingContent.Get();
    if (templateNode == nullptr || content == nullptr || amountWing <= 0) return;
    // Stops at the shorter of amountWing and the gift list, so a larger amountWing does not read
    // past the end.
    for (int32_t i = 0; i < amountWing && static_cast<std::size_t>(i) < wheelGifts.size(); ++i) {
        engine::Node& face = engine::Clone(*templateNode, content);
        face.SetActive(true);
        if (Wing* drawn = face.GetComponent<Wing>()) drawn->Init(wheelGifts[static_cast<std::size_t>(i)]);
        face.localPosition = {0, 0, 0};
        // The minus mirrors the wheel's stop at anglePerItem * i: with six of each, face 2 sits at
        // -120 and the wheel rests at 120. Spacing here comes from amountWing but the stop from
        // wheelGifts.size(), so the two counts must be equal.
        face.SetLocalEulerAngles({0, 0, -(360.0f / static_cast<float>(amountWing)) * static_cast<float>(i)});
    }
    content->SetLocalEulerAngles({0, 0, WingContentAngle});
}

engine::Component* Wing::CloneInto(engine::Node& target) const {
    // The handles copied here still name the template's parts until RemapReferences() swaps them
    // for the copy's own; without that, Init() would change the template. A new handle field has
    // to be added to both methods.
    Wing& copy = target.AddComponent<Wing>();
    copy.imageCoin = imageCoin;
    copy.imageTicket = imageTicket;
    copy.coinText = coinText;
    copy.diamond = diamond;
    copy.coinImage = coinImage;
    copy.tip = tip;
    return &copy;
}

void Wing::RemapReferences(const engine::CloneMap& map) {
    imageCoin = map.Map(imageCoin);
    imageTicket = map.Map(imageTicket);
    coinText = map.Map(coinText);
    diamond = map.Map(diamond);
    coinImage = map.Map(coinImage);
    tip = map.Map(tip);
}

void Wing::Init(const WheelSpinner::WheelGift& gift) {
    // All marks go off first, since the template may have any of them showing; at most one is put
    // back on below.
    for (const engine::Handle<engine::Node>& mark : {diamond, coinImage, tip})
        if (engine::Node* shown = mark.Get()) shown->SetActive(false);
    engine::Node* mark = nullptr;
    engine::Image* picture = nullptr;
    switch (gift.typeGift) {
        case RewardType::Tip:
            picture = imageTicket.Get();
            mark = tip.Get();
            break;
        case RewardType::Diamond:
            picture = imageCoin.Get();
            mark = diamond.Get();
            break;
        case RewardType::Coin:
            picture = imageCoin.Get();
            mark = coinImage.Get();
            break;
        case RewardType::NoAds:
        case RewardType::Non:
            break;
    }
    if (picture) picture->sprite = gift.sprite;
    if (mark) mark->SetActive(true);
    // A segment with neither mark nor picture keeps the template's text, while the colour is set
    // for every type.
    if (mark || picture)
        if (engine::Text* label = coinText.Get()) label->text = std::to_string(gift.value);
    if (engine::Text* label = coinText.Get()) label->color = gift.colorText;
}

}  // namespace game
