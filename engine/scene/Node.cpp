/*
 * Keeps the scene tree: ownership, sibling order, active flags and attached components. A node is
 * owned by one list, its parent's children or its scene's roots, and SiblingList picks it from
 * parentNode; a move therefore takes the node out before parentNode changes and puts it back
 * after. When SetActive or SetParent changes whether a node should be live, the scene system is
 * told to carry that out.
 */
#include "engine/scene/Node.h"

#include "engine/core/Assert.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSystem.h"

#include <algorithm>

namespace engine {

constexpr std::string_view ParentCycleMessage = "SetParent: a node cannot become a child of itself or its descendant";

Node::Node(std::string nodeName, Scene& owningScene) : NamedObject(std::move(nodeName)), home(&owningScene) {}

Node::~Node() {
    // Children and components go first, while the node they point to still exists.
    components.clear();
    children.clear();
}

Node& Node::Create(std::string nodeName) {
    return Engine::Current().scenes().activeScene().CreateNode(std::move(nodeName));
}

// --- Hierarchy ---

std::vector<std::unique_ptr<Node>>& Node::SiblingList() { return parentNode ? parentNode->children : home->roots; }

std::size_t Node::siblingIndex() const {
    const auto& siblings = const_cast<Node*>(this)->SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    auto& siblings = SiblingList();
    const std::size_t from = siblingIndex();
    // The index counts places after the node is taken out and is capped at the last one: in A, B,
    // C, moving A to 1 gives B, A, C, and to 2 or more gives B, C, A.
    const std::size_t to = std::min(index, siblings.size() - 1);
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    CountHierarchyChange();
}

Node& Node::CreateChild(std::string childName) {
    auto child = std::make_unique<Node>(std::move(childName), *home);
    child->parentNode = this;
    // A new node is switched on and has no components yet, so it can take its parent's live flag
    // directly.
    child->live = live;
    Node& ref = *child;
    children.push_back(std::move(child));
    CountHierarchyChange();
    return ref;
}

Node* Node::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parentNode) return;
    // Meeting this node on the way up would mean a loop that owns itself, cut off from the scene.
    for (Node* ancestor = newParent; ancestor != nullptr; ancestor = ancestor->parentNode)
        ENGINE_ASSERT(ancestor != this, ParentCycleMessage);

    // Read before the move, because these values depend on the current chain of parents.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);

    parentNode = newParent;
    if (newParent != nullptr && newParent->home != home) SetSceneRecursive(*newParent->home);
    SiblingList().push_back(std::move(self));
    CountHierarchyChange();

    // The local values were not assigned, so nothing else has reported that the world placement
    // now follows another parent.
    MarkWorldStale();
    if (keepWorld) RestoreWorldPlacement(worldPosition, worldRotation, worldScale);

    // A switched-on node moved from a live parent to one that is not live goes dead; between two
    // live parents no step runs.
    const bool shouldBeLive = selfActive && (parentNode ? parentNode->live : home->live);
    if (shouldBeLive && !live) Engine::Current().scenes().NodeBecameLive(*this);
    if (!shouldBeLive && live) Engine::Current().scenes().NodeBecameDead(*this);
}

void Node::SetSceneRecursive(Scene& newScene) {
    home = &newScene;
    for (auto& child : children) child->SetSceneRecursive(newScene);
}

// --- Activation ---

void Node::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    CountHierarchyChange();
    const bool parentLive = parentNode ? parentNode->live : home->live;
    // Under a parent that is not live the node cannot be live either, so only its flag changes.
    if (!parentLive) return;
    if (value)
        Engine::Current().scenes().NodeBecameLive(*this);
    else
        Engine::Current().scenes().NodeBecameDead(*this);
}

bool Node::IsActiveChain() const {
    for (const Node* node = this; node != nullptr; node = node->parentNode)
        if (!node->selfActive) return false;
    return true;
}

// --- Components ---

void Node::Attach(std::unique_ptr<Component> component, int executionOrder, bool updates, bool lateUpdates) {
    component->owner = this;
    component->order = executionOrder;
    component->updates = updates;
    component->lateUpdates = lateUpdates;
    // Counted only here, so watchesPlacement must be set by the time the component's constructor
    // ends.
    if (component->watchesPlacement) ++placementWatchers;
    Component& ref = *component;
    components.push_back(std::move(component));
    CountHierarchyChange();
    Engine::Current().scenes().ComponentAttached(ref);
}

void Node::Destroy() {
    if (isPendingDestroy()) return;
    MarkPendingDestroy();
    Engine::Current().scenes().RequestDestroy(*this);
}

}  // namespace engine
