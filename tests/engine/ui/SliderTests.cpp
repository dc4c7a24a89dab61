/*
 * Checks how a slider turns code calls and touches into a stored value, change notifications and
 * the width of its fill. Both tests collect the notified values in a vector. The first sets values
 * directly; the second drives a simulated touch and steps the world after each input before
 * reading the result.
 */
#include "engine/ui/Slider.h"

#include "tests/engine/ui/InterfaceFixture.h"

#include <vector>

namespace ui_test {
namespace {

using engine::Slider;
using engine::Vec2;

TEST_F(InterfaceTest, SliderClampsRoundsAndNotifiesOnlyChanges) {
    struct Row {
        bool wholeNumbers;
        float set, stored;
        bool notified;
    };
    // The rows share one slider, so their order matters: the second 0.25 is silent only because
    // the first already stored it. Whole numbers round to the nearest, so 0.6 becomes 1 and 0.4
    // becomes 0.
    const Row rows[] = {
        {false, 0.25f, 0.25f, true}, {false, 0.25f, 0.25f, false}, {false, 7, 1, true},
        {false, -3, 0, true},        {true, 0.6f, 1, true},        {true, 0.4f, 0, true},
    };
    Slider& slider = Box(*canvasNode, "Slider", Vec2(0.0f), Vec2(100, 20)).node().AddComponent<Slider>();
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "set " << row.set << " whole " << row.wholeNumbers);
        heard.clear();
        slider.wholeNumbers = row.wholeNumbers;
        slider.SetValue(row.set);
        EXPECT_FLOAT_EQ(slider.value(), row.stored);
        EXPECT_EQ(heard, row.notified ? std::vector<float>{row.stored} : std::vector<float>{});
    }
    heard.clear();
    slider.SetValueWithoutNotify(1);
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(InterfaceTest, DraggingAlongTheSliderSetsItsValueAndMovesTheFill) {
    engine::RectTransform& track = ImageBox(*canvasNode, "Slider", Vec2(100, 100), Vec2(200, 40));
    Slider& slider = track.node().AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    engine::RectTransform& fill = Box(track.node(), "Fill", Vec2(0.0f), Vec2(0.0f));
    fill.SetSizeDelta(Vec2(0.0f));
    slider.fillRect = &fill;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

    // The track starts at x 100 and is 200 wide: 50 / 200 of the range 0 to 10 is 2.5, and 54 /
    // 200 is 2.7.
    input().PressTouch(0, Vec2(150, 120));  // a quarter along
    world.Step();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    input().MoveTouch(0, Vec2(154, 120));  // a drag starts at once, without the threshold
    world.Step();
    EXPECT_FLOAT_EQ(slider.value(), 2.7f);
    input().MoveTouch(0, Vec2(500, 120));
    world.Step();
    input().ReleaseTouch(0, Vec2(500, 120));
    world.Step();
    EXPECT_FLOAT_EQ(slider.value(), 10);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 2.7f, 10}));
    EXPECT_FLOAT_EQ(fill.rect().width(), 200);

    slider.SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(fill.rect().width(), 100);
    slider.interactable = false;
    // At 20 / 200 along, this tap would set 1 if the slider still took input.
    Tap(Vec2(120, 120));
    EXPECT_FLOAT_EQ(slider.value(), 5);
}

}  // namespace
}  // namespace ui_test
