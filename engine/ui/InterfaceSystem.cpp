#include "engine/ui/InterfaceSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

namespace engine {

constexpr std::string_view PointerHandlerFailedLine = "Exception in {0}.{1} on node '{2}': {3}";

namespace {

// --- Walking a canvas in draw order ---

struct WalkState {
    Mat4 toScreen{1.0f};
    const Vec2* probe = nullptr;  // a hit test's point: subtrees masked away from it are skipped
    Rect parentRect;
    Rect clip;
    bool clipped = false;
    float alpha = 1;
    bool blocksRaycasts = true;
};

Rect ScreenBounds(const Mat4& toScreen, const Rect& local) {
    const std::array<Vec2, 4> corners{
        Vec2(toScreen * Vec4(local.min.x, local.min.y, 0, 1)), Vec2(toScreen * Vec4(local.min.x, local.max.y, 0, 1)),
        Vec2(toScreen * Vec4(local.max.x, local.max.y, 0, 1)), Vec2(toScreen * Vec4(local.max.x, local.min.y, 0, 1))};
    Rect bounds{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

// The child's local-to-screen matrix; most interface nodes are neither turned nor scaled.
Mat4 ChildMatrix(const Mat4& parent, const Node& node) {
    if (node.localRotation == IdentityRotation() && node.localScale == Vec3(1.0f)) {
        Mat4 m = parent;
        m[3] = parent * Vec4(node.localPosition, 1.0f);
        return m;
    }
    return parent * node.localMatrix();
}

// Calls visit(graphic, state, ownRect) for every enabled graphic of the node's active subtree.
template <class Visit>
void WalkNode(const Node& node, const WalkState& parent, const Mat4* canvasMatrix, Visit& visit) {
    if (!node.activeSelf()) return;
    WalkState state = parent;
    state.toScreen = canvasMatrix != nullptr ? *canvasMatrix : ChildMatrix(parent.toScreen, node);
    const RectTransform* rect = RectTransform::Find(node);
    const Rect own = rect != nullptr ? rect->RectIn(parent.parentRect) : Rect{};
    if (rect != nullptr) {
        if (const CanvasGroup* group = rect->enabledGroup()) {
            state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
            state.blocksRaycasts =
                group->ignoreParentGroups ? group->blocksRaycasts : state.blocksRaycasts && group->blocksRaycasts;
        }
        if (rect->enabledMask() != nullptr) {
            const Rect bounds = ScreenBounds(state.toScreen, own);
            state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
            state.clipped = true;
            if (state.probe != nullptr && !state.clip.Contains(*state.probe)) return;
        }
        for (const Handle<Graphic>& handle : rect->enabledGraphics())
            if (const Graphic* graphic = handle.Get(); graphic != nullptr && graphic->isActiveAndEnabled())
                visit(*graphic, state, own);
    }
    state.parentRect = own;
    for (std::size_t i = 0; i < node.childCount(); ++i) WalkNode(node.GetChild(i), state, nullptr, visit);
}

template <class Visit>
void WalkCanvas(const Canvas& canvas, Visit& visit, const Vec2* probe = nullptr) {
    const Mat4 matrix = canvas.ScreenMatrix();
    WalkState top;
    top.probe = probe;
    if (const RectTransform* rect = RectTransform::Find(canvas.node())) top.parentRect = rect->ParentRect();
    WalkNode(canvas.node(), top, &matrix, visit);
}

bool HitsGraphic(const WalkState& state, const Rect& own, Vec2 screen) {
    if (!state.blocksRaycasts) return false;
    if (state.clipped && !state.clip.Contains(screen)) return false;
    const glm::mat2 linear{Vec2(state.toScreen[0]), Vec2(state.toScreen[1])};
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    return own.Contains(glm::inverse(linear) * (screen - Vec2(state.toScreen[3])));
}

// --- Handlers ---

template <class I>
Node* FindHandler(Node* from) {
    for (Node* n = from; n != nullptr; n = n->parent()) {
        for (std::size_t i = 0; i < n->componentCount(); ++i) {
            Component& component = n->GetComponentAt(i);
            if (component.isActiveAndEnabled() && dynamic_cast<I*>(&component) != nullptr) return n;
        }
    }
    return nullptr;
}

// Sends the event to every active, enabled component of the node implementing I. A failing
// handler is logged and the others still run.
template <class I, class Method>
void Send(Node* node, PointerEvent& e, Method method, std::string_view step) {
    if (node == nullptr) return;
    for (std::size_t i = 0; i < node->componentCount(); ++i) {
        Component& component = node->GetComponentAt(i);
        I* handler = dynamic_cast<I*>(&component);
        if (handler == nullptr || !component.isActiveAndEnabled()) continue;
        try {
            (handler->*method)(e);
        } catch (const std::exception& failure) {
            Log::Error(fmt::format(PointerHandlerFailedLine, component.TypeName(), step, node->name, failure.what()));
        } catch (...) {
            Log::Error(
                fmt::format(PointerHandlerFailedLine, component.TypeName(), step, node->name, "unknown exception"));
        }
    }
}

template <class T>
void Forget(std::vector<Handle<T>>& list, T& item) {
    std::erase_if(list, [&](const Handle<T>& h) { return !h || h.Get() == &item; });
}

}  // namespace

InterfaceSystem::InterfaceSystem(InputState& inputState) : input(inputState) {
    input.SetOverInterfaceTest([this](Vec2 screen) { return TopmostAt(screen) != nullptr; });
}

InterfaceSystem::~InterfaceSystem() { input.SetOverInterfaceTest(nullptr); }

// --- Registration ---

void InterfaceSystem::AddCanvas(Canvas& canvas) {
    Forget(canvases, canvas);
    canvases.emplace_back(&canvas);
    newCanvases.emplace_back(&canvas);
}
void InterfaceSystem::RemoveCanvas(Canvas& canvas) { Forget(canvases, canvas); }
void InterfaceSystem::AddRow(HorizontalRow& row) {
    Forget(rows, row);
    rows.emplace_back(&row);
}
void InterfaceSystem::RemoveRow(HorizontalRow& row) { Forget(rows, row); }

std::vector<Canvas*> InterfaceSystem::OrderedCanvases() const {
    std::vector<Canvas*> ordered;
    ordered.reserve(canvases.size());
    for (const Handle<Canvas>& handle : canvases)
        if (Canvas* canvas = handle.Get(); canvas != nullptr && canvas->isActiveAndEnabled() && canvas->IsRootCanvas())
            ordered.push_back(canvas);
    // Back to front: screen overlays draw after everything seen through cameras.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
        const bool overlayA = a->renderMode == CanvasRenderMode::ScreenOverlay;
        const bool overlayB = b->renderMode == CanvasRenderMode::ScreenOverlay;
        if (overlayA != overlayB) return overlayB;
        return a->sortingOrder < b->sortingOrder;
    });
    return ordered;
}

// --- Queries ---

std::vector<InterfaceHit> InterfaceSystem::Raycast(Vec2 screen) const {
    std::vector<InterfaceHit> hits;
    const std::vector<Canvas*> ordered = OrderedCanvases();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const std::size_t first = hits.size();
        auto visit = [&](const Graphic& graphic, const WalkState& state, const Rect& own) {
            if (graphic.raycastTarget && HitsGraphic(state, own, screen))
                hits.push_back(InterfaceHit{const_cast<Graphic*>(&graphic), &graphic.node(), *it});
        };
        WalkCanvas(**it, visit, &screen);
        std::reverse(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end());
    }
    return hits;
}

Node* InterfaceSystem::TopmostAt(Vec2 screen) const {
    const std::vector<Canvas*> ordered = OrderedCanvases();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        Node* top = nullptr;
        auto visit = [&](const Graphic& graphic, const WalkState& state, const Rect& own) {
            if (graphic.raycastTarget && HitsGraphic(state, own, screen)) top = &graphic.node();
        };
        WalkCanvas(**it, visit, &screen);
        if (top != nullptr) return top;
    }
    return nullptr;
}

bool InterfaceSystem::IsPointerOverInterface(int pointerId) const {
    if (pointerId == -1) {
        pointerId = input.primaryPointerId();
        if (pointerId < 0) {
            const bool mouseInUse = input.hasMouse() || input.pointerHeld() || input.pointerUp();
            return mouseInUse && TopmostAt(input.mousePosition()) != nullptr;
        }
    }
    for (const Touch& touch : input.allTouches())
        if (touch.id == pointerId) return TopmostAt(touch.position) != nullptr;
    return false;
}

void InterfaceSystem::CollectDrawList(std::vector<InterfaceDrawItem>& items) const {
    for (const Canvas* canvas : OrderedCanvases()) {
        auto visit = [&](const Graphic& graphic, const WalkState& state, const Rect& own) {
            InterfaceDrawItem item;
            item.graphic = &graphic;
            item.corners = {Vec2(state.toScreen * Vec4(own.min.x, own.min.y, 0, 1)),
                            Vec2(state.toScreen * Vec4(own.min.x, own.max.y, 0, 1)),
                            Vec2(state.toScreen * Vec4(own.max.x, own.max.y, 0, 1)),
                            Vec2(state.toScreen * Vec4(own.max.x, own.min.y, 0, 1))};
            item.color = graphic.color;
            item.color.a *= state.alpha;
            item.clipped = state.clipped;
            item.clip = state.clip;
            item.culled = state.clipped && state.clip.Intersect(ScreenBounds(state.toScreen, own)).IsEmpty();
            items.push_back(item);
        };
        WalkCanvas(*canvas, visit);
    }
}

// --- Pointer events ---

PointerEvent InterfaceSystem::EventOf(const Pointer& pointer, Vec2 delta) const {
    PointerEvent e;
    e.pointerId = pointer.id;
    e.position = pointer.position;
    e.delta = delta;
    e.pressPosition = pointer.pressPosition;
    e.pressedNode = pointer.pressedNode;
    e.useDragThreshold = pointer.useDragThreshold;
    return e;
}

void InterfaceSystem::DispatchPointerEvents() {
    const std::vector<Touch> touches = input.allTouches();
    for (const Touch& touch : touches) {
        ProcessPointer(touch.id, touch.position, touch.phase == TouchPhase::Began, touch.phase == TouchPhase::Ended,
                       touch.phase == TouchPhase::Cancelled);
    }
    const bool down = input.mouseDown(MouseButton::Left);
    const bool up = input.mouseUp(MouseButton::Left);
    if (down || up || input.mouseHeld(MouseButton::Left)) ProcessPointer(-1, input.mousePosition(), down, up, false);
}

void InterfaceSystem::ProcessPointer(int id, Vec2 position, bool pressed, bool released, bool cancelled) {
    auto find = [&] {
        return std::find_if(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
    };
    if (pressed) {
        std::erase_if(pointers, [id](const Pointer& p) { return p.id == id; });
        Pointer fresh;
        fresh.id = id;
        fresh.position = position;
        fresh.pressPosition = position;
        pointers.push_back(fresh);
        Press(pointers.back());
    }
    auto it = find();
    if (it == pointers.end()) return;  // held since before the interface saw it go down
    // The release position counts as the last move, so a drag ends where the finger left.
    const Vec2 delta = position - it->position;
    it->position = position;
    Move(*it, delta);
    if (released || cancelled) {
        it = find();
        if (it == pointers.end()) return;
        Pointer ended = *it;
        pointers.erase(it);
        Release(ended, cancelled);
    }
}

void InterfaceSystem::Press(Pointer& pointer) {
    Node* hit = TopmostAt(pointer.position);
    pointer.pressedNode = hit;
    pointer.eligibleForClick = true;
    PointerEvent e = EventOf(pointer, Vec2(0.0f));
    Node* down = FindHandler<IPointerDownHandler>(hit);
    Send<IPointerDownHandler>(down, e, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
    pointer.pressTarget = down != nullptr ? down : FindHandler<IPointerClickHandler>(hit);
    Node* drag = FindHandler<IDragHandler>(hit);
    pointer.dragTarget = drag;
    if (drag != nullptr) {
        PointerEvent init = EventOf(pointer, Vec2(0.0f));
        Send<IInitializePotentialDragHandler>(drag, init, &IInitializePotentialDragHandler::OnInitializePotentialDrag,
                                              "OnInitializePotentialDrag");
        pointer.useDragThreshold = init.useDragThreshold;
    }
}

void InterfaceSystem::Move(Pointer& pointer, Vec2 delta) {
    Node* drag = pointer.dragTarget.Get();
    if (drag == nullptr) return;
    if (!pointer.dragging) {
        const float moved = glm::length(pointer.position - pointer.pressPosition);
        const bool starts = pointer.useDragThreshold ? moved > dragThreshold : moved > 0;
        if (!starts) return;
        pointer.dragging = true;
        PointerEvent begin = EventOf(pointer, delta);
        Send<IBeginDragHandler>(drag, begin, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
        // A drag taken over by another element (a scroll view behind a button) ends the press.
        if (pointer.pressTarget.Get() != drag) {
            PointerEvent up = EventOf(pointer, delta);
            Send<IPointerUpHandler>(pointer.pressTarget.Get(), up, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
            pointer.eligibleForClick = false;
            pointer.pressTarget.Reset();
        }
    }
    if (delta != Vec2(0.0f)) {
        PointerEvent e = EventOf(pointer, delta);
        Send<IDragHandler>(pointer.dragTarget.Get(), e, &IDragHandler::OnDrag, "OnDrag");
    }
}

void InterfaceSystem::Release(Pointer& pointer, bool cancelled) {
    PointerEvent e = EventOf(pointer, Vec2(0.0f));
    Node* press = pointer.pressTarget.Get();
    Send<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    if (!cancelled && pointer.eligibleForClick && press != nullptr &&
        FindHandler<IPointerClickHandler>(TopmostAt(pointer.position)) == press) {
        Send<IPointerClickHandler>(press, e, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
    }
    if (pointer.dragging) Send<IEndDragHandler>(pointer.dragTarget.Get(), e, &IEndDragHandler::OnEndDrag, "OnEndDrag");
}

// --- Layout ---

void InterfaceSystem::RebuildLayout() {
    const std::vector<Canvas*> ordered = OrderedCanvases();
    for (Canvas* canvas : ordered) canvas->ApplyScaling();

    // Inner rows first, so an outer row sees the widths the inner ones just fitted.
    std::vector<std::pair<int, HorizontalRow*>> live;
    for (const Handle<HorizontalRow>& handle : rows) {
        HorizontalRow* row = handle.Get();
        if (row == nullptr || !row->isActiveAndEnabled()) continue;
        int depth = 0;
        for (const Node* n = row->node().parent(); n != nullptr; n = n->parent()) ++depth;
        live.emplace_back(depth, row);
    }
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, row] : live)
        if (row->NeedsRebuild()) row->Rebuild();

    // A canvas switched on lays out its whole tree once; after that only what moves.
    std::vector<Handle<Canvas>> fresh;
    fresh.swap(newCanvases);
    for (const Handle<Canvas>& handle : fresh) {
        const Canvas* canvas = handle.Get();
        if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        const RectTransform* rect = RectTransform::Find(canvas->node());
        SyncTree(canvas->node(), rect != nullptr ? rect->ParentRect() : Rect{});
    }
    SyncMovedElements();
}

void InterfaceSystem::SyncTree(const Node& node, const Rect& parentRect) {
    if (!node.activeSelf()) return;
    const RectTransform* rect = RectTransform::Find(node);
    Rect own;
    if (rect != nullptr) {
        rect->SyncIn(parentRect);
        own = rect->RectIn(parentRect);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) SyncTree(node.GetChild(i), own);
}

void InterfaceSystem::ElementMoved(RectTransform& element) { movedElements.emplace_back(&element); }

namespace {
/// What the layout pass needs to know of a node's ancestry: the root canvas above it (the topmost
/// switched-on canvas of the chain, the node's own included) and whether every node from it up to
/// that canvas is active.
struct CanvasChain {
    const Canvas* canvas = nullptr;
    const Node* canvasNode = nullptr;
    bool activeToCanvas = true;
};

/// The chain of `node`, worked out once per node for a whole batch of moved elements: the cards of
/// a row share their ancestors, so each ancestor's components are looked at once, not once per card.
CanvasChain ChainOf(const Node& node, std::unordered_map<const Node*, CanvasChain>& known) {
    if (const auto found = known.find(&node); found != known.end()) return found->second;
    CanvasChain chain;
    const CanvasChain above = node.parent() != nullptr ? ChainOf(*node.parent(), known) : CanvasChain{};
    if (above.canvas != nullptr) {
        chain = above;
        chain.activeToCanvas = above.activeToCanvas && node.activeSelf();
    } else if (const Canvas* own = node.GetComponent<Canvas>(); own != nullptr && own->enabled()) {
        chain = {own, &node, node.activeSelf()};
    }
    known.emplace(&node, chain);
    return chain;
}

/// Whether the layout pass lays the element out: its node and every node up to its root canvas
/// active, the root canvas switched on. The chain's canvas is the topmost switched-on one, so it
/// is a root canvas by construction.
bool LaidOut(const Node& node, std::unordered_map<const Node*, CanvasChain>& known) {
    if (!node.activeInHierarchy()) return false;  // nothing inactive is laid out
    const CanvasChain chain = ChainOf(node, known);
    return chain.canvas != nullptr && chain.canvas->isActiveAndEnabled() && chain.activeToCanvas;
}
}  // namespace

void InterfaceSystem::SyncMovedElements() {
    // A moved node's rectangle takes the move over (or puts the node back where the rectangle
    // says); a rectangle that changed has already put its node and children in place. Reading the
    // world placement afterwards lets the next move of the node be told again.
    std::vector<Handle<RectTransform>> batch;
    batch.swap(movedElements);
    // One not laid out now is synced when it is: its node activated (the element's enable
    // step queues it) or its canvas switched on (the whole tree is laid out).
    std::unordered_map<const Node*, CanvasChain> chains;
    for (const Handle<RectTransform>& handle : batch) {
        RectTransform* element = handle.Get();
        if (element == nullptr) continue;
        if (LaidOut(element->node(), chains)) element->Sync();  // its own write needs no second visit: still queued
        (void)element->node().worldMatrix();
        element->queuedForLayout = false;
    }
}

}  // namespace engine
