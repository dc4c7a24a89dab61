/*
 * Creates the nodes, images and labels of the reward screens and writes handles to them into the
 * components that run each feature. A panel's root is switched off before its component is added
 * and switched on again once the fields are filled, so the component's start-up code does not meet
 * half-set handles. Amounts and reward types are copied out of the balance. Taps and video results
 * come back through listeners that hold engine handles to their component. The small helpers at
 * the top fix the layout conventions, and the builders depend on the order in which children are
 * created.
 */
#include "game/rewards/RewardPanels.h"

#include "engine/audio/SoundBank.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BuyButton.h"
#include "game/economy/ShopPanel.h"
#include "game/economy/Storage.h"
#include "game/localization/TranslationTime.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/Daily.h"
#include "game/rewards/DailyGift.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/RewardKeys.h"
#include "game/rewards/TimeReward.h"
#include "game/rewards/Timer.h"
#include "game/rewards/TimerCountdown.h"
#include "game/rewards/WheelSpinner.h"
#include "game/services/PanelKit.h"

#include <string>

namespace game {

namespace {

using namespace panels;

const engine::Color Gold{1.0f, 0.77f, 0.2f, 1.0f};
const engine::Color Slate{0.62f, 0.66f, 0.72f, 1.0f};
const engine::Color Sky{0.56f, 0.78f, 0.96f, 1.0f};
constexpr float WheelButtonLabelSize = 42;  // canvas units; a button's own is 54

// The one anchor serves as both corners, so `size` is absolute and `position` runs from that point
// of the parent to the centre of the text.
engine::Text& TextAt(engine::Node& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, float fontSize, const std::string& text = {}) {
    engine::Node& node = parent.CreateChild(name);
    Place(node, anchor, anchor, {0.5f, 0.5f}, position, size);
    return Label(node, text, fontSize, engine::TextAlignment::MiddleCenter, Ink);
}

// The label is the button's first child. The wheel builder fetches it with GetChild(0), so nothing
// may be put in front of it. Place comes after LabelButton because the button must exist before it
// can be laid out.
engine::Button& ButtonAt(engine::Node& parent, std::string_view name, const std::string& text, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Color face) {
    engine::Button& button = LabelButton(parent, std::string(name), text, face, Paper);
    Place(button.node(), anchor, anchor, {0.5f, 0.5f}, position, size);
    return button;
}

/// A round dot with a number, in the upper right corner of `owner`.
NotiReward& Badge(engine::Node& owner, const std::string& name) {
    engine::Node& node = owner.CreateChild(name);
    // Off until `icon` and `text` are set below, so the badge does not wake with empty handles.
    node.SetActive(false);
    // The centre lies 24 units inside the corner while half the dot is 28, so the badge sticks out
    // 4 units past both edges of its owner.
    Place(node, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-24, -24}, {56, 56});
    engine::Node& dot = node.CreateChild("Dot");
    Fill(dot);
    Panel(dot, Coral, false, "round");
    engine::Node& count = dot.CreateChild("Count");
    Fill(count);
    engine::Text& label = Label(count, "", 32, engine::TextAlignment::MiddleCenter, Paper);
    auto& badge = node.AddComponent<NotiReward>();
    badge.icon = &dot;
    badge.text = &label;
    node.SetActive(true);
    return badge;
}

// NoAds and Non have no picture and end in an empty name. They are listed instead of a default
// label so that a compiler can warn when a new RewardType is not handled here.
std::string_view IconOf(RewardType type) {
    switch (type) {
        case RewardType::Coin:
            return "icon/coin";
        case RewardType::Diamond:
            return "icon/diamond";
        case RewardType::Tip:
            return "icon/hint";
        case RewardType::NoAds:
        case RewardType::Non:
            break;
    }
    return {};
}

/// Coins and diamonds are drawn in their own colours; the hint lamp takes the ink.
engine::Color IconColour(RewardType type) { return type == RewardType::Tip ? Ink : Paper; }

// The title is centred 40 units below the top edge and is 64 high, so it takes up the strip from 8
// to 72 units down. Whatever a builder hangs from the top has to start below that.
engine::Node& PanelRoot(engine::Node& parent, const std::string& name, const std::string& title) {
    engine::Node& root = parent.CreateChild(name);
    Fill(root);
    Panel(root, Mist, false, "panel");
    TextAt(root, "Title", {0.5f, 1}, {0, -40}, {600, 64}, 48, title);
    return root;
}

}  // namespace

// `data` and `dailyReward` are filled from the same balance list in the same order, so entry i of
// one belongs to cell i of the other. Keep both loops in step when days are filtered or reordered.
DailyReward& BuildDailyRewardPanel(engine::Node& parent, const MenuRewardsBalance& balance) {
    engine::Node& root = PanelRoot(parent, "DailyRewardPanel", "Daily reward");
    root.SetActive(false);
    auto& calendar = root.AddComponent<DailyReward>();
    root.AddComponent<DailyPopup>();
    for (const BalanceEntry& entry : balance.daily) calendar.data.push_back({entry.value, entry.type});
    const float cell = 150;
    const float gap = 16;
    // Starting two steps left of the middle centres exactly five cells: a step is 150 + 16 = 166,
    // which gives x = -332, -166, 0, 166 and 332. Another number of days needs another start.
    const float first = -(cell + gap) * 2;
    for (std::size_t i = 0; i < balance.daily.size(); ++i) {
        engine::Node& node = root.CreateChild("Day" + std::to_string(i + 1));
        Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {first + (cell + gap) * static_cast<float>(i), 30},
              {cell, cell + 40});
        engine::Image& face = Panel(node, Paper, true, "card");
        auto& day = node.AddComponent<Daily>();
        day.mainImage = &face;
        day.selectSprite = "card";
        day.rewardedSprite = "sheet";
        day.nonRewardSprite = "panel";
        day.button = &node.AddComponent<engine::Button>();
        TextAt(node, "Name", {0.5f, 1}, {0, -22}, {cell, 36}, 28, "Day " + std::to_string(i + 1));
        engine::Node& icon = node.CreateChild("Icon");
        Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {64, 64});
        Panel(icon, IconColour(balance.daily[i].type), false, IconOf(balance.daily[i].type));
        day.text = &TextAt(node, "Amount", {0.5f, 0}, {0, 28}, {cell, 40}, 34);
        engine::Node& shine = node.CreateChild("Shine");
        // Stretched over the whole cell with 12 units added to each dimension, so the ring shows 6
        // units outside the card on every side.
        Place(shine, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {12, 12});
        Panel(shine, {1.0f, 0.85f, 0.3f, 0.35f}, false, "ring");
        day.effect = &shine;
        engine::Node& tick = node.CreateChild("Tick");
        Place(tick, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {44, 44});
        Panel(tick, Teal, false, "icon/check");
        day.completeCheck = &tick;
        day.graphic = &face;
        calendar.dailyReward.emplace_back(&day);
    }
    // The image has alpha 0 and draws nothing. It gives `doubleReward` a place in the row of
    // cells, at the centre of the third one (0, 30).
    engine::Node& from = root.CreateChild("RewardFrom");
    Place(from, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {10, 10});
    calendar.doubleReward = &Panel(from, {1, 1, 1, 0}, false);
    // Neither claim button gets a listener here, unlike the wheel's buttons; the calendar only
    // receives their handles.
    calendar.claim = &ButtonAt(root, RewardPanelNames::Claim, "Claim", {0.5f, 0}, {-170, 90}, {300, 96}, Teal);
    calendar.doubleClaim =
        &ButtonAt(root, RewardPanelNames::DoubleClaim, "Claim x2", {0.5f, 0}, {170, 90}, {300, 96}, Coral);
    calendar.time = &TextAt(root, "DailyTime", {0.5f, 1}, {0, -100}, {800, 48}, 36);
    calendar.noti = &Badge(root, "DailyBadge");
    root.SetActive(true);
    return calendar;
}

// A pack is marked claimed through SetDay in one of two ways: a video pack when its BuyButton
// reports success, a priced pack in the tap itself once the wallet is seen to cover the price.
DailyGift& BuildDailyGiftPanel(engine::Node& parent, const MenuRewardsBalance& balance) {
    engine::Node& root = PanelRoot(parent, "DailyGiftPanel", "Daily gift");
    root.SetActive(false);
    auto& gift = root.AddComponent<DailyGift>();
    gift.path = std::string(DailyGiftKey::DefaultSave);
    gift.text = &TextAt(root, "GiftTime", {0.5f, 1}, {0, -86}, {800, 40}, 30);
    gift.noti = &Badge(root, "GiftBadge");
    engine::Node& row = root.CreateChild("Packs");
    // The row fills the panel less 20 units at the left and right. Its height is cut by 110 and
    // its centre lowered by 55, so the whole cut falls at the top, where the title and the
    // countdown stand (the countdown reaches 106 units down).
    Place(row, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -55}, {-40, -110});
    float x = 20;
    for (const BalanceOffer& offer : balance.giftPacks) {
        BuyButton& buy = BuildOfferButton(row, offer);
        // The buy button sits inside a card, and it is the card that is moved. Cards stand 260
        // units apart, at x = 20, 280, 540 and so on.
        engine::Node& card = *buy.node().parent();
        engine::RectTransform::Of(card).SetAnchoredPosition({x, 0});
        x += 260;
        DailyGift::Pack pack;
        pack.key = offer.key;
        pack.button = buy.button;
        pack.greying = card.GetComponent<engine::Image>();
        // The listeners outlive this loop, so they capture a handle and their own copy of the key
        // instead of references to locals. Once the gift component is gone, Get returns null and
        // they do nothing.
        const engine::Handle<DailyGift> owner(&gift);
        const std::string key = offer.key;
        if (offer.price.kind == BalancePrice::Kind::Video) {
            // Marked on success and not on the tap, so starting a video does not by itself use up
            // the pack.
            buy.onSuccess.AddListener([owner, key] {
                if (DailyGift* alive = owner.Get()) alive->SetDay(key);
            });
        } else {
            // Added before the priced button's own tap, so it runs first: a pack that the wallet
            // can pay for is marked claimed in the same tap that pays for it.
            const auto kind = offer.price.kind;
            const float price = static_cast<float>(offer.price.value);
            buy.button->onClick.AddListener([owner, key, kind, price] {
                DailyGift* alive = owner.Get();
                // A pack that may not be claimed now is left alone, so a further tap does not
                // store its day again.
                if (alive == nullptr || !DailyGift::CanReward(key)) return;
                const Storage& wallet = Storage::Ensure();
                // Video packs were handled above; of the remaining kinds, Diamond is compared with
                // the diamonds and any other with the coins. A price equal to the balance passes:
                // 50 held covers a price of 50.
                const int held = kind == BalancePrice::Kind::Diamond ? wallet.TotalDiamond() : wallet.TotalCoin();
                if (price <= static_cast<float>(held)) alive->SetDay(key);
            });
        }
        gift.packs.push_back(std::move(pack));
    }
    root.SetActive(true);
    return gift;
}

// The gift list, the segment template and the content node must all be in place before InitialWing
// runs at the end, so new setup belongs above that call.
WheelSpinner& BuildPrizeWheelPanel(engine::Node& parent, const MenuRewardsBalance& balance) {
    engine::Node& root = PanelRoot(parent, "PrizeWheelPanel", "Prize wheel");
    root.SetActive(false);
    auto& spinner = root.AddComponent<WheelSpinner>();
    spinner.audioCoin = engine::SoundBank::CoinChime();
    spinner.audioDiamond = engine::SoundBank::DiamondChime();
    for (const BalanceSlice& slice : balance.wheel)
        spinner.wheelGifts.push_back({slice.value, slice.percent, slice.type, std::string(IconOf(slice.type)), Ink});
    // Taken from the list just filled, so the segment count cannot drift from the number of gifts.
    spinner.amountWing = static_cast<int32_t>(spinner.wheelGifts.size());
    // Speed curves: each starts fast and settles; the last key lands on 1 so the wheel stops on
    // its pick.
    spinner.animationCurves.push_back(engine::Curve{{0, 0, 0, 2.4f}, {1, 1, 0, 0}});
    // This curve has covered 92 percent of the turn after 60 percent of the time and creeps
    // through the last 8 percent.
    spinner.animationCurves.push_back(engine::Curve{{0, 0, 0, 3.0f}, {0.6f, 0.92f, 0.5f, 0.5f}, {1, 1, 0, 0}});

    engine::Node& wheelNode = root.CreateChild("Wheel");
    Place(wheelNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {280, 280});
    Panel(wheelNode, Gold, false, "round");
    spinner.wheel = &wheelNode;
    engine::Node& content = wheelNode.CreateChild("Wings");
    Place(content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 280});
    spinner.wingContent = &content;
    // Stays inactive even after the root is switched on, because it is the pattern handed to
    // `spinner.wing` and not a segment to be seen.
    engine::Node& face = root.CreateChild("WingTemplate");
    face.SetActive(false);
    // The pivot is at the middle of the bottom edge, so a face whose foot is at the wheel's centre
    // turns about that centre. Its height of 135 stays just inside the wheel's radius of 140.
    Place(face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {80, 135});
    auto& wing = face.AddComponent<Wing>();
    engine::Node& icon = face.CreateChild("Icon");
    Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {44, 44});
    wing.imageCoin = &Panel(icon, Paper, false);
    // Both handles name the same image, so a change made through one shows in the other.
    wing.imageTicket = wing.imageCoin;
    engine::Text& amount = TextAt(face, "Amount", {0.5f, 1}, {0, -72}, {90, 36}, 26);
    wing.coinText = &amount;
    for (const char* mark : {"DiamondMark", "CoinMark", "TipMark"}) {
        engine::Node& node = face.CreateChild(mark);
        Place(node, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {14, 14});
        Panel(node, Coral, false, "round");
    }
    // These indices follow the order of creation: Icon is 0, Amount 1, then DiamondMark 2,
    // CoinMark 3 and TipMark 4. A child added before the marks would shift them and tie the
    // handles to the wrong nodes.
    wing.diamond = &face.GetChild(2);
    wing.coinImage = &face.GetChild(3);
    wing.tip = &face.GetChild(4);
    spinner.wing = &face;
    engine::Node& pointer = root.CreateChild("Pointer");
    // The wheel's centre is at -20 and its radius is 140, so its top edge is at 120. The pointer's
    // foot at 105 therefore overlaps the rim by 15 units.
    Place(pointer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 105}, {30, 44});
    Panel(pointer, Coral, false, "tab");

    engine::Button& spin = ButtonAt(root, RewardPanelNames::Spin, "Spin", {0.5f, 0}, {-125, 56}, {230, 84}, Teal);
    spinner.buttonSpin = &spin;
    // The Spin button's own label doubles as the ticket text, so whatever is written to
    // `ticketText` replaces the word "Spin".
    spinner.ticketText = spin.node().GetChild(0).GetComponent<engine::Text>();
    spin.onClick.AddBoundListener([owner = engine::Handle<WheelSpinner>(&spinner)] {
        if (WheelSpinner* alive = owner.Get()) alive->Play();
    });
    engine::Button& watch =
        ButtonAt(root, RewardPanelNames::WatchSpin, "+1 spin", {0.5f, 0}, {125, 56}, {230, 84}, Coral);
    // The two buttons share the wheel's width: their labels are set smaller than a button's, so a
    // longer word ("Крутить") stays on one line.
    for (engine::Button* button : {&spin, &watch})
        button->node().GetChild(0).GetComponent<engine::Text>()->fontSize = WheelButtonLabelSize;
    watch.onClick.AddBoundListener([owner = engine::Handle<WheelSpinner>(&spinner)] {
        if (WheelSpinner* alive = owner.Get()) alive->WatchVideo();
    });
    spinner.watchButton = &watch.node();
    spinner.watchNoti = &Badge(watch.node(), "WatchBadge");
    spinner.watchNoti->type = NotiReward::TypeNotification::Only;
    spinner.noti = &Badge(root, "WheelBadge");
    spinner.target = &wheelNode;

    engine::Node& countNode = root.CreateChild("NextFreeSpin");
    Place(countNode, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -80}, {520, 40});
    auto& countdown = countNode.AddComponent<TimerCountdown>();
    // The countdown is given the wheel's own save key, and the two components point at each other
    // through `targetCountDown` and `spinner.countdown`. Changing the key here alone would
    // separate the countdown from the wheel's stored moment.
    countdown.keyDayPast = std::string(WheelSpinnerSaveKey::TimeSpin);
    countdown.text = &Label(countNode, "", 30, engine::TextAlignment::MiddleCenter, Ink);
    countdown.targetCountDown = &spinner;
    // Lies on the same spot as the countdown text, 4 units taller, and starts hidden; the
    // countdown holds the handle.
    engine::Node& blank = root.CreateChild("Blank");
    Place(blank, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -80}, {520, 44});
    Panel(blank, {1, 1, 1, 0.2f}, false, "panel");
    blank.SetActive(false);
    countdown.blank = &blank;
    spinner.countdown = &countdown;
    root.SetActive(true);
    // Called after activation and after the template, content node and gift list are set.
    spinner.InitialWing();
    return spinner;
}

TimeReward& BuildTimedRewardPanel(engine::Node& parent, const MenuRewardsBalance& balance) {
    engine::Node& root = PanelRoot(parent, "TimedRewardPanel", "Play time reward");
    root.SetActive(false);
    Timer::Instance();  // the play-time clock runs from the first panel on
    // Display and reward share one root. The minute limits are kept on the display alone, and
    // TimeReward reads them through its `display` handle.
    auto& display = root.AddComponent<TimeRewardDisplay>();
    display.minMinute = balance.minMinute;
    display.maxMinute = balance.maxMinute;
    display.noti = &Badge(root, "TimedBadge");
    auto& reward = root.AddComponent<TimeReward>();
    reward.display = &display;
    // Half a step of 240 for each pack beyond the first centres the row: three packs stand at
    // -240, 0 and 240.
    float x = -static_cast<float>(balance.timed.size() - 1) * 120;
    for (std::size_t i = 0; i < balance.timed.size(); ++i) {
        engine::Node& card = root.CreateChild("TimedPack" + std::to_string(i + 1));
        Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 40}, {200, 180});
        Panel(card, Paper, false, "card");
        engine::Node& icon = card.CreateChild("Icon");
        Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {80, 80});
        Panel(icon, IconColour(balance.timed[i].type), false, IconOf(balance.timed[i].type));
        TimeReward::RewardPack pack;
        pack.type = balance.timed[i].type;
        pack.amount = balance.timed[i].amount;
        pack.perMinute = balance.timed[i].perMinute;
        // The label must remain a direct child of the card: TimeReward::Claim uses the label's
        // parent as the point from which coins and diamonds fly.
        pack.text = &TextAt(card, "Amount", {0.5f, 0}, {0, 40}, {200, 44}, 36);
        reward.packs.push_back(pack);
        x += 240;
    }
    reward.textTime = &TextAt(root, "PlayTime", {0.5f, 1}, {0, -100}, {800, 48}, 36);
    reward.claimLeft = &TextAt(root, "TimeLeft", {0.5f, 0}, {0, 190}, {500, 44}, 32);
    reward.bonusText = &TextAt(root, "Bonus", {0.5f, 0}, {0, 145}, {500, 44}, 32);
    engine::Button& watch = ButtonAt(root, RewardPanelNames::WatchTimed, "Watch", {0.5f, 0}, {0, 70}, {300, 84}, Coral);
    watch.onClick.AddBoundListener([owner = engine::Handle<TimeReward>(&reward)] {
        if (TimeReward* alive = owner.Get()) alive->WatchVideo();
    });
    reward.watch = &watch;
    root.SetActive(true);
    return reward;
}

// AniNoti is added only when its toast, text and loading nodes exist, and the root wakes after all
// four handles are set. The loading overlay is switched off on its own, so waking the root does
// not show it.
void BuildRewardNotices(engine::Node& canvasNode) {
    engine::Node& root = canvasNode.CreateChild("AniNoti");
    root.SetActive(false);
    Fill(root);
    engine::Node& toast = root.CreateChild("Toast");
    Place(toast, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {880, 120});
    engine::Image& back = Panel(toast, Paper, false, "panel");
    engine::Node& line = toast.CreateChild("Text");
    Fill(line);
    engine::Text& text = Label(line, "", 44, engine::TextAlignment::MiddleCenter, Ink);
    engine::Node& loading = root.CreateChild("Loading");
    Fill(loading);
    Panel(loading, Veil, true);
    TextAt(loading, "Text", {0.5f, 0.5f}, {0, 0}, {460, 80}, 48, "Loading...");
    loading.SetActive(false);
    auto& notice = root.AddComponent<AniNoti>();
    notice.target = &toast;
    notice.image = &back;
    notice.text = &text;
    notice.loadingPanel = &loading;
    root.SetActive(true);
}

void RegisterRewardsTestScene(const MenuRewardsBalance& balance) {
    // The balance is captured by value, so the scene can be built after the caller's object is
    // gone.
    engine::SceneManager::Register(std::string(RewardPanelNames::TestScene), [balance](engine::Scene& scene) {
        engine::Node& canvasNode = scene.CreateNode("Canvas");
        auto& canvas = canvasNode.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::CanvasRenderMode::ScreenOverlay;
        auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
        scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {ReferenceWidth, ReferenceHeight};
        scaler.matchWidthOrHeight = 0;
        Panel(canvasNode, Sky, false);
        canvasNode.AddComponent<TranslationTime>();  // the time patterns of the player's language
        // The wallet is created before the panels, so it is already there when their components
        // first run.
        scene.CreateNode(std::string(Storage::NodeName)).AddComponent<Storage>();
        // `min` and `max` are anchors, given as fractions of the canvas. The order of the table
        // matters, because the builders below pick their pages by index.
        struct Area {
            const char* name;
            engine::Vec2 min;
            engine::Vec2 max;
        };
        // The bottom strip stays free for the banner advertisement.
        const Area areas[] = {{"GiftPage", {0, 0.74f}, {1, 1}},
                              {"GiftPackPage", {0, 0.55f}, {1, 0.74f}},
                              {"ShopPage", {0, 0.37f}, {1, 0.55f}},
                              {"WheelPage", {0, 0.09f}, {0.5f, 0.37f}},
                              {"TimedPage", {0.5f, 0.09f}, {1, 0.37f}}};
        std::vector<engine::Node*> pages;
        for (const Area& area : areas) {
            engine::Node& page = canvasNode.CreateChild(area.name);
            // The size of -16 leaves 8 units free on each side of a page, which makes a gap of 16
            // between neighbours.
            Place(page, area.min, area.max, {0.5f, 0.5f}, {0, 0}, {-16, -16});
            pages.push_back(&page);
        }
        BuildDailyRewardPanel(*pages[0], balance);
        BuildDailyGiftPanel(*pages[1], balance);
        BuildShopPanel(*pages[2], balance);
        BuildPrizeWheelPanel(*pages[3], balance);
        BuildTimedRewardPanel(*pages[4], balance);
        BuildRewardNotices(canvasNode);
    });
}

}  // namespace game
