/*
 * Takes an offer from payment to reward. For coins and diamonds, Purchase checks the wallet,
 * deducts the price and grants the pack in one go; a video goes through WatchVideo, whose callback
 * rewards later. Real-money offers get no tap handler here and arrive at PurchaseSuccessful
 * instead. OnStart has to run first, since it finds the button and hooks up the tap.
 */
#include "game/economy/BuyButton.h"

#include "engine/scene/Node.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/Package.h"
#include "game/economy/Storage.h"
#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/MenuVideo.h"
#include "game/rewards/NotiPanel.h"
#include "game/services/AnalyticsMgr.h"

#include <cmath>

namespace game {

namespace {

// Searches depth first, the node's own text before its children's; nullptr when the whole subtree
// has none.
engine::Text* FirstText(engine::Node& node) {
    if (engine::Text* own = node.GetComponent<engine::Text>()) return own;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (engine::Text* found = FirstText(node.GetChild(i))) return found;
    return nullptr;
}

void Notice(std::string_view key, std::string_view fallback) {
    if (AniNoti* notice = AniNoti::Instance()) notice->Push(Translation::Get(key, fallback));
}

}  // namespace

void BuyButton::OnStart() {
    if (!_text) _text = FirstText(node());
    if (!button) button = node().GetComponent<engine::Button>();
    // Leaving before the listener is added keeps a tap on a real-money offer from also running
    // Purchase, and leaves the label's text alone.
    if (moneyType == MoneyType::USD) return;
    if (engine::Button* own = button.Get()) own->onClick.AddListener(this, &BuyButton::Purchase);
    if (moneyType != MoneyType::Video)
        if (engine::Text* label = _text.Get()) label->text = std::to_string(static_cast<int64_t>(value));
}

void BuyButton::Purchase() {
    const int price = static_cast<int>(value);
    switch (moneyType) {
        case MoneyType::Video:
            WatchVideo();
            return;
        case MoneyType::Diamond: {
            Storage& wallet = Storage::Ensure();
            // A balance equal to the price is enough: 50 diamonds pay for a price of 50 and leave
            // 0.
            if (value <= static_cast<float>(wallet.TotalDiamond())) {
                wallet.AddDiamond(-price);
                PurchaseSuccess();
            } else {
                Notice(NotEnoughGemsKey, NotEnoughGemsText);
            }
            return;
        }
        case MoneyType::Coin: {
            Storage& wallet = Storage::Ensure();
            if (value <= static_cast<float>(wallet.TotalCoin())) {
                wallet.AddCoin(-price);
                PurchaseSuccess();
            } else {
                Notice(NotEnoughCoinsKey, NotEnoughCoinsText);
            }
            return;
        }
        case MoneyType::USD:
            return;
    }
}

void BuyButton::WatchVideo() {
    // The video can outlast this button, so the callback holds a handle instead of `this`. If the
    // button is gone by then, or the video was not watched, neither the reward nor onSuccess runs.
    engine::Handle<BuyButton> self = this;
    MenuVideo::Watch(eventLog, MenuVideo::NotReadyNotice(), [self](bool watched) {
        BuyButton* alive = self.Get();
        if (!watched || alive == nullptr) return;
        // Rewards the pack directly and not through Grant, so this path pushes no NotiPanel and
        // reports no Convert event; onSuccess is the hook for anything further.
        if (Package* pack = alive->package.Get()) pack->Reward();
        alive->onSuccess.Invoke();
    });
}

void BuyButton::Grant() {
    if (NotiPanel* panel = NotiPanel::Instance()) panel->Push();
    if (Package* pack = package.Get()) pack->Reward();
}

void BuyButton::PurchaseSuccess() {
    Grant();
    // USD is left out because PurchaseSuccessful reports those sales itself, with the product id.
    if (moneyType != MoneyType::USD)
        if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
            analytics->ReportEvent(std::string(AnalyticsEvent::Convert), engine::AnalyticsParams{});
}

void BuyButton::PurchaseSuccessful(const engine::StoreProduct& product) {
    Grant();
    if (moneyType == MoneyType::USD)
        if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
            analytics->ReportEvent(std::string(AnalyticsEvent::Purchase),
                                   engine::AnalyticsParams{{std::string(AnalyticsParam::Product), product.id}});
}

}  // namespace game
