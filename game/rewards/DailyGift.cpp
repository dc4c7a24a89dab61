/*
 * Keeps a stored day under path and one preference per pack, and draws each pack from its
 * preference. OnStart compares the stored day with today and, on a later day, makes all packs
 * claimable before drawing them. SetDay closes a pack and redraws it through Refresh, while
 * OnUpdate only writes the countdown.
 */
#include "game/rewards/DailyGift.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/RewardKeys.h"
#include "game/rewards/StoredMoment.h"
#include "game/services/AnalyticsMgr.h"

namespace game {

namespace {
const engine::Color Grey{0.55f, 0.55f, 0.55f, 1.0f};
const engine::Color Plain{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void DailyGift::OnEnable() {
    // Read again on every enable, because no language change is heard while the panel is disabled.
    timeLeftText = Translation::Get(TimeLeftKey, TimeLeftText);
    Translation::LanguageChanged().Add(this, [this] { timeLeftText = Translation::Get(TimeLeftKey, TimeLeftText); });
}

void DailyGift::OnDisable() { Translation::LanguageChanged().Remove(this); }

void DailyGift::OnStart() {
    const engine::DateTime today = engine::DateTime::Today();
    if (const std::optional<engine::DateTime> stored = StoredMoment::Load(path)) {
        yesturday = *stored;
    } else {
        // With nothing stored, the day before today is assumed, so the check below passes and the
        // first start opens every pack.
        yesturday = today.AddDays(-1);
        StoredMoment::Save(path, yesturday);
    }
    // Only a later day re-arms the packs: a clock set back to a day whose packs were already
    // re-armed must not hand them out a second time.
    if (yesturday.date() < today) {
        // For example, with day 4 stored and today day 5, all keys become 1 and day 5 is stored.
        // If the clock then goes back to day 4, 5 < 4 is false and claimed packs stay claimed.
        for (const Pack& pack : packs) engine::Prefs::SetInt(pack.key, 1);
        StoredMoment::Save(path, today);
        yesturday = today;
    }
    for (Pack& pack : packs) RefreshPack(pack);
}

void DailyGift::RefreshPack(Pack& pack) {
    const bool claimable = CanReward(pack.key);
    if (engine::Button* button = pack.button.Get()) button->interactable = claimable;
    if (engine::Image* image = pack.greying.Get()) image->color = claimable ? Plain : Grey;
    // The badges know a pack by its button's node, so a pack without a button never reaches them,
    // though its onCantReward still runs.
    engine::Node* shown = pack.button ? &pack.button->node() : nullptr;
    if (claimable) {
        if (shown != nullptr) {
            if (NotiReward* badge = noti.Get()) badge->PushNoti(*shown);
            if (NotiReward* badge = myNoti.Get()) badge->PushNoti(*shown);
        }
        return;
    }
    pack.onCantReward.Invoke();
    if (shown != nullptr) {
        if (NotiReward* badge = noti.Get()) badge->PullNoti(*shown);
        if (NotiReward* badge = myNoti.Get()) badge->PullNoti(*shown);
    }
}

void DailyGift::SetDay(const std::string& key) {
    // Written before the redraw, since RefreshPack reads the claim back from this preference.
    engine::Prefs::SetInt(key, 0);
    Refresh(key);
    if (key == DailyGiftKey::SupportPackDaily)
        if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
            analytics->ReportEvent(std::string(AnalyticsEvent::ClaimGiftPack));
}

void DailyGift::Refresh(const std::string& key) {
    for (Pack& pack : packs)
        if (pack.key == key) RefreshPack(pack);
}

bool DailyGift::CanReward(std::string_view key) { return engine::Prefs::GetInt(key, 1) == 1; }

void DailyGift::OnUpdate() {
    engine::Text* label = text.Get();
    if (label == nullptr || !label->node().activeInHierarchy()) return;
    const engine::DateTime now = engine::DateTime::Now();
    // The date part of now is today's midnight, so adding a day gives the next one: at 22:30 the
    // span left is 1 hour 30 minutes.
    label->text = timeLeftText + ":" + TranslationTime::GetTimeFormat(now.date().AddDays(1) - now);
}

}  // namespace game
