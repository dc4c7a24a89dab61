#pragma once
// A screen-overlay canvas at one pixel per canvas unit on a 720 x 1280 screen, with helpers that
// place boxes by their lower-left corner and drive touches over real frames.

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {

class InterfaceTest : public testing::Test {
public:
    InterfaceTest() {
        canvasNode = &engine::Node::Create("Canvas");
        canvas = &canvasNode->AddComponent<engine::Canvas>();
    }

    engine::InputState& input() { return world.engine().input(); }

    /// A child node with a rectangle whose lower-left corner sits at `corner` from the parent's
    /// lower-left corner (point anchors and pivot at the bottom left).
    engine::RectTransform& Box(engine::Node& parent, std::string name, engine::Vec2 corner, engine::Vec2 size) {
        engine::Node& node = parent.CreateChild(std::move(name));
        engine::RectTransform& rect = engine::RectTransform::Of(node);
        rect.SetAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
        rect.SetPivot(engine::Vec2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        return rect;
    }
    /// A box with an image, so presses land on it.
    engine::RectTransform& ImageBox(engine::Node& parent, std::string name, engine::Vec2 corner, engine::Vec2 size) {
        engine::RectTransform& rect = Box(parent, std::move(name), corner, size);
        rect.node().AddComponent<engine::Image>();
        return rect;
    }

    void Tap(engine::Vec2 at, int id = 0) {
        input().PressTouch(id, at);
        world.Step();
        input().ReleaseTouch(id, at);
        world.Step();
    }
    /// Presses at `from`, moves to `to` in `steps` frames, and releases there (one more frame).
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps, int id = 0) {
        input().PressTouch(id, from);
        world.Step();
        for (int i = 1; i <= steps; ++i) {
            input().MoveTouch(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            world.Step();
        }
        input().ReleaseTouch(id, to);
        world.Step();
    }

    testing_support::TestWorld world;
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
