/*
 * Drives presses, drags and touches through the interface and checks which node receives them, in
 * what order, and what is drawn. The tests build images on the fixture's canvas, send gestures
 * with Tap, Drag or the input object, and compare listener counters, recorded event strings or
 * direct queries with the expected result. Changes made by hand are followed by a world step
 * before the interface is queried. Positions in the gestures are screen points, and the boxes are
 * laid out so that a point falls clearly inside or outside them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/InterfaceFixture.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui_test {
namespace {

using engine::Button;
using engine::Node;
using engine::PointerEvent;
using engine::Vec2;

// Writes every pointer event it receives as "<node>:<event>".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Keeps a reference to the caller's list, so several handlers can write into one sequence and
    // their relative order can be compared. The list must stay alive for as long as events can
    // reach this component.
    explicit Recorder(std::vector<std::string>& target) : events(target) {}
    void OnPointerDown(const PointerEvent& e) override {
        Write("down");
        // Copied, so the press data can still be checked after the gesture has ended.
        lastPress = e;
    }
    void OnPointerUp(const PointerEvent&) override { Write("up"); }
    void OnPointerClick(const PointerEvent&) override { Write("click"); }
    void OnBeginDrag(const PointerEvent&) override { Write("begin"); }
    void OnDrag(const PointerEvent&) override { Write("drag"); }
    void OnEndDrag(const PointerEvent&) override { Write("end"); }
    PointerEvent lastPress;

private:
    void Write(const char* what) { events.push_back(node().name + ":" + what); }
    std::vector<std::string>& events;
};

using Events = std::vector<std::string>;

// The button covers 100 to 200 on both axes. The slide from x = 110 to 190 travels 80 px, far
// beyond the drag threshold, yet still clicks: nothing here handles drags, so no drag takes the
// press away, and the release lands on the same button.
TEST_F(InterfaceTest, ButtonClicksOnlyForAPressAndReleaseOnIt) {
    struct Row {
        const char* name;
        Vec2 from, to;
        bool interactable, enabled;
        int clicks;
    };
    const Row rows[] = {
        {"tap", {150, 150}, {150, 150}, true, true, 1},
        {"slide within, no drag handler", {110, 150}, {190, 160}, true, true, 1},
        {"released outside", {150, 150}, {300, 150}, true, true, 0},
        {"pressed outside", {300, 150}, {150, 150}, true, true, 0},
        {"not interactable", {150, 150}, {150, 150}, false, true, 0},
        {"button disabled", {150, 150}, {150, 150}, true, false, 0},
    };
    Button& button = ImageBox(*canvasNode, "Button", Vec2(100, 100), Vec2(100, 100)).node().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same button and listener serve all rows, so the counter starts again at zero to keep
        // an earlier click out of this row's result.
        clicks = 0;
        button.interactable = row.interactable;
        button.SetEnabled(row.enabled);
        Drag(row.from, row.to, 4);
        EXPECT_EQ(clicks, row.clicks);
        // Checked for all rows, because a press that ends outside or never counted as a click must
        // not leave the button looking held down.
        EXPECT_FALSE(button.isPressed());
    }
}

TEST_F(InterfaceTest, EventsFollowPressDragAndReleaseInOrder) {
    Events events;
    Node& panel = ImageBox(*canvasNode, "Panel", Vec2(0, 0), Vec2(400, 400)).node();
    panel.AddComponent<Recorder>(events);
    // Only a down handler on the child: drags go up to the panel, which then ends the child's press.
    struct DownOnly : engine::Component, engine::IPointerDownHandler, engine::IPointerUpHandler {
        explicit DownOnly(Events& e) : events(e) {}
        void OnPointerDown(const PointerEvent&) override { events.push_back("Thumb:down"); }
        void OnPointerUp(const PointerEvent&) override { events.push_back("Thumb:up"); }
        Events& events;
    };
    // The thumb covers 50 to 150 inside the panel, so a press at (100, 100) lands on the thumb,
    // while one at (300, 300) reaches only the panel.
    ImageBox(panel, "Thumb", Vec2(50, 50), Vec2(100, 100)).node().AddComponent<DownOnly>(events);

    Drag(Vec2(100, 100), Vec2(100, 109), 3);  // 9 px: below the drag threshold
    // The panel stays silent here: under the threshold no drag begins, and the release on the
    // thumb does not turn into a click on its parent.
    EXPECT_EQ(events, (Events{"Thumb:down", "Thumb:up"}));

    events.clear();
    Drag(Vec2(100, 100), Vec2(100, 130), 3);
    // The 30 px move passes the threshold. The panel's begin comes before the thumb's up, and that
    // up is sent while the pointer is still held, not at the release. The release then brings only
    // the panel's end: neither a second up for the thumb nor a click for the panel.
    EXPECT_EQ(events, (Events{"Thumb:down", "Panel:begin", "Thumb:up", "Panel:drag", "Panel:drag", "Panel:end"}));

    events.clear();
    Tap(Vec2(300, 300));
    EXPECT_EQ(events, (Events{"Panel:down", "Panel:up", "Panel:click"}));
    const Recorder* recorder = panel.GetComponent<Recorder>();
    // The press data names both the point where the pointer went down and the node that took the
    // press.
    EXPECT_EQ(recorder->lastPress.pressPosition, Vec2(300, 300));
    EXPECT_EQ(recorder->lastPress.pressedNode.Get(), &panel);
}

// Each row builds its own small interface around the point (100, 100) and names the node that
// should take a press there. Three queries must agree on it: the topmost node, the first raycast
// hit and the input's own test for being over the interface.
TEST_F(InterfaceTest, TopmostPressableElementTakesThePress) {
    struct Row {
        const char* name;
        std::function<void(InterfaceTest&)> build;
        const char* topmost;  // nullptr: nothing pressable
    };
    // The explicit return type matters: without it the lambda would return a Node by value instead
    // of a reference to the node in the scene.
    auto layer = [](InterfaceTest& t, Node& parent, const char* name) -> Node& {
        return t.ImageBox(parent, name, Vec2(0, 0), Vec2(200, 200)).node();
    };
    // The build functions capture the helper above by reference, so they may only run while it is
    // in scope, as they do in the loop below.
    const Row rows[] = {
        {"later sibling on top",
         [&](InterfaceTest& t) {
             layer(t, *t.canvasNode, "A");
             layer(t, *t.canvasNode, "B");
         },
         "B"},
        {"child on top of parent",
         [&](InterfaceTest& t) {
             layer(t, layer(t, *t.canvasNode, "A"), "Child");
             // Moving B to index 0 puts it beneath A, which leaves A's child as the topmost
             // element. Without this, B would be the later sibling and cover both.
             layer(t, *t.canvasNode, "B").SetSiblingIndex(0);
         },
         "Child"},
        {"clear raycast target lets presses through",
         [&](InterfaceTest& t) {
             layer(t, *t.canvasNode, "A");
             layer(t, *t.canvasNode, "B").GetComponent<engine::Image>()->raycastTarget = false;
         },
         "A"},
        {"transparent image still takes presses",
         [&](InterfaceTest& t) {
             layer(t, *t.canvasNode, "A");
             layer(t, *t.canvasNode, "B").GetComponent<engine::Image>()->SetAlpha(0);
         },
         "B"},
        {"disabled image and hidden node do not",
         [&](InterfaceTest& t) {
             layer(t, *t.canvasNode, "A");
             layer(t, *t.canvasNode, "B").GetComponent<engine::Image>()->SetEnabled(false);
             layer(t, *t.canvasNode, "C").SetActive(false);
         },
         "A"},
        {"group that does not block raycasts",
         [&](InterfaceTest& t) {
             layer(t, *t.canvasNode, "A");
             layer(t, *t.canvasNode, "B").AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
         },
         "A"},
        {"masked away",
         [&](InterfaceTest& t) {
             // The image starts at 150 - 150 = 0 and spans 0 to 200, so it does cover the tested
             // point. The viewport's mask begins at 150, however, and cuts that part away, so
             // nothing is left to press.
             Node& viewport = t.Box(*t.canvasNode, "Viewport", Vec2(150, 150), Vec2(100, 100)).node();
             viewport.AddComponent<engine::RectMask>();
             t.ImageBox(viewport, "Outside", Vec2(-150, -150), Vec2(200, 200));
         },
         nullptr},
        {"higher sorting order wins over later canvas",
         [&](InterfaceTest& t) {
             t.canvas->sortingOrder = 5;
             layer(t, *t.canvasNode, "A");
             // Created outside the fixture's canvas, so the loop over that canvas's children does
             // not reach it; the cleanup finds it by name instead.
             Node& second = Node::Create("Second");
             second.AddComponent<engine::Canvas>();
             layer(t, second, "B");
         },
         "A"},
        {"overlay above a camera canvas",
         [&](InterfaceTest& t) {
             layer(t, *t.canvasNode, "A");
             Node& second = Node::Create("Second");
             // Kept inactive while its mode and sorting order are set, so the canvas becomes
             // active with both already in place.
             second.SetActive(false);
             second.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::ScreenCamera;
             // A higher order than the overlay's 0 shows that the render mode decides first:
             // sorting order does not lift a camera canvas above an overlay.
             second.GetComponent<engine::Canvas>()->sortingOrder = 10;
             second.SetActive(true);
             layer(t, second, "B");
         },
         "A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.build(*this);
        world.Step();
        Node* top = world.engine().ui().TopmostAt(Vec2(100, 100));
        if (row.topmost == nullptr) {
            EXPECT_EQ(top, nullptr);
            EXPECT_FALSE(input().IsOverInterface(Vec2(100, 100)));
        } else {
            // An assertion rather than an expectation, because the next line dereferences the
            // pointer. A failure leaves the whole test, so the remaining rows do not run.
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->name, row.topmost);
            const std::vector<engine::InterfaceHit> hits = engine::EventSystem::RaycastInterface(Vec2(100, 100));
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(hits.front().node, top);
            EXPECT_TRUE(input().IsOverInterface(Vec2(100, 100))) << "the gestures' test agrees";
        }
        // Fresh interface for the next row.
        for (std::size_t i = canvasNode->childCount(); i-- > 0;) canvasNode->GetChild(i).Destroy();
        if (Node* second = world.engine().scenes().FindNode("Second")) second->Destroy();
        // One row raises this to 5, which would otherwise carry over and change the order in later
        // rows.
        canvas->sortingOrder = 0;
        world.Step();
    }
}

// The second button spans 400 to 500 in x, past the viewport's edge at 300. The tap at (450, 150)
// hits its rectangle, so only the mask can keep the press from it.
TEST_F(InterfaceTest, ElementScrolledOutOfAMaskedViewportCannotBePressed) {
    Node& viewport = Box(*canvasNode, "Viewport", Vec2(0, 0), Vec2(300, 300)).node();
    viewport.AddComponent<engine::RectMask>();
    Button& inside = ImageBox(viewport, "Inside", Vec2(100, 100), Vec2(100, 100)).node().AddComponent<Button>();
    Button& outside = ImageBox(viewport, "Outside", Vec2(400, 100), Vec2(100, 100)).node().AddComponent<Button>();
    int insideClicks = 0, outsideClicks = 0;
    inside.onClick.AddListener([&] { ++insideClicks; });
    outside.onClick.AddListener([&] { ++outsideClicks; });
    Tap(Vec2(150, 150));
    Tap(Vec2(450, 150));
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(outsideClicks, 0);
}

// The viewport covers (100, 100) to (300, 200). "Partly" runs from x = 100 + 150 = 250 to 350 and
// is cut at 300, so it is clipped but not culled. "Away" starts at 400, wholly outside, and stays
// in the list marked as culled, so code that draws the list has to check that flag.
TEST_F(InterfaceTest, DrawListIsBackToFrontWithMasksAndGroupOpacity) {
    Node& viewport = Box(*canvasNode, "Viewport", Vec2(100, 100), Vec2(200, 100)).node();
    viewport.AddComponent<engine::RectMask>();
    viewport.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    ImageBox(viewport, "Partly", Vec2(150, 0), Vec2(100, 100));
    ImageBox(viewport, "Away", Vec2(300, 0), Vec2(100, 100));
    Node& front = Node::Create("Front");
    front.AddComponent<engine::Canvas>().sortingOrder = 1;
    ImageBox(front, "Popup", Vec2(0, 0), Vec2(50, 50));
    canvas->sortingOrder = 0;
    world.Step();

    std::vector<engine::InterfaceDrawItem> items;
    world.engine().ui().CollectDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->node().name, "Partly");
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clip, (engine::Rect{Vec2(100, 100), Vec2(300, 200)}));
    EXPECT_FALSE(items[0].culled);
    EXPECT_EQ(items[0].corners[0], Vec2(250, 100));
    // The group's 0.5 reaches the item's colour through the parent, as the image's own opacity is
    // not changed here.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_EQ(items[1].graphic->node().name, "Away");
    EXPECT_TRUE(items[1].culled);
    // The popup comes last because its canvas has sorting order 1 against 0; being last means
    // being drawn on top.
    EXPECT_EQ(items[2].graphic->node().name, "Popup");
    EXPECT_FALSE(items[2].clipped);
}

TEST_F(InterfaceTest, PointerOverInterfaceIsAnsweredPerPointer) {
    ImageBox(*canvasNode, "Panel", Vec2(0, 0), Vec2(300, 300));
    input().PressTouch(3, Vec2(100, 100));  // over the panel, and the primary pointer
    input().PressTouch(7, Vec2(500, 500));
    world.Step();
    const engine::InterfaceSystem& ui = world.engine().ui();
    EXPECT_TRUE(ui.IsPointerOverInterface(3));
    EXPECT_FALSE(ui.IsPointerOverInterface(7));
    // An id of -1 asks about the primary pointer, here touch 3, so it gives the same answer as
    // asking for 3.
    EXPECT_TRUE(ui.IsPointerOverInterface(-1));
    EXPECT_FALSE(ui.IsPointerOverInterface(4)) << "no such touch";

    // The first finger lifts; the second does not become primary, so -1 has no touch to ask about.
    input().ReleaseTouch(3, Vec2(100, 100));
    world.Step();
    world.Step();
    EXPECT_FALSE(ui.IsPointerOverInterface(-1));
    input().ReleaseTouch(7, Vec2(500, 500));
    world.Step();

    // Without touches the mouse is the primary pointer.
    input().SetMousePresent(true);
    input().MoveMouse(Vec2(50, 50));
    world.Step();
    EXPECT_TRUE(engine::EventSystem::IsPointerOverInterface());
    input().MoveMouse(Vec2(400, 50));
    world.Step();
    EXPECT_FALSE(engine::EventSystem::IsPointerOverInterface());
}

TEST_F(InterfaceTest, FailingClickListenerIsLoggedAndTheFrameGoesOn) {
    Button& button = ImageBox(*canvasNode, "Button", Vec2(0, 0), Vec2(100, 100)).node().AddComponent<Button>();
    int later = 0, bound = 0;
    // Added before the throwing listener, so it has already run when the exception ends the raise;
    // the listener added after it is not reached.
    button.onClick.AddBoundListener([&bound] { ++bound; });
    button.onClick.AddListener([] { throw std::runtime_error("no coins"); });
    button.onClick.AddListener([&later] { ++later; });
    Tap(Vec2(50, 50));
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(later, 0) << "a failing listener ends the raise";
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "Exception in Button.OnPointerClick on node 'Button': no coins"));
    // Also removes the throwing listener, so the second tap raises the event without an error and
    // only the bound count goes up, from 1 to 2.
    button.onClick.RemoveAllListeners();
    Tap(Vec2(50, 50));
    EXPECT_EQ(bound, 2) << "scene wiring survives RemoveAllListeners";
}

}  // namespace
}  // namespace ui_test
