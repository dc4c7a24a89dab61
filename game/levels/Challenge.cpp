/*
 * Runs the clock of a challenge level from count-in to expiry. Init makes a stopped Countdown and
 * has to run before the count-in ends, because CountIn looks the clock up at zero and plays it
 * there. From then on RefreshTimeLeft writes the remaining time to the label, until OnTimeOut
 * passes the clock's end on to the level. AddTime leads to Call, at once for a stored item or
 * after a watched video. The flag isStart ties these together: the refresh loop sets it and runs
 * on it, OnTimeOut clears it, and Call reads it to see whether a new loop is needed.
 */
#include "game/levels/Challenge.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/core/MyEvent.h"
#include "game/economy/Storage.h"
#include "game/levels/Countdown.h"
#include "game/levels/UIManager.h"
#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/services/AdManager.h"
#include "game/services/ReportEvent.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr std::string_view CreateLine = "Create Challenge";
constexpr std::string_view DoneLine = "DONE{0}";
constexpr std::string_view TimeLeftText = "Time Left: {0}";
constexpr int CountInFrom = 3;
constexpr float CountInStepSeconds = 1.0f;
constexpr float CountInFadeSeconds = 0.5f;
constexpr float CountInStartScale = 10.0f;
constexpr float RefreshSeconds = 0.2f;

// Accepts null, so CountIn can pass the group of a label that does not exist.
void SetShown(engine::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

}  // namespace

Challenge& Challenge::Create() {
    Challenge& challenge = engine::Node::Create(std::string(NodeName)).AddComponent<Challenge>();
    engine::Log::Info(CreateLine);
    return challenge;
}

void Challenge::OnCreate() {
    if (const UIManager* ui = engine::SceneManager::FindAny<UIManager>()) {
        text = ui->startedChallengeText;
        countdownText = ui->countdownText;
        if (engine::Node* button = ui->watchAddTime.Get())
            if (auto* press = button->GetComponent<engine::Button>()) {
                // The button belongs to the level interface, so the listener holds a handle: a
                // press after this component is gone finds null and does nothing.
                const engine::Handle<Challenge> self(this);
                press->onClick.AddBoundListener([self] {
                    if (Challenge* challenge = self.Get()) challenge->AddTime();
                });
            }
    }
    MyEvent::OnCompleteAllPart.Add(this, &Challenge::HideTimeLeft);
}

void Challenge::OnDisable() { MyEvent::OnCompleteAllPart.Remove(this, &Challenge::HideTimeLeft); }

void Challenge::Init(engine::TimeSpan countdownSpan) {
    // The last false keeps the clock's node alive after expiry; Call could not extend a clock that
    // had destroyed itself.
    Countdown& clock = Countdown::Create(countdownSpan, false, false);
    clock.OnComplete.Add(this, &Challenge::OnTimeOut);
    countdown = &clock;
}

void Challenge::OnStart() { StartRoutine(CountIn()); }

// Shows 3, 2, 1 and 0 for one second each, so the clock starts about four seconds after OnStart.
// Without a label the waits still run and the level starts at the same moment.
engine::Routine Challenge::CountIn() {
    engine::Text* label = text.Get();
    engine::Node* group = label ? label->node().parent() : nullptr;
    SetShown(group, true);
    for (int n = CountInFrom; n >= 0; --n) {
        if (label) {
            label->text = std::to_string(n);
            engine::Color clear = label->color;
            clear.a = 0;
            label->color = clear;
            engine::Color opaque = clear;
            opaque.a = 1;
            const engine::Handle<engine::Object> fading(static_cast<engine::Object*>(label));
            engine::Tweens::To<engine::Color>(
                [label] { return label->color; }, [label](const engine::Color& c) { label->color = c; }, opaque,
                {.duration = CountInFadeSeconds, .ease = engine::Ease::Linear, .target = fading});
            // Each number shrinks from ten times its size while it fades in. Both take 0.5 of the
            // 1.0 second step, so a number stands still before the next replaces it.
            label->node().localScale = engine::Vec3(CountInStartScale);
            engine::Tweens::Scale(label->node(), engine::Vec3(1.0f),
                                  {.duration = CountInFadeSeconds, .ease = engine::Ease::Linear});
        }
        co_await engine::Seconds{CountInStepSeconds};
        if (n == 0) {
            SetShown(group, false);
            if (Countdown* clock = countdown.Get()) clock->Play();
            StartRoutine(RefreshTimeLeft());
            if (engine::Text* timeLeft = countdownText.Get()) SetShown(&timeLeft->node(), true);
        }
    }
}

// Looks both handles up again on every pass, since the clock or the label may go during a wait. A
// cleared isStart is noticed at the next check, up to 0.2 seconds later.
engine::Routine Challenge::RefreshTimeLeft() {
    isStart = true;
    while (isStart) {
        const Countdown* clock = countdown.Get();
        engine::Text* timeLeft = countdownText.Get();
        if (clock && timeLeft) timeLeft->text = fmt::format(TimeLeftText, engine::FormatClock(clock->GetTimeLeft()));
        co_await engine::Seconds{RefreshSeconds};
    }
}

void Challenge::HideTimeLeft() {
    if (engine::Text* timeLeft = countdownText.Get()) SetShown(&timeLeft->node(), false);
}

// Called from inside the clock's own OnUpdate, which pauses the clock only after its listeners
// have returned.
void Challenge::OnTimeOut() {
    if (UIManager* ui = engine::SceneManager::FindAny<UIManager>()) ui->TimeOut();
    if (Inventory* tray = engine::SceneManager::FindAny<Inventory>()) tray->TimeOut();
    // The generator is kept while its node is hidden behind another tab.
    if (HouseGenerator* generator = HouseGenerator::Instance()) generator->TimeOut();
    isStart = false;
    engine::Log::Info(fmt::format(DoneLine, isStart ? "True" : "False"));
}

}  // namespace game

namespace game {

void Challenge::AddTime() {
    Storage& wallet = Storage::Ensure();
    if (wallet.TotalTimer() > 0) {
        Call(false);
        wallet.AddTimer(-1);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        if (AniNoti* notice = AniNoti::Instance())
            notice->Push(Translation::Get(AniNoti::CheckInternetKey, AniNoti::CheckInternetText));
        return;
    }
    // Sent before the video is shown, so it records that one was available, not that it was
    // watched to the end.
    ReportEvent::ReportVideoWatch("video_ads_available", "rewarded", std::string(AddTimePlacement), "success");
    const engine::Handle<Challenge> self(this);
    ads->ShowRewardedVideoAd([self](bool watched) {
        if (Challenge* challenge = self.Get(); challenge != nullptr && watched) challenge->Call(true);
    });
}

void Challenge::Call(bool isWatch) {
    if (Countdown* clock = countdown.Get()) {
        // Example after expiry: the target was 12:00:00 and the press comes at 12:00:10. AddTime
        // moves the target to 12:00:30 and Resume adds the 10 seconds spent paused, giving
        // 12:00:40, so the player gets the full 30 seconds.
        clock->AddTime(engine::TimeSpan(0, 0, extraSeconds));
        clock->Resume();
    }
    if (UIManager* ui = engine::SceneManager::FindAny<UIManager>()) ui->HideChallengePanel(isWatch);
    // After a time-out isStart is false and the refresh loop has to be started anew; a loop still
    // running is left alone.
    if (!isStart) StartRoutine(RefreshTimeLeft());
}

}  // namespace game
