/*
 * Checks how a canvas turns screen size and scaler settings into a scale factor, a size in canvas
 * units and positions on screen. One canvas and one scaler serve a whole table of rows: each row
 * changes the screen and the scaler, steps the world once and then reads the results.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/InterfaceFixture.h"

namespace ui_test {
namespace {

using engine::CanvasScaleMode;
using engine::RectTransform;
using engine::Vec2;

TEST_F(InterfaceTest, ScalerSizesTheCanvasFromTheReferenceResolution) {
    struct Row {
        int width, height;
        CanvasScaleMode mode;
        float match;
        float scale;
    };
    // With match 0 the width ratio sets the scale, 1440 / 1080 = 4/3; with match 1 the height
    // ratio does, 1920 / 1920 = 1. Match 0.5 expects their geometric mean, sqrt(4/3 * 1) = 1.1547,
    // not the average 1.1667.
    const Row rows[] = {
        {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
        {720, 1280, CanvasScaleMode::ScaleWithScreenSize, 0, 2.0f / 3.0f},
        {1440, 1920, CanvasScaleMode::ScaleWithScreenSize, 0, 4.0f / 3.0f},  // wider tablet: 1080 units wide
        {1440, 1920, CanvasScaleMode::ScaleWithScreenSize, 1, 1},
        {1440, 1920, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.1547005f},
        {1440, 1920, CanvasScaleMode::ConstantPixelSize, 0, 2},
    };
    engine::CanvasScaler& scaler = canvasNode->AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = Vec2(1080, 1920);
    scaler.constantScaleFactor = 2;
    // An element pinned to the canvas's top-right corner shows where the canvas ends on screen.
    RectTransform& corner = Box(*canvasNode, "Corner", Vec2(0.0f), Vec2(0.0f));
    corner.SetAnchors(Vec2(1.0f), Vec2(1.0f));
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " match " << row.match);
        engine::Screen::SetSize(row.width, row.height);
        scaler.mode = row.mode;
        scaler.matchWidthOrHeight = row.match;
        world.Step();
        EXPECT_NEAR(canvas->scaleFactor(), row.scale, 1e-4f);
        const Vec2 size = RectTransform::Of(*canvasNode).rect().size();
        EXPECT_NEAR(size.x, static_cast<float>(row.width) / row.scale, 1e-2f);
        EXPECT_NEAR(size.y, static_cast<float>(row.height) / row.scale, 1e-2f);
        // Overlay: world positions are screen pixels.
        const engine::Vec3 topRight = corner.GetWorldCorners()[0];
        EXPECT_NEAR(topRight.x, static_cast<float>(row.width), 1e-2f);
        EXPECT_NEAR(topRight.y, static_cast<float>(row.height), 1e-2f);
    }
}

}  // namespace
}  // namespace ui_test
