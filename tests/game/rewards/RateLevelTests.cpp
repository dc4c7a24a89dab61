/*
 * Covers the rating slider, whose position picks a face and a result from 1 to 5, and the gift
 * popup, which reports its showings to analytics. The slider test wires the component by hand,
 * moves the slider silently through all faces, then changes it with notification to start the
 * preview's animation. The popup test reads the reports back from the analytics file in the
 * world's data directory.
 */
#include "game/rewards/RateLevel.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/rewards/GiftReward.h"
#include "tests/game/services/ServiceTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(RateLevelTest, EachFifthOfTheSliderShowsItsFaceAndAChangeMakesThePreviewRiseAndFade) {
    testing_support::GameWorld world;
    testing_support::OpenEmptyLevel(world);
    engine::Node& root = engine::Node::Create("RateLevel");
    engine::RectTransform::Of(root);
    auto& slider = root.CreateChild("Slider").AddComponent<engine::Slider>();
    // Each sprite is named after its node, so handle and preview start with their own names and
    // match a face only after its sprite was copied to them.
    auto face = [&root](const char* name) {
        auto& image = root.CreateChild(name).AddComponent<engine::Image>();
        image.sprite = name;
        return &image;
    };
    auto& rating = root.AddComponent<game::RateLevel>();
    rating.slider = &slider;
    rating.handle = face("handle");
    rating.preview = face("preview");
    rating.angry = face("angry");
    rating.sad = face("sad");
    rating.like = face("like");
    rating.haha = face("haha");
    rating.love = face("love");
    world.Step();

    // The values sit on the borders: 0.19 is still in the first fifth and 0.2 opens the second.
    // 1.0 would begin a sixth fifth but stays at result 5.
    const struct {
        float value;
        int result;
        const char* face;
    } cases[] = {{0.0f, 1, "angry"}, {0.19f, 1, "angry"}, {0.2f, 2, "sad"},  {0.45f, 3, "like"},
                 {0.6f, 4, "haha"},  {0.79f, 4, "haha"},  {0.8f, 5, "love"}, {1.0f, 5, "love"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // No change event is sent, so the face must be picked up by the step alone, and canRate
        // stays false.
        slider.SetValueWithoutNotify(c.value);
        world.Step();
        EXPECT_EQ(rating.result, c.result);
        EXPECT_EQ(rating.handle->sprite, c.face);
        EXPECT_EQ(rating.preview->sprite, c.face);
        EXPECT_FLOAT_EQ(rating.preview->node().localScale.x, 1.0f + c.value);
    }
    EXPECT_FALSE(rating.canRate) << "only a change by the player counts";

    slider.SetValue(0.5f);
    EXPECT_TRUE(rating.canRate);
    world.StepSeconds(0.9);
    EXPECT_FLOAT_EQ(rating.preview->color.a, 1.0f) << "the preview waits a second";
    // 2.1 s after the change the one-second wait, the rise and the fade are all over.
    world.StepSeconds(1.2);
    const engine::RectTransform& preview = engine::RectTransform::Of(rating.preview->node());
    EXPECT_FLOAT_EQ(preview.anchoredPosition().y, game::RateLevel::ReactRise);
    EXPECT_FLOAT_EQ(rating.preview->color.a, 0.0f);
}

TEST(GiftRewardTest, EveryShowingOfThePopupIsReported) {
    testing_support::GameWorld world;
    testing_support::OpenEmptyLevel(world);
    engine::Node& popup = engine::Node::Create("Gift");
    popup.AddComponent<game::GiftReward>();
    world.Step();
    // The popup was already shown once when it was created, so hiding and showing it again makes
    // the second report.
    popup.SetActive(false);
    popup.SetActive(true);
    world.Step();
    std::ifstream in(world.dataDir() / "analytics.jsonl");
    int reports = 0;
    for (std::string line; std::getline(in, line);) reports += line.find("open_gift_reward_popup") != std::string::npos;
    EXPECT_EQ(reports, 2);
}

}  // namespace
