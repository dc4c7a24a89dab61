// One frame of interface work for a level-sized interface of 500 elements: the tray's tabs with
// their scroll views and thumbnail rows, the tab bar, and a few panels of buttons and texts.

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vec2;

// The tray takes 227 elements: itself, the tab bar, and 45 for each of the five tabs. The top bar
// makes 228, and 136 buttons with a caption each fill the remaining 272. The canvas node is not
// counted.
constexpr int TargetElements = 500;

// Builds the interface in an engine of its own and counts the elements. Both members are
// initialised before the constructor's body runs, so the engine exists before the first node and
// the count starts at zero. The tray must come before the panels, which fill only what is left of
// the target.
class BenchInterface {
public:
    BenchInterface() {
        engine.screen() = engine::ScreenInfo{1080, 1920, 0, 0, 0, 1080, 1920};
        Node& canvasNode = Node::Create("Canvas");
        canvasNode.AddComponent<engine::Canvas>();
        auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
        scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = Vec2(1080, 1920);
        BuildTray(canvasNode);
        BuildPanels(canvasNode);
        // One frame runs here so that the first pass over the new nodes stays out of the
        // benchmarks' timing.
        engine.RunFrame(1.0 / 60);
    }

    engine::Engine engine;
    int elements = 0;

private:
    // With anchors and pivot at zero, the corner is the offset from the parent's lower-left corner
    // to the element's own. Elements have to be made through here to be counted.
    RectTransform& Element(Node& parent, const std::string& name, Vec2 corner, Vec2 size) {
        Node& node = parent.CreateChild(name);
        RectTransform& rect = RectTransform::Of(node);
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        ++elements;
        return rect;
    }

    void BuildTray(Node& canvasNode) {
        Node& tray = Element(canvasNode, "Tray", Vec2(0, 0), Vec2(1080, 400)).node();
        Node& bar = Element(tray, "TabBar", Vec2(0, 300), Vec2(1080, 100)).node();
        auto& group = bar.AddComponent<engine::ToggleGroup>();
        constexpr int Tabs = 5;
        constexpr int Thumbnails = 40;
        for (int t = 0; t < Tabs; ++t) {
            Node& tab = Element(bar, "Tab", Vec2(200.0f * static_cast<float>(t), 0), Vec2(190, 100)).node();
            tab.AddComponent<engine::Image>();
            tab.AddComponent<engine::Toggle>().SetGroup(&group);
            Element(tab, "Label", Vec2(0.0f), Vec2(190, 100)).node().AddComponent<engine::Text>().text =
                std::to_string(t + 1);

            // The five scroll views cover the same rectangle and none is switched off here, so
            // they lie stacked over one another.
            RectTransform& view = Element(tray, "Scroll", Vec2(0, 0), Vec2(1080, 300));
            view.node().AddComponent<engine::Image>();
            RectTransform& viewport = Element(view.node(), "Viewport", Vec2(0, 0), Vec2(1080, 300));
            viewport.node().AddComponent<engine::RectMask>();
            RectTransform& content = Element(viewport.node(), "Content", Vec2(0, 0), Vec2(0, 300));
            content.SetAnchors(Vec2(0, 1), Vec2(0, 1));
            content.SetPivot(Vec2(0, 1));
            content.node().AddComponent<engine::HorizontalRow>().spacing = 10;
            auto& scroll = view.node().AddComponent<engine::ScrollRect>();
            scroll.content = &content;
            scroll.viewport = &viewport;
            scroll.vertical = false;
            // Forty thumbnails of 200 with 39 gaps of 10 come to 8390 units, against a viewport
            // 1080 wide.
            for (int i = 0; i < Thumbnails; ++i) {
                Node& thumb = Element(content.node(), "Thumb", Vec2(0.0f), Vec2(200, 280)).node();
                thumb.AddComponent<engine::Image>();
            }
        }
    }

    void BuildPanels(Node& canvasNode) {
        Node& top = Element(canvasNode, "TopBar", Vec2(0, 1700), Vec2(1080, 220)).node();
        int i = 0;
        // Columns repeat after ten buttons at the same height, so button 10 lies on button 0. The
        // count is checked again before the caption, because the button alone may have reached the
        // target.
        while (elements < TargetElements) {
            Node& button = Element(top, "Button", Vec2(static_cast<float>(i % 10) * 100, 0), Vec2(90, 90)).node();
            button.AddComponent<engine::Image>();
            button.AddComponent<engine::Button>();
            if (elements < TargetElements)
                Element(button, "Caption", Vec2(0.0f), Vec2(90, 30)).node().AddComponent<engine::Text>().text =
                    "<b>go</b>";
            ++i;
        }
    }
};

// The hit test the gestures and the event system make for one finger, then the layout pass.
void BM_HitTestAndLayout(benchmark::State& state) {
    BenchInterface ui;
    engine::InterfaceSystem& system = ui.engine.ui();
    const Vec2 points[] = {{500, 150}, {300, 350}, {40, 1750}, {700, 1000}};
    std::size_t k = 0;
    for (auto _ : state) {
        // The points take turns, so the reported time is a mean over the scroll views, the second
        // tab, the top bar's first column and the empty middle of the screen.
        benchmark::DoNotOptimize(system.TopmostAt(points[k++ % 4]));
        system.RebuildLayout();
    }
    state.counters["elements"] = ui.elements;
}
BENCHMARK(BM_HitTestAndLayout)->Unit(benchmark::kMicrosecond);

// A whole engine frame with a finger going down and up on the tray in turn.
void BM_InterfaceFrame(benchmark::State& state) {
    BenchInterface ui;
    engine::InputState& input = ui.engine.input();
    bool down = false;
    for (auto _ : state) {
        // Press and release alternate at one point, starting with the press, so the reported time
        // is the mean of the two kinds of frame.
        if (down)
            input.ReleaseTouch(0, Vec2(500, 150));
        else
            input.PressTouch(0, Vec2(500, 150));
        down = !down;
        ui.engine.RunFrame(1.0 / 60);
    }
    state.counters["elements"] = ui.elements;
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
