/*
 * Builds the panels that end a level as node trees under a canvas, and stores references to their
 * changing parts in the components that drive them. BuildRewardPanel makes the reward card, the
 * lucky-box dialogs and the rating request around one RewardPanel component; BuildChallengePanels
 * does the same for the timed challenge and fills fields of UIManager. Both take their numbers
 * from Balance(), and the helpers at the top only place, colour and label nodes. Panels are built
 * in full while active and then switched off, so they stay out of sight until something activates
 * them. Listeners on the panels' own components hold a Handle and test it on each press.
 */
#include "game/scenes/LevelEndPanels.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/capture/TakeScreenShot.h"
#include "game/economy/CanvasTravelingObjectSpawner.h"
#include "game/levels/Challenge.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UIManager.h"
#include "game/rewards/LuckyBox.h"
#include "game/rewards/Rate.h"
#include "game/rewards/RateButton.h"
#include "game/rewards/RateGame.h"
#include "game/rewards/RewardPanel.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/SharePanel.h"
#include "game/services/PanelKit.h"
#include "game/ui/Dialog.h"
#include "game/ui/TransitionDialog.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

using panels::Fill;
using panels::Label;
using panels::LabelButton;
using panels::Panel;
using panels::Place;

// {0} takes the JSON path of the problem and {1} its message.
constexpr std::string_view BalanceProblemLine = "level rewards: {0}: {1}";
// Handed to LuckyBox::Reward when Watch is pressed, to name where in the game the video was asked
// for.
constexpr std::string_view LuckyPlacement = "lucky_box";
const engine::Color Ink{0.145f, 0.196f, 0.290f, 1.0f};
const engine::Color Gold{0.98f, 0.75f, 0.18f, 1.0f};

// A sheet over the whole parent, behind a dialog's card. It passes true to Panel, as the reward
// panel's clear sheet does, so that presses beside the card do not reach what lies below.
engine::Node& Veil(engine::Node& parent, const std::string& name) {
    engine::Node& veil = parent.CreateChild(name);
    Fill(veil);
    Panel(veil, panels::Veil, true);
    return veil;
}

// Anchors and pivot are all the middle, so the card stays centred on any canvas size. The reward
// panel places its own card instead, because that one hangs on the bottom edge.
engine::Node& Card(engine::Node& parent, engine::Vec2 size) {
    engine::Node& card = parent.CreateChild("Card");
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Panel(card, panels::Paper, true, "panel");
    return card;
}

// The anchors span the parent's full width, so the -60 is a difference and not a width: on a card
// 820 wide the text gets 760, a margin of 30 on each side. `y` counts from the card's middle,
// upwards.
engine::Text& Line(engine::Node& parent, const std::string& name, const std::string& text, float y, float size,
                   float height = 100) {
    engine::Node& line = parent.CreateChild(name);
    Place(line, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, y}, {-60, height});
    return Label(line, text, size, engine::TextAlignment::MiddleCenter, Ink);
}

// Places a button relative to its parent's middle and returns the same button, so the call can
// wrap LabelButton and still give the reference needed for listeners.
engine::Button& At(engine::Button& button, engine::Vec2 position, engine::Vec2 size) {
    Place(button.node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return button;
}

void Icon(engine::Node& parent, const std::string& name, std::string_view sprite, engine::Vec2 position, float size) {
    engine::Node& icon = parent.CreateChild(name);
    Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
    Panel(icon, panels::Paper, false, sprite);
}

/// The lucky box's dialog: the diamonds on offer for a video, or no thanks.
engine::Node& BuildLuckyDialog(engine::Node& canvasNode, engine::Text*& offer) {
    // `offer` is an output: it receives the text that shows the number of diamonds. Watch and
    // NoThanks get no listeners here, since the LuckyBox they act on does not exist yet;
    // BuildRewardPanel finds them by these names, so a renamed button must be renamed there too.
    engine::Node& veil = Veil(canvasNode, LevelEndPanels::LuckyDialogName);
    engine::Node& card = Card(veil, {820, 760});
    Line(card, "Title", "Lucky box!", 270, 64);
    Icon(card, "Diamond", "icon/diamond", {-70, 110}, 120);
    offer = &Line(card, "Offer", "x1", 110, 72);
    // Line centres its text on the card; this moves it 80 to the right at the same height, beside
    // the diamond at -70.
    offer->node().GetComponent<engine::RectTransform>()->SetAnchoredPosition({80, 110});
    Line(card, "Hint", "Watch a video to open it", -30, 40);
    At(LabelButton(card, "Watch", "Watch", panels::Coral, panels::Paper), {0, -170}, {520, 130});
    At(LabelButton(card, "NoThanks", "No thanks", panels::Mist, Ink), {0, -310}, {520, 110});
    veil.AddComponent<TransitionDialog>();
    veil.SetActive(false);
    return veil;
}

// The dialog shown after the reward. Its OK button only closes the dialog itself, so it can be
// wired here at once, unlike the buttons of the offer.
engine::Node& BuildLuckyRewarded(engine::Node& canvasNode) {
    engine::Node& veil = Veil(canvasNode, LevelEndPanels::LuckyRewardedName);
    engine::Node& card = Card(veil, {760, 520});
    Line(card, "Title", "Diamonds for you!", 120, 60);
    Icon(card, "Diamond", "icon/diamond", {0, 0}, 120);
    engine::Button& ok = At(LabelButton(card, "OK", "OK", panels::Teal, panels::Paper), {0, -170}, {420, 120});
    const engine::Handle<engine::Node> self(&veil);
    ok.onClick.AddBoundListener([self] {
        if (engine::Node* n = self.Get()) ClosePanel(*n);
    });
    veil.AddComponent<TransitionDialog>();
    veil.SetActive(false);
    return veil;
}

/// The rating request: five stars, send or later.
void BuildRatePanel(engine::Node& canvasNode, Rate& rate) {
    engine::Node& veil = Veil(canvasNode, LevelEndPanels::RatePanelName);
    engine::Node& card = Card(veil, {820, 620});
    Line(card, "Title", "Enjoying the game?", 200, 56);
    engine::Node& stars = card.CreateChild("Stars");
    Place(stars, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {650, 110});
    // Each star is a button; its first child, the lit picture, shows once it or a later star is tapped.
    for (int i = 0; i < 5; ++i) {
        engine::Node& star = stars.CreateChild(fmt::format("Star{0}", i + 1));
        // The centres run -260, -130, 0, 130, 260: stars 100 wide with gaps of 30, from -310 to
        // 310 inside the row's 650.
        Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-260.0f + 130.0f * i, 0}, {100, 100});
        Panel(star, panels::Mist, true, "round");
        engine::Node& lit = star.CreateChild("Lit");
        Fill(lit);
        Panel(lit, Gold, false, "round");
        lit.SetActive(false);
        star.AddComponent<engine::Button>();
        star.AddComponent<RateButton>();
    }
    // RateGame sits on the veil itself, so r->node() in the Later listener is the whole panel, and
    // switching it off hides the request.
    auto& answers = veil.AddComponent<RateGame>();
    answers.listStar = &stars;
    answers.ratePanel = &veil;
    engine::Button& send =
        At(LabelButton(card, "Send", "Send", panels::Coral, panels::Paper), {-170, -180}, {300, 110});
    engine::Button& later = At(LabelButton(card, "Later", "Later", panels::Mist, Ink), {170, -180}, {300, 110});
    const engine::Handle<RateGame> self(&answers);
    send.onClick.AddBoundListener([self] {
        if (RateGame* r = self.Get()) r->Submit();
    });
    later.onClick.AddBoundListener([self] {
        if (RateGame* r = self.Get()) {
            r->NoRateEvent();
            r->node().SetActive(false);
        }
    });
    veil.SetActive(false);
    // Rate lives on a node of its own beside the panel, so it stays active while the panel it
    // opens is hidden.
    rate.ratePanel = &veil;
}

// Depth-first search by node name, the root included. A node with the right name but no Button
// ends the search of its own branch only, and the siblings are still tried. Returns null when
// nothing fits, and the callers then leave the listener out.
engine::Button* ButtonIn(engine::Node& root, std::string_view name) {
    if (root.name == name) return root.GetComponent<engine::Button>();
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::Button* found = ButtonIn(root.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

const LevelRewardBalance& LevelEndPanels::Balance() {
    // A function-local static: the file is read on the first call, and its problems are logged
    // that one time. Later calls return the same object, so a changed file takes effect only in
    // the next run.
    static const LevelRewardBalance balance = [] {
        const std::filesystem::path content = FindContentFolder();
        // No content folder is not reported as a problem; the default-constructed balance is used.
        if (content.empty()) return LevelRewardBalance{};
        LevelRewardBalanceResult read = LoadLevelRewardBalance(content / LevelRewardBalance::FileName);
        for (const JsonProblem& problem : read.problems)
            engine::Log::Error(fmt::format(BalanceProblemLine, problem.path, problem.message));
        return read.balance;
    }();
    return balance;
}

void LevelEndPanels::BuildRewardPanel(engine::Node& canvasNode, engine::Canvas& canvas, engine::ScreenTransition& cover,
                                      UIManager& ui) {
    const LevelRewardBalance& balance = Balance();
    // A card over the tray, which is done with once the building is: the finished building stays
    // in view above it. The clear sheet behind holds the presses meant for the level.
    engine::Node& root = canvasNode.CreateChild(RewardPanelName);
    Fill(root);
    Panel(root, engine::Color{0, 0, 0, 0}, true);
    // Made before the card's contents, because the code below stores each label and button in this
    // component as it is created.
    auto& panel = root.AddComponent<RewardPanel>();
    panel.transition = &cover;
    panel.amountLuckyBox = balance.luckyBoxes;
    panel.multiplierWeights = balance.multiplierWeights;
    panel.firstMultiplier = balance.firstMultiplier;
    engine::Node& card = root.CreateChild("Card");
    // Anchor and pivot are both the bottom middle, so the card covers heights 24 to 684 above the
    // canvas's lower edge.
    Place(card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1020, 660});
    Panel(card, panels::Paper, true, "card");
    Line(card, "Title", "Well built!", 255, 64, 90);
    panel.infoHouse = &Line(card, "Info", "", 175, 36, 96);  // two lines of a long description

    engine::Node& coinRow = card.CreateChild("CoinRow");
    Place(coinRow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-260, 60}, {420, 150});
    Icon(coinRow, "CoinIcon", "icon/coin", {-120, 0}, 110);
    engine::Node& coinText = coinRow.CreateChild("Coin");
    // The pivot is the left edge, so the amount starts at -40 and grows to the right however many
    // digits it has. The icon ends at -120 + 55 = -65, which leaves a gap of 25.
    Place(coinText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-40, 0}, {260, 150});
    panel.coin = &Label(coinText, "", 80, engine::TextAlignment::MiddleLeft, Ink);

    // The lucky box: the box, its gauge, and the boxes this completion adds.
    engine::Node& lucky = card.CreateChild("LuckyBox");
    Place(lucky, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {230, 60}, {480, 170});
    engine::Node& boxNode = lucky.CreateChild("Box");
    Place(boxNode, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {110, 110});
    Panel(boxNode, Gold, false, "card");
    engine::Node& gauge = lucky.CreateChild("Gauge");
    // Stretched across the 480 of the lucky row less 240, the gauge is 240 wide and runs from 130
    // to 370. That fits between the box, which ends at 115, and the percent label, which starts at
    // 380.
    Place(gauge, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {130, 25}, {-240, 44});
    Panel(gauge, panels::Teal, false, "panel");
    engine::Node& gaugeCover = gauge.CreateChild("Cover");
    Fill(gaugeCover);
    engine::Image& coverImage = Panel(gaugeCover, panels::Mist, false, "panel");
    // The gauge works in reverse: the teal bar is always whole and this cover lies over it. Fill 1
    // hides the bar completely, which is an empty gauge, and a smaller fill uncovers more of it.
    coverImage.type = engine::ImageType::Filled;
    coverImage.SetFillAmount(1.0f);
    engine::Node& percentNode = lucky.CreateChild("Percent");
    Place(percentNode, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 25}, {100, 60});
    engine::Text& percent = Label(percentNode, "0", 40, engine::TextAlignment::MiddleRight, Ink);
    engine::Node& addNode = lucky.CreateChild("TextBox");
    Place(addNode, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {130, -40}, {-130, 56});
    panel.textBox = &Label(addNode, "", 40, engine::TextAlignment::MiddleLeft, Ink);
    // The template for the boxes that fly to the gauge. It hangs on the canvas, not on the card,
    // and is anchored to the lower left corner, so its anchored position is a plain canvas
    // coordinate.
    engine::Node& boxIcon = canvasNode.CreateChild("FlyingBox");
    boxIcon.SetActive(false);
    Place(boxIcon, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {72, 72});
    Panel(boxIcon, Gold, false, "card");
    auto& spawner = lucky.AddComponent<CanvasTravelingObjectSpawner>();
    spawner.canvas = &canvas;
    spawner.coinTemplate = &boxIcon;
    spawner.endPoint = &boxNode;
    spawner.isWidth = true;

    // Set by BuildLuckyDialog, so the dialog has to be built before luckyBox.text is assigned.
    engine::Text* offer = nullptr;
    engine::Node& dialog = BuildLuckyDialog(canvasNode, offer);
    engine::Node& rewarded = BuildLuckyRewarded(canvasNode);
    auto& luckyBox = lucky.AddComponent<LuckyBox>();
    luckyBox.dialog = &dialog;
    luckyBox.text = offer;
    luckyBox.fieldImage = &coverImage;
    luckyBox.percent = &percent;
    luckyBox.spawner = &spawner;
    luckyBox.dialogRewarded = &rewarded;
    luckyBox.animation = &boxNode;
    luckyBox.diamondsLeast = balance.luckyDiamondsLeast;
    luckyBox.diamondsMost = balance.luckyDiamondsMost;
    const engine::Handle<LuckyBox> luckyHandle(&luckyBox);
    // The dialog's buttons can be wired only now that the LuckyBox exists. The handle is tested on
    // each press because the buttons and the component sit in different branches of the canvas.
    if (engine::Button* watch = ButtonIn(dialog, "Watch"))
        watch->onClick.AddBoundListener([luckyHandle] {
            if (LuckyBox* b = luckyHandle.Get()) b->Reward(std::string(LuckyPlacement));
        });
    if (engine::Button* refuse = ButtonIn(dialog, "NoThanks"))
        refuse->onClick.AddBoundListener([luckyHandle] {
            if (LuckyBox* b = luckyHandle.Get()) {
                // The dialog closes first and then the box hears of the refusal; Cancel runs even
                // when the dialog's node is already gone.
                if (engine::Node* d = b->dialog.Get()) ClosePanel(*d);
                b->Cancel();
            }
        });
    panel.luckyBox = &luckyBox;
    panel.box = &boxNode;

    // The button's own label is left empty, because the Multiplier child below carries the text
    // that the panel sets through t_bonus.
    engine::Button& bonus = At(LabelButton(card, "Bonus", "", panels::Coral, panels::Paper), {230, -190}, {460, 150});
    engine::Node& videoIcon = bonus.node().CreateChild("Video");
    Place(videoIcon, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {80, 80});
    Panel(videoIcon, panels::Paper, false, "icon/play");
    engine::Node& bonusText = bonus.node().CreateChild("Multiplier");
    Fill(bonusText);
    panel.t_bonus = &Label(bonusText, "", 64, engine::TextAlignment::MiddleCenter, panels::Paper);
    engine::Button& claim =
        At(LabelButton(card, "Claim", "Claim", panels::Teal, panels::Paper), {-260, -190}, {420, 150});
    panel.buttonBonus = &bonus.node();
    panel.buttonContinue = &claim.node();
    const engine::Handle<RewardPanel> self(&panel);
    bonus.onClick.AddBoundListener([self] {
        // The button's node is read from the panel at the moment of the press, so no second handle
        // has to be captured.
        if (RewardPanel* p = self.Get()) p->ClaimBonus(p->buttonBonus.Get());
    });
    claim.onClick.AddBoundListener([self] {
        if (RewardPanel* p = self.Get()) p->Continue();
    });

    engine::Node& rateNode = canvasNode.CreateChild("Rate");
    auto& rate = rateNode.AddComponent<Rate>();
    BuildRatePanel(canvasNode, rate);
    panel.rate = &rate;

    panel.capturePanel = &SharePanel::Build(canvasNode).node();
    // This hides the sheet and its card only. The lucky dialogs, the flying box and the rating
    // panel are siblings of the root, each switched off where it was built, so they can show
    // independently of it.
    root.SetActive(false);
    ui.reward = &panel;
}

void LevelEndPanels::BuildChallengePanels(engine::Node& canvasNode, UIManager& ui) {
    const LevelRewardBalance& balance = Balance();
    // The limit on videos watched for extra time comes from the balance file, not from the
    // interface's own default.
    ui.MaxWatch = balance.maxVideos;

    engine::Node& countIn = canvasNode.CreateChild("CountIn");
    Fill(countIn);
    engine::Node& number = countIn.CreateChild("Number");
    Place(number, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {400, 400});
    // The interface gets the label, but the node that is hidden is its parent, CountIn. For
    // TimeLeft below, the label's own node is the hidden one.
    ui.startedChallengeText = &Label(number, "3", 260, engine::TextAlignment::MiddleCenter, Ink);
    countIn.SetActive(false);

    engine::Node& timeLeft = canvasNode.CreateChild("TimeLeft");
    Place(timeLeft, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -190}, {800, 90});
    ui.countdownText = &Label(timeLeft, "", 60, engine::TextAlignment::MiddleCenter, Ink);
    timeLeft.SetActive(false);

    engine::Node& fail = Veil(canvasNode, FailPanelName);
    engine::Node& card = Card(fail, {820, 620});
    Line(card, "Title", "Time's up!", 210, 72);
    // Written once while building. With extraSeconds at 30 it reads "Get 30 more seconds"; the
    // text does not follow later changes.
    Line(card, "Hint", fmt::format("Get {0} more seconds", balance.extraSeconds), 100, 44);
    Line(card, "Caption", "for an extra-time item, or a video when you have none", -170, 30);
    engine::Button& add = At(LabelButton(card, "AddTime", "", panels::Coral, panels::Paper), {0, -40}, {560, 150});
    engine::Node& video = add.node().CreateChild("Video");
    Place(video, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {90, 90});
    Panel(video, panels::Paper, false, "icon/play");
    engine::Node& addLabel = add.node().CreateChild("Count");
    Fill(addLabel);
    ui.watchedTimeLeft = &Label(addLabel, "", 56, engine::TextAlignment::MiddleCenter, panels::Paper);
    // The button's count and its video icon are handed over as separate nodes, so the interface
    // can switch between paying with an item and watching a video.
    ui.textAddTime = &addLabel;
    ui.imageVideo = &video;
    ui.watchAddTime = &add.node();
    engine::Node& giveUp = card.CreateChild("GiveUpGroup");
    // Same place and size as the AddTime button, so the two are meant to replace each other. The
    // group starts hidden, leaving AddTime as the first choice.
    Place(giveUp, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {560, 150});
    engine::Button& quit = At(LabelButton(giveUp, "GiveUp", "Give up", panels::Mist, Ink), {0, 0}, {560, 150});
    // Nothing is captured: the level manager is looked up on each press, and without one the press
    // does nothing.
    quit.onClick.AddBoundListener([] {
        if (LevelManager* levels = LevelManager::Instance())
            levels->LoadAsyncToScene(std::string(RewardPanel::MenuScene));
    });
    giveUp.SetActive(false);
    ui.hideGiveUp = &giveUp;
    fail.SetActive(false);
    ui.failChallengePanel = &fail;

    // The challenge's happy end has a single way out, the Menu button, which leads to the same
    // scene as giving up.
    engine::Node& complete = Veil(canvasNode, CompletePanelName);
    engine::Node& done = Card(complete, {820, 620});
    Line(done, "Title", "Challenge complete!", 150, 64);
    engine::Button& menu = At(LabelButton(done, "Menu", "Menu", panels::Teal, panels::Paper), {0, -150}, {420, 130});
    menu.onClick.AddBoundListener([] {
        if (LevelManager* levels = LevelManager::Instance())
            levels->LoadAsyncToScene(std::string(RewardPanel::MenuScene));
    });
    complete.SetActive(false);
    ui.completeChallengePanel = &complete;
}

}  // namespace game
