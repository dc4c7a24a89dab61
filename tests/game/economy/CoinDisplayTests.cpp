/*
 * Runs coin and diamond counters in a simulated level, from a change in the wallet to the text on
 * screen. The fixture loads a scene holding a canvas, a chest and three counters, each with its
 * own spawner. Tests change the balance through game::Storage, which tells the counters; a counter
 * then sends icons flying from the chest, rolls its number or shows the balance at once. Nothing
 * moves until the test advances time with world.Step or StepSeconds, so the waits are chosen
 * against flight and roll times.
 */
#include "game/economy/CoinDisplay.h"

#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CanvasTravelingCoin.h"
#include "game/economy/SaveSystem.h"
#include "game/economy/Storage.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A half-size screen: the canvas is 1080 units wide over 540 pixels, so every screen point
// counts twice in canvas units.
constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;

/// A level's canvas with a coin counter at the top (its icon left of the number), a diamond
/// counter, and a chest lower down where rewards are won.
class CoinDisplayTest : public testing::Test {
protected:
    // The screen size is set before the scene loads because the canvas scale is worked out from
    // it. The builder assigns chest and the counter handles as it runs, so loading "Level" again
    // points them at the new objects.
    CoinDisplayTest() {
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        engine::SceneManager::Register("Level", [this](engine::Scene& scene) {
            engine::Node& canvasNode = scene.CreateNode("Canvas");
            auto& surface = canvasNode.AddComponent<engine::Canvas>();
            auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
            scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
            scaler.referenceResolution = {1080, 1920};
            // With 0 the width alone sets the scale: 540 / 1080 = 0.5, which makes the canvas 960
            // / 0.5 = 1920 units high. The positions expected in the flight test depend on this.
            scaler.matchWidthOrHeight = 0;
            engine::Node& icon = canvasNode.CreateChild("CoinIcon");
            // The template stays inactive and carries no CanvasTravelingCoin, so Flying() does not
            // count it.
            icon.SetActive(false);
            Place(icon, {0, 0}, {0, 0}, {64, 64});
            icon.AddComponent<engine::Image>();
            chest = &canvasNode.CreateChild("Chest");
            Place(*chest, {0.5f, 0.5f}, {0, -300}, {200, 200});
            coins = &Counter(canvasNode, "Coins", game::MoneyType::Coin, {-200, -80}, surface, icon);
            coinsRight = &Counter(canvasNode, "CoinsRight", game::MoneyType::Coin, {300, -80}, surface, icon);
            coinsRight->node().SetActive(false);
            diamonds = &Counter(canvasNode, "Diamonds", game::MoneyType::Diamond, {200, -80}, surface, icon);
        });
        engine::SceneManager::LoadScene("Level");
        world.Step();
    }
    // Both anchors sit on one point, so the size is absolute and the position runs from that point
    // to the node's centre. The chest's y, for example, is 0.5 * 1920 - 300 = 660.
    static void Place(engine::Node& node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        engine::RectTransform& rect = engine::RectTransform::Of(node);
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
    }
    static game::CoinDisplay& Counter(engine::Node& canvasNode, const std::string& name, game::MoneyType type,
                                      engine::Vec2 position, engine::Canvas& surface, engine::Node& icon) {
        engine::Node& root = canvasNode.CreateChild(name);
        // The node is inactive until the type, spawner and icon are set, so code that runs on
        // activation finds them in place.
        root.SetActive(false);
        Place(root, {0.5f, 1}, position, {300, 100});
        root.AddComponent<engine::Text>();
        engine::Node& mark = root.CreateChild("Icon");
        Place(mark, {0, 0.5f}, {40, 0}, {80, 80});
        auto& spawner = root.AddComponent<game::CanvasTravelingObjectSpawner>();
        spawner.canvas = &surface;
        spawner.coinTemplate = &icon;
        spawner.diamondTemplate = &icon;
        auto& display = root.AddComponent<game::CoinDisplay>();
        display.type = type;
        display.spawner = &spawner;
        display.setting.coin = &mark;
        root.SetActive(true);
        return display;
    }
    // Icons in flight are direct children of the canvas, beside the chest. One that has landed can
    // stay in the tree until it is destroyed, so those pending destruction are left out. The
    // result keeps child order, which lets tests match an index to a launch position.
    std::vector<game::CanvasTravelingCoin*> Flying() const {
        std::vector<game::CanvasTravelingCoin*> icons;
        const engine::Node& canvasNode = chest->parent() != nullptr ? *chest->parent() : *chest;
        for (std::size_t i = 0; i < canvasNode.childCount(); ++i)
            if (auto* icon = canvasNode.GetChild(i).GetComponent<game::CanvasTravelingCoin>();
                icon && !icon->node().isPendingDestroy())
                icons.push_back(icon);
        return icons;
    }
    static std::string Text(const game::CoinDisplay& display) { return display.setting.text->text; }
    /// The number the counter reads after each icon lands, until none flies.
    std::vector<std::string> WatchLandings(const game::CoinDisplay& display) {
        std::vector<std::string> seen{Text(display)};
        // The reading is chained after the callback already on the icon, because that callback
        // steps the counter; replacing it would leave the number unchanged. The frame limit below
        // ends the wait if an icon never lands.
        for (game::CanvasTravelingCoin* icon : Flying())
            icon->SetOnFinished(
                game::Chain(icon->GetOnFinished(), [&seen, &display] { seen.push_back(Text(display)); }));
        for (int frame = 0; frame < 200 && !Flying().empty(); ++frame) world.Step();
        return seen;
    }
    static void Store(int coinBalance) { game::SaveSystem::SaveInt("Coin", coinBalance); }

    testing_support::GameWorld world;
    engine::Handle<engine::Node> chest;
    engine::Handle<game::CoinDisplay> coins, coinsRight, diamonds;
};

TEST_F(CoinDisplayTest, AFreshInstallShowsNoCoinsAndNoDiamonds) {
    EXPECT_EQ(Text(*coins), "0");
    EXPECT_EQ(Text(*diamonds), "0");
}

// The rows share one wallet, so each starts at the reading where the row before ended. An icon
// adds amount / count: 12 flies as 4 icons of 3, giving 115, 118, 121, 124. With 7 the running
// value is 103.5, shown as 104, then exactly 107, so rounding does not build up.
TEST_F(CoinDisplayTest, EachLandingIconStepsTheCounterByItsShare) {
    struct Row {
        int amount;
        std::vector<std::string> readings;
    };
    const std::vector<Row> rows{
        {7, {"100", "104", "107"}},  // two icons of 3.5, halves to even
        {5, {"107", "108", "109", "110", "111", "112"}},
        {12, {"112", "115", "118", "121", "124"}},
        {100, {"124", "134", "144", "154", "164", "174", "184", "194", "204", "214", "224"}},
    };
    game::Storage::Ensure().AddCoin(100);
    // AddCoin rolls the number, and the first reading must be a settled "100".
    world.StepSeconds(0.5);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.amount);
        game::Storage::Ensure().AddFlyingCoin(r.amount, chest.Get());
        EXPECT_EQ(Flying().size(), static_cast<std::size_t>(game::Storage::FlyingCount(r.amount)));
        EXPECT_EQ(WatchLandings(*coins), r.readings);
        EXPECT_EQ(Text(*coins), std::to_string(game::Storage::Ensure().TotalCoin()));
    }
}

TEST_F(CoinDisplayTest, IconsLeaveTheChestOnArcsAndLandOnTheCounterIconWithinTheirFlightTime) {
    game::Storage::Ensure().AddFlyingCoin(4, chest.Get());
    const std::vector<game::CanvasTravelingCoin*> icons = Flying();
    ASSERT_EQ(icons.size(), 4u);
    // The chest's centre is at screen (270, 330): canvas (540, 660). The counter icon sits 40
    // units right of the counter's left edge: canvas x 540 - 200 - 150 + 40 = 230, y 1920 - 80.
    const engine::Vec3 bulges[] = {{0, 150, 0}, {150, 0, 0}, {0, -150, 0}, {-150, 0, 0}};
    // Four icons are spaced a quarter turn apart, clockwise from the top, each bulging 150 units
    // from the straight path.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(icons[i]->startAnchoredPosition.x, 540, 0.01);
        EXPECT_NEAR(icons[i]->startAnchoredPosition.y, 660, 0.01);
        EXPECT_NEAR(icons[i]->endAnchoredPosition.x, 230, 0.01);
        EXPECT_NEAR(icons[i]->endAnchoredPosition.y, 1840, 0.01);
        EXPECT_NEAR(icons[i]->trajectoryCurvedOffset.x, bulges[i].x, 0.01);
        EXPECT_NEAR(icons[i]->trajectoryCurvedOffset.y, bulges[i].y, 0.01);
        // Flight time is 1 / speed, so these bounds give 1 / 1.49 = 0.67 s to 1 / 0.8 = 1.25 s.
        // The checks below at 0.5 s and 1.3 s fall on either side of that range.
        EXPECT_GE(icons[i]->speed, 0.8f);
        EXPECT_LE(icons[i]->speed, 1.49f);
    }
    world.StepSeconds(0.5);
    EXPECT_EQ(Flying().size(), 4u) << "none lands before two thirds of a second";
    world.StepSeconds(0.8);
    EXPECT_TRUE(Flying().empty()) << "all land within 1.25 s";
    EXPECT_EQ(Text(*coins), "4");
}

TEST_F(CoinDisplayTest, AHiddenCounterShowsTheNewBalanceAtOnceAndLaunchesNothing) {
    coinsRight->node().SetActive(false);
    coins->node().SetActive(false);
    game::Storage::Ensure().AddFlyingCoin(50, chest.Get());
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(Text(*coins), "50");
    // Showing the counter again must neither replay the gain nor return to the old number.
    coins->node().SetActive(true);
    world.Step();
    EXPECT_EQ(Text(*coins), "50");
}

TEST_F(CoinDisplayTest, TwoCountersEachLaunchTheirOwnBurstToTheirOwnIcon) {
    coinsRight->node().SetActive(true);
    world.Step();
    game::Storage::Ensure().AddFlyingCoin(3, chest.Get());
    const std::vector<game::CanvasTravelingCoin*> icons = Flying();
    // Each counter launches three icons, one burst after the other, so index 0 belongs to the left
    // counter and index 3 to the right one.
    ASSERT_EQ(icons.size(), 6u);
    EXPECT_NEAR(icons[0]->endAnchoredPosition.x, 230, 0.01);
    EXPECT_NEAR(icons[3]->endAnchoredPosition.x, 540 + 300 - 150 + 40, 0.01);
    world.StepSeconds(1.5);
    EXPECT_EQ(Text(*coins), "3");
    EXPECT_EQ(Text(*coinsRight), "3");
}

TEST_F(CoinDisplayTest, SpendingRollsTheNumberWithoutIcons) {
    game::Storage::Ensure().AddCoin(1000);
    world.StepSeconds(0.5);
    game::Storage::Ensure().AddCoin(-300);
    EXPECT_TRUE(Flying().empty());
    // Three frames catch the roll from 1000 to 700 midway, when the text already has three digits.
    world.Step(3);
    EXPECT_TRUE(coins->IsRolling());
    EXPECT_EQ(Text(*coins).size(), 3u) << "the changing places spin, the length is the new one";
    world.StepSeconds(0.25);
    EXPECT_FALSE(coins->IsRolling());
    EXPECT_EQ(Text(*coins), "700");
}

TEST_F(CoinDisplayTest, OverlappingGainsAndSpendsEndOnTheBalance) {
    // Two bursts in flight at once, a purchase in between, and a flying loss with no icons.
    game::Storage& wallet = game::Storage::Ensure();
    wallet.AddFlyingCoin(7, chest.Get());
    // At 0.3 s the first burst is still in the air, since the fastest icon needs about 0.67 s. The
    // end value is 7 + 30 - 5 = 32.
    world.StepSeconds(0.3);
    wallet.AddFlyingCoin(30, chest.Get());
    wallet.AddCoin(-5);
    world.StepSeconds(2.0);
    EXPECT_EQ(Text(*coins), "32");
    // A negative amount launches no icons, so the text must be right without advancing a frame.
    wallet.AddFlyingCoin(-2, nullptr);
    EXPECT_EQ(Text(*coins), "30");
    EXPECT_EQ(wallet.TotalCoin(), 30);
}

/// Remembers the names of the clips started, as a sound device would hear them.
class HeardSounds final : public engine::AudioBackend {
public:
    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings&) override {
        heard->push_back(clip ? clip->name : "");
        return heard->size();
    }
    void Update(engine::VoiceId, const engine::VoiceSettings&) override {}
    void Stop(engine::VoiceId) override {}
    // Shared because the engine takes ownership of the device, while the test goes on reading the
    // list.
    std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
};

TEST_F(CoinDisplayTest, EachLandingIconChimesWithItsCurrencysSound) {
    auto device = std::make_unique<HeardSounds>();
    const auto heard = device->heard;
    world.engine().SetAudioBackend(std::move(device));
    auto chime = std::make_shared<engine::AudioClip>();
    chime->name = "coin";
    chime->samples.assign(480, 0.0f);
    coins->spawner->coinAudio = chime;
    // With no diamond clip, a chime chosen for the wrong currency could not be heard as "coin".
    coins->spawner->diamondAudio = nullptr;
    game::Storage::Ensure().AddFlyingCoin(3, chest.Get());
    world.StepSeconds(1.5);
    EXPECT_EQ(*heard, (std::vector<std::string>{"coin", "coin", "coin"}));
    // The chime belongs to the arrival callback, so icons spawned directly after it is cleared
    // land silently and the count stays at 3.
    coins->spawner->onFinished = nullptr;
    coins->spawner->SpawnObjectsCircular(2, 150, game::MoneyType::Coin);  // no arrival step: no chime
    world.StepSeconds(1.5);
    EXPECT_EQ(heard->size(), 3u);
}

TEST_F(CoinDisplayTest, ACounterStartsFromTheStoredBalanceOfItsCurrency) {
    // The balances must be on disk before the reload, because the new counters read them as they
    // start.
    Store(321);
    game::SaveSystem::SaveInt("Diamond", 9);
    engine::SceneManager::LoadScene("Level");
    world.Step(2);
    EXPECT_EQ(Text(*coins), "321");
    EXPECT_EQ(Text(*diamonds), "9");
}

}  // namespace
