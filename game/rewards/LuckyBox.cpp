/*
 * Counts boxes into a gauge and turns a full one into a diamond offer. AddBox() feeds
 * UpdateAmount(), which saves the count and at MaxAmount calls Open(); the jump ends in Opened(),
 * which draws the offer, resets the count and installs Pay() as the success callback of the
 * inherited video flow. hadOpen is set at the first opening and not cleared here, so filling the
 * gauge opens the box at most once per component. canReward and paying cover, for Rewarded(), the
 * waits in which no dialog is visible.
 */
#include "game/rewards/LuckyBox.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CanvasTravelingObjectSpawner.h"
#include "game/economy/Storage.h"
#include "game/rewards/RewardKeys.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/Dialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void Report(std::string_view name) {
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance()) analytics->ReportEvent(std::string(name));
}

}  // namespace

void LuckyBox::OnStart() {
    amount = engine::Prefs::GetInt(LuckyBoxPrefKey::LuckyBox, 0);
    UpdateAmount();
}

void LuckyBox::AddBox(int count, engine::Node* from) {
    if (count <= 0) return;
    // Judged by the boxes sent, before they land, so Rewarded() stays false during the flight: 7
    // in the gauge and 4 coming make 11, above 9.
    if (count + amount > MaxAmount - 1) canReward = true;
    CanvasTravelingObjectSpawner* icons = spawner.Get();
    if (icons == nullptr) {
        // No gauge to fly into: the boxes arrive at once.
        for (int i = 0; i < count; ++i) {
            ++amount;
            UpdateAmount();
        }
        return;
    }
    icons->startPoint = from;
    const engine::Handle<LuckyBox> self(this);
    icons->onFinished = [self] {
        if (!self) return;
        ++self->amount;
        self->UpdateAmount();
    };
    icons->SpawnObjectsCircular(count, SpawnRadius, MoneyType::Coin);
}

bool LuckyBox::Rewarded() const {
    const engine::Node* won = dialogRewarded.Get();
    // The diamonds of a watched video are paid after the opening animation: until then the
    // player still has something coming.
    return !IsDialogOpen() && !(won != nullptr && won->activeInHierarchy()) && !canReward && !paying;
}

void LuckyBox::UpdateAmount() {
    if (engine::Image* cover = fieldImage.Get()) {
        // The image covers the gauge, so its fill shrinks as the count grows: 4 boxes give 0.6,
        // and the label ends at 40 from (1 - 0.6) * 100. Counts above MaxAmount stay at a fill of
        // 0.
        const float to = 1.0f - static_cast<float>(std::min(amount, MaxAmount)) / MaxAmount;
        const engine::Handle<engine::Image> gauge(cover);
        const engine::Handle<engine::Text> label(percent);
        engine::Tweens::KillTarget(*cover);
        engine::Tweens::Float([gauge] { return gauge ? gauge->fillAmount() : 0.0f; },
                              [gauge, label](float fill) {
                                  if (!gauge) return;
                                  gauge->SetFillAmount(fill);
                                  if (label) label->text = fmt::format("{0}", std::lround((1.0f - fill) * 100.0f));
                              },
                              to, {.duration = GaugeSeconds, .target = engine::Handle<engine::Object>(cover)});
    } else if (engine::Text* label = percent.Get()) {
        label->text = fmt::format("{0}", std::min(amount, MaxAmount) * 100 / MaxAmount);
    }
    // Once open the box is on its way to the dialog: late boxes do not pulse it off its jump.
    engine::Node* box = animation.Get();
    if (box != nullptr && !hadOpen) {
        engine::Tweens::KillById(PulseTag);
        // A pulse cut short can leave the box at an in-between scale, so the next one starts from
        // 1 again.
        box->localScale = engine::Vec3(1.0f);
        engine::Tweens::PunchScale(*box, engine::Vec3(PulseScale),
                                   {.duration = PulseSeconds, .tag = std::string(PulseTag)},
                                   {.vibrato = 1, .elasticity = 1.0f});
    }
    if (amount > MaxAmount - 1 && !hadOpen) {
        Open();
        hadOpen = true;
        Report(AnalyticsEvent::LuckyBoxReady);
    }
    // Stored last: without a box node Open() has already run Opened() and set amount to 0, and
    // with one the full count stays stored until the jump ends, so a restart in between finds a
    // full gauge and opens the box again.
    engine::Prefs::SetInt(LuckyBoxPrefKey::LuckyBox, amount);
}

void LuckyBox::Open() {
    if (!listening) {
        listening = true;
        OnSuccess.Add(this, [this] { isWatched = true; });
    }
    engine::Node* box = animation.Get();
    engine::Node* target = dialog.Get();
    if (box == nullptr) {
        Opened();
        return;
    }
    engine::Tweens::KillById(PulseTag);
    engine::Tweens::Scale(*box, engine::Vec3(GrowScale), {.duration = GrowSeconds});
    const engine::Vec3 to = target != nullptr ? target->position() : box->position();
    const engine::Handle<LuckyBox> self(this);
    engine::Tweens::Jump(*box, to, JumpHeight, Jumps, {.duration = JumpSeconds, .onComplete = [self] {
                                                           if (self) self->Opened();
                                                       }});
}

void LuckyBox::Opened() {
    if (engine::Node* box = animation.Get()) box->SetActive(false);
    offer = engine::Rng::Range(diamondsLeast, diamondsMost + 1);
    engine::Log::Info(fmt::format(OpenLine, offer));
    DoubleReward::Open();
    amount = 0;
    engine::Prefs::SetInt(LuckyBoxPrefKey::LuckyBox, 0);
    const engine::Handle<LuckyBox> self(this);
    // Fills the std::function of DoubleReward, not the Event of the same name in this class;
    // Reward() calls that one, and Pay() then invokes the Event. With no failure callback,
    // Cancel() has no effect here.
    Init({}, fmt::format("x{0}", offer),
         [self] {
             if (self) self->Pay();
         },
         {});
    canReward = false;
}

void LuckyBox::Pay() {
    OnSuccess.Invoke();
    // Holds Rewarded() at false between the closed dialog and the won panel; it must be set before
    // paid() can run, which clears it.
    paying = true;
    const engine::Handle<LuckyBox> self(this);
    auto paid = [self] {
        if (!self) return;
        self->paying = false;
        Storage::Ensure().AddDiamond(self->offer);
        if (engine::Node* won = self->dialogRewarded.Get()) OpenPanel(*won);
    };
    if (engine::Node* box = animation.Get()) {
        box->SetActive(true);
        engine::Tweens::PunchScale(*box, engine::Vec3(PulseScale * 2), {.duration = OpeningSeconds, .onComplete = paid},
                                   {.vibrato = 1, .elasticity = 1.0f});
    } else {
        paid();
    }
    Report(AnalyticsEvent::GetLuckyBox);
}

}  // namespace game
