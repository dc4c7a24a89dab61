/*
 * Carries scenes and components through their lives. Loads and unloads wait in a queue that
 * IntegrateDueLoads works off; a built scene's nodes then go live from the root down. Going live
 * gives a component its creation sequence, calls OnCreate and OnEnable, and queues OnStart, which
 * RunStartPass must deliver before RunUpdate or RunLateUpdate will call the component. Destroy
 * requests wait for ProcessDestroys, which runs the closing hooks, clears raw pointers from the
 * ordering lists and then frees memory. State flags are set before the hook they belong to, so a
 * hook that re-enters this code finds the new state.
 */
#include "engine/scene/SceneSystem.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/scene/detail/HookCall.h"

#include <algorithm>

namespace engine {

constexpr std::string_view UnknownSceneLine =
    "Scene '{0}' couldn't be loaded: no scene of that name is registered; '{1}' stays the active scene";
constexpr std::string_view KeepNonRootLine = "KeepAcrossLoads only works for root nodes; '{0}' has parent '{1}'";
constexpr std::string_view NotLoadedSceneLine = "SetActiveScene: scene '{0}' is not loaded";
constexpr std::string_view UnloadUnknownLine = "UnloadScene: scene '{0}' is not loaded";

// An empty live scene is active from the start, so nodes can be made before any load; a Single
// load unloads it like any other. The persistent scene stays out of the loaded list, which keeps
// unloads away from it.
SceneSystem::SceneSystem(RoutineScheduler& routineScheduler) : routines(routineScheduler) {
    persistent.live = true;
    persistent.loaded = true;
    auto untitled = std::make_unique<Scene>("Untitled");
    untitled->live = true;
    untitled->loaded = true;
    active = untitled.get();
    loaded.push_back(std::move(untitled));
}

SceneSystem::~SceneSystem() {
    // Hooks do not run at shutdown; the trees free themselves.
    for (auto& scene : loaded) scene->roots.clear();
    persistent.roots.clear();
}

// --- Registration and loading ---

void SceneSystem::Register(std::string sceneName, SceneBuilder builder) {
    builders[std::move(sceneName)] = std::move(builder);
}

// IntegrateDueLoads takes requests stamped with an earlier frame. In frame 10 an ordinary request
// is stamped 10 and waits for frame 11; one made by a builder or hook during integration is
// stamped 9 and is picked up before the phase ends.
uint64_t SceneSystem::DueFrame() const {
    // Requests made while integrating are carried out in the same phase.
    const uint64_t frame = Engine::Current().time().frameCount;
    return integrating ? frame - 1 : frame;
}

void SceneSystem::RefuseUnknown(const std::string& sceneName) const {
    // Nothing is queued, so nothing is unloaded: the player stays where they are.
    Log::Error(fmt::format(UnknownSceneLine, sceneName, active ? active->name : std::string()));
}

bool SceneSystem::LoadScene(const std::string& sceneName, LoadMode mode) {
    if (!IsRegistered(sceneName)) {
        RefuseUnknown(sceneName);
        return false;
    }
    queue.push_back({sceneName, mode, nullptr, DueFrame()});
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneSystem::LoadSceneAsync(const std::string& sceneName, LoadMode mode) {
    if (!IsRegistered(sceneName)) {
        RefuseUnknown(sceneName);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncSceneLoad>();
    // Stamped with the plain frame count, not DueFrame: an async load requested during integration
    // waits for a later frame, so the caller can still clear allowActivation on the returned
    // operation.
    queue.push_back({sceneName, mode, operation, Engine::Current().time().frameCount});
    return operation;
}

bool SceneSystem::UnloadScene(const std::string& sceneName) {
    if (GetSceneByName(sceneName) == nullptr) {
        Log::Error(fmt::format(UnloadUnknownLine, sceneName));
        return false;
    }
    // The request keeps the name, not the scene: if an earlier request unloads it first, Integrate
    // finds no such scene and does nothing. The mode is not read for an unload.
    queue.push_back({sceneName, LoadMode::Additive, nullptr, DueFrame(), true});
    return true;
}

Scene* SceneSystem::GetSceneByName(std::string_view sceneName) const {
    for (const auto& scene : loaded)
        if (scene->name == sceneName) return scene.get();
    return nullptr;
}

bool SceneSystem::SetActiveScene(Scene& scene) {
    // Compares addresses with the loaded list instead of reading scene.loaded, because the
    // persistent scene has that flag set and must still be refused.
    const bool isLoaded = std::any_of(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (!isLoaded) {
        Log::Error(fmt::format(NotLoadedSceneLine, scene.name));
        return false;
    }
    const std::string previous = active ? active->name : std::string();
    active = &scene;
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

void SceneSystem::KeepAcrossLoads(Node& root) {
    if (root.parent() != nullptr) {
        Log::Warning(fmt::format(KeepNonRootLine, root.name, root.parent()->name));
        return;
    }
    if (&root.scene() == &persistent) return;
    auto& roots = root.scene().roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& n) { return n.get() == &root; });
    // Ownership is lifted out first, since erasing the entry would otherwise destroy the node. The
    // node does not move in memory, so root stays valid.
    std::unique_ptr<Node> moved = std::move(*it);
    roots.erase(it);
    root.SetSceneRecursive(persistent);
    persistent.roots.push_back(std::move(moved));
}

void SceneSystem::IntegrateDueLoads() {
    integrating = true;
    const uint64_t frame = Engine::Current().time().frameCount;
    bool progressed = true;
    // Each round carries out at most one request, and the loop ends when a round finds none due. A
    // plain load requested by a builder therefore completes in this same phase.
    while (progressed) {
        progressed = false;
        bool asyncBlocked = false;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            LoadRequest& request = queue[i];
            // A held async load blocks later async loads but not plain requests. With A (async,
            // held), B (plain) and C (async) queued, B runs while C waits for A.
            if (request.async) {
                if (asyncBlocked) continue;
                if (!request.async->allowActivation) {
                    request.async->loadProgress = 0.9f;
                    asyncBlocked = true;
                    continue;
                }
            }
            if (request.requestFrame >= frame) continue;
            // Moved out before the erase: Integrate runs game code that may add to the queue, and
            // a reference into it would then dangle.
            LoadRequest taken = std::move(request);
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            Integrate(taken);
            progressed = true;
            break;  // the queue may have changed; start again from its head
        }
    }
    for (LoadRequest& request : queue)
        if (request.async && request.async->allowActivation && request.async->loadProgress < 0.9f)
            request.async->loadProgress = 0.9f;
    integrating = false;
}

void SceneSystem::Integrate(const LoadRequest& request) {
    if (request.unload) {
        if (Scene* scene = GetSceneByName(request.name)) UnloadNow(*scene);
        return;
    }
    // Copied before the unloads below, which free the scene that owns this name.
    const std::string previous = active ? active->name : std::string();
    if (request.mode == LoadMode::Single) {
        while (!loaded.empty()) UnloadNow(*loaded.front());
    }
    auto scene = std::make_unique<Scene>(request.name);
    Scene& fresh = *scene;
    fresh.loaded = true;
    loaded.push_back(std::move(scene));
    // Nodes that creation steps make without a parent land in the new scene of a single load.
    if (request.mode == LoadMode::Single || active == nullptr) active = &fresh;
    // The scene is not live while its builder runs, so nodes from CreateNode start with live false
    // and their hooks wait. The builder's whole tree therefore exists before the first OnCreate,
    // which can look up other nodes in it.
    builders.at(request.name)(fresh);
    fresh.live = true;
    for (std::size_t i = 0; i < fresh.roots.size(); ++i) {
        Node& root = *fresh.roots[i];
        if (root.selfActive && !root.live) NodeBecameLive(root);
    }
    if (request.mode == LoadMode::Single) activeSceneChanged.Invoke(previous, fresh);
    sceneLoaded.Invoke(fresh, request.mode);
    if (request.async) {
        request.async->loadProgress = 1.0f;
        request.async->done = true;
        request.async->completed.Invoke();
    }
}

// Order matters: hooks run while the tree is still in memory, then raw pointers leave the lists,
// then the nodes are freed. Erasing from loaded destroys the scene itself, so the reference must
// not be used afterwards. If the active scene went, the oldest remaining one takes over without an
// activeSceneChanged event.
void SceneSystem::UnloadNow(Scene& scene) {
    for (std::size_t i = 0; i < scene.roots.size(); ++i) TearDownNode(*scene.roots[i]);
    DropTornDown();
    scene.roots.clear();
    scene.loaded = false;
    if (active == &scene) active = nullptr;
    std::erase_if(loaded, [&](const auto& s) { return s.get() == &scene; });
    if (active == nullptr && !loaded.empty()) active = loaded.front().get();
}

// --- Lookup ---

namespace {
// Returns true once the visitor asks to stop, which ends the walk in the callers too. An inactive
// node cuts off its branch, so testing activeSelf on the way down amounts to active in the
// hierarchy.
bool VisitNode(const Node& node, const std::function<bool(Component&)>& visitor) {
    if (!node.activeSelf()) return false;
    for (std::size_t i = 0; i < node.componentCount(); ++i)
        if (visitor(node.GetComponentAt(i))) return true;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (VisitNode(node.GetChild(i), visitor)) return true;
    return false;
}

const Node* FindActiveNode(const Node& node, std::string_view nodeName) {
    // The search is depth first: a match deep under the first child wins over the second child
    // itself.
    if (!node.activeSelf()) return nullptr;
    if (node.name == nodeName) return &node;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (const Node* found = FindActiveNode(node.GetChild(i), nodeName)) return found;
    return nullptr;
}
}  // namespace

void SceneSystem::VisitActiveComponents(const std::function<bool(Component&)>& visitor) const {
    for (const auto& scene : loaded)
        for (const auto& root : scene->roots)
            if (VisitNode(*root, visitor)) return;
    for (const auto& root : persistent.roots)
        if (VisitNode(*root, visitor)) return;
}

Node* SceneSystem::FindNode(std::string_view nodeName) const {
    for (const auto& scene : loaded)
        for (const auto& root : scene->roots)
            if (const Node* found = FindActiveNode(*root, nodeName)) return const_cast<Node*>(found);
    for (const auto& root : persistent.roots)
        if (const Node* found = FindActiveNode(*root, nodeName)) return const_cast<Node*>(found);
    return nullptr;
}

// --- Lifecycle ---

void SceneSystem::NodeBecameLive(Node& node) {
    // Set before the hooks so they see a live node. Both loops test it again because a hook may
    // switch the node off; whatever is left then waits until the node next goes live. Sizes are
    // read each round since hooks may add entries.
    node.live = true;
    for (std::size_t i = 0; i < node.components.size() && node.live; ++i) {
        Component& component = *node.components[i];
        if (!component.destroyStepDone) ComponentBecameLive(component);
    }
    for (std::size_t i = 0; i < node.children.size() && node.live; ++i) {
        Node& child = *node.children[i];
        if (child.selfActive && !child.live) NodeBecameLive(child);
    }
}

void SceneSystem::ComponentBecameLive(Component& component) {
    const bool first = !component.created;
    if (first) {
        component.created = true;
        // Assigned before Register, which places the component on the assumption that its sequence
        // is the highest so far.
        component.creationSequence = nextCreationSequence++;
        Register(component);
        detail::CallHook(component, "OnCreate", [&] { component.OnCreate(); });
    }
    // Tested after OnCreate, which may have disabled the component or switched off its node. The
    // running test prevents a second OnEnable if ComponentEnabledChanged already sent one from
    // inside OnCreate.
    if (component.isEnabled && component.owner->live && !component.running) {
        component.running = true;
        detail::CallHook(component, "OnEnable", [&] { component.OnEnable(); });
        if (!component.started) pendingStart.emplace_back(&component);
    }
    if (first && component.owner->live)
        detail::CallHook(component, "OnApplicationPause", [&] { component.OnApplicationPause(false); });
}

void SceneSystem::NodeBecameDead(Node& node) {
    // Cleared first, so a component attached to this node or enabled on it by a hook below does
    // not start running. Routines are stopped for disabled components too;
    // ComponentEnabledChanged, by contrast, leaves them going.
    node.live = false;
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        Component& component = *node.components[i];
        if (component.running) {
            component.running = false;
            detail::CallHook(component, "OnDisable", [&] { component.OnDisable(); });
        }
        routines.StopAllOf(component);
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        Node& child = *node.children[i];
        if (child.live) NodeBecameDead(child);
    }
}

void SceneSystem::ComponentAttached(Component& component) {
    if (component.owner->live) ComponentBecameLive(component);
}

void SceneSystem::ComponentEnabledChanged(Component& component) {
    if (!component.created) return;
    const bool shouldRun = component.isEnabled && component.owner->live;
    if (shouldRun && !component.running) {
        component.running = true;
        detail::CallHook(component, "OnEnable", [&] { component.OnEnable(); });
        if (!component.started) pendingStart.emplace_back(&component);
    } else if (!shouldRun && component.running) {
        component.running = false;
        detail::CallHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

// Kept as handles, since a scene unload may tear the target down before ProcessDestroys reaches
// it.
void SceneSystem::RequestDestroy(Node& node) { pendingDestroyNodes.emplace_back(&node); }
void SceneSystem::RequestDestroy(Component& component) { pendingDestroyComponents.emplace_back(&component); }

void SceneSystem::TearDownComponent(Component& component) {
    if (component.destroyStepDone) return;
    // Set at once, so the step runs a single time even when the component is requested by itself
    // and also goes with its node. A component that was not created gets no closing hooks.
    component.destroyStepDone = true;
    if (component.running) {
        component.running = false;
        detail::CallHook(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.created) detail::CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
    routines.StopAllOf(component);
    component.MarkDestroyed();
}

void SceneSystem::TearDownNode(Node& node) {
    for (std::size_t i = 0; i < node.components.size(); ++i) TearDownComponent(*node.components[i]);
    for (std::size_t i = 0; i < node.children.size(); ++i) TearDownNode(*node.children[i]);
    node.MarkDestroyed();
}

void SceneSystem::ProcessDestroys() {
    // Closing hooks may request more destroys. Swapping the lists out keeps those additions away
    // from the loops below, and another round handles them.
    while (!pendingDestroyComponents.empty() || !pendingDestroyNodes.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(pendingDestroyComponents);
        std::vector<Handle<Node>> nodes;
        nodes.swap(pendingDestroyNodes);
        std::erase_if(components, [](const Handle<Component>& h) { return !h; });
        std::erase_if(nodes, [](const Handle<Node>& h) { return !h; });
        for (const Handle<Component>& handle : components) TearDownComponent(*handle.Get());
        // Tested again because an ancestor earlier in the batch may have covered this node. With
        // parent P and then child C requested, tearing down P empties C's handle; freeing P frees
        // C too, and FreeNode sees the freed mark and returns.
        for (const Handle<Node>& handle : nodes)
            if (handle) TearDownNode(*handle.Get());
        // Torn-down components leave the update order before their memory is freed.
        DropTornDown();
        for (const Handle<Component>& handle : components) FreeComponent(handle);
        for (const Handle<Node>& handle : nodes) FreeNode(handle);
    }
}

namespace {
// A handle's target after teardown, while its memory is still there.
template <class T>
T* TornDownTarget(const Handle<T>& handle) {
    return handle.lifeShared() && !handle.lifeShared()->freed ? handle.Unchecked() : nullptr;
}
}  // namespace

void SceneSystem::FreeComponent(const Handle<Component>& handle) {
    Component* component = TornDownTarget(handle);
    if (component == nullptr) return;
    // Erasing the owning pointer destroys the component, so it must not be dereferenced after
    // this.
    std::erase_if(component->owner->components, [component](const auto& c) { return c.get() == component; });
    CountHierarchyChange();
}

void SceneSystem::FreeNode(const Handle<Node>& handle) {
    Node* node = TornDownTarget(handle);
    if (node == nullptr) return;
    std::erase_if(node->SiblingList(), [node](const auto& n) { return n.get() == node; });
    CountHierarchyChange();
}

void SceneSystem::DropTornDown() {
    // These lists hold raw pointers, so this has to run between teardown and freeing. pendingStart
    // can be left alone: it holds handles, and RunStartPass drops those that no longer resolve.
    const auto tornDown = [](const Component* c) { return c->destroyStepDone; };
    std::erase_if(ordered, tornDown);
    std::erase_if(updaters, tornDown);
    std::erase_if(lateUpdaters, tornDown);
    std::erase_if(joining, tornDown);
}

// --- Ordering ---

void SceneSystem::Register(Component& component) {
    // Creation sequence only grows, so a new component goes after every one of its execution order.
    auto position = ordered.end();
    while (position != ordered.begin() && (*std::prev(position))->order > component.order) --position;
    // The scan from the back stops at the first entry whose order is not greater. With orders 0,
    // 0, 5 and a new 0, it passes the 5 and inserts after the second 0.
    ordered.insert(position, &component);
    // Not put straight into the update lists, because RunUpdate may be walking them by index right
    // now; JoinUpdateLists adds it when the next update phase begins.
    if (component.updates || component.lateUpdates) joining.push_back(&component);
}

void SceneSystem::UpdateWishChanged(Component& component) {
    if (component.updates && !component.destroyStepDone) joining.push_back(&component);
}

// Update lists run by (execution order, creation order); a component that comes back from resting
// takes its old place.
bool SceneSystem::RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    // Sequences are unique, so two different components do not tie, and RemoveInOrder can land on
    // the exact entry.
    return a->creationSequence < b->creationSequence;
}

void SceneSystem::InsertInOrder(std::vector<Component*>& list, Component& component) {
    list.insert(std::upper_bound(list.begin(), list.end(), &component, RunsBefore), &component);
}

void SceneSystem::RemoveInOrder(std::vector<Component*>& list, Component& component) {
    // Searches by sort key, so execution order and sequence must be the same as on insertion. The
    // address test keeps an unlisted component from removing its neighbour.
    const auto position = std::lower_bound(list.begin(), list.end(), &component, RunsBefore);
    if (position != list.end() && *position == &component) list.erase(position);
}

void SceneSystem::JoinUpdateLists() {
    // In creation order, so each goes after every listed one of its execution order. A component
    // may be here more than once (created, then resting or waking): its flags say what is due.
    for (Component* component : joining) {
        // Example: a component that is created and then rests before this call may be listed
        // twice. Both times wantsUpdate and inUpdaters are false, so nothing changes. If it wakes
        // again, the first entry inserts it and sets inUpdaters, and later entries pass over it.
        const bool wantsUpdate = component->updates && !component->updateResting;
        if (wantsUpdate && !component->inUpdaters) InsertInOrder(updaters, *component);
        if (!wantsUpdate && component->inUpdaters) RemoveInOrder(updaters, *component);
        component->inUpdaters = wantsUpdate;
        if (component->lateUpdates && !component->inLateUpdaters) {
            InsertInOrder(lateUpdaters, *component);
            component->inLateUpdaters = true;
        }
    }
    joining.clear();
}

// Hooks may create components, which Register inserts into ordered; walking a copy keeps the loop
// intact. Newcomers miss the message being sent.
void SceneSystem::SnapshotOrdered() { phaseBuffer.assign(ordered.begin(), ordered.end()); }

// --- Frame phases ---

void SceneSystem::RunStartPass() {
    // Each waiting component's place is read once: a level starts tens of thousands at a time, and
    // sorting the handles themselves would look through every handle at every comparison.
    struct Waiting {
        int order;
        uint64_t sequence;
        Handle<Component> handle;
    };
    std::vector<Handle<Component>> taken;  // the list's storage leaves with it: a level's is large
    std::vector<Waiting> batch;
    // An OnStart may create or enable components; these start in a further round of the same pass,
    // after the whole current batch even if their execution order is lower.
    while (!pendingStart.empty()) {
        taken.clear();
        taken.swap(pendingStart);
        batch.clear();
        batch.reserve(taken.size());
        for (Handle<Component>& handle : taken)
            if (const Component* component = handle.Get())
                batch.push_back({component->executionOrder(), component->creationSequence, std::move(handle)});
        // Creation sequences are unique, so this order is the stable one; a component listed twice
        // starts once.
        std::sort(batch.begin(), batch.end(), [](const Waiting& a, const Waiting& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const Waiting& waiting : batch) {
            Component* component = waiting.handle.Get();
            // Checked afresh, since an earlier OnStart may have destroyed or disabled this
            // component. One skipped for not running keeps started false, so its next enable
            // queues it again.
            if (component == nullptr || component->started || !component->running) continue;
            component->started = true;
            detail::CallHook(*component, "OnStart", [&] { component->OnStart(); });
        }
    }
}

void SceneSystem::RunUpdate() {
    JoinUpdateLists();
    for (std::size_t i = 0; i < updaters.size(); ++i) {
        Component* component = updaters[i];
        // Disabled components stay listed and are skipped here by flag. The flags are read just
        // before the call because an earlier OnUpdate may have changed them.
        if (component->running && component->started && !component->updateResting)
            detail::CallHook(*component, "OnUpdate", [&] { component->OnUpdate(); });
    }
}

void SceneSystem::RunLateUpdate() {
    // Joins again, so components created since RunUpdate are listed; those still waiting for
    // OnStart are skipped below.
    JoinUpdateLists();
    for (std::size_t i = 0; i < lateUpdaters.size(); ++i) {
        Component* component = lateUpdaters[i];
        if (component->running && component->started)
            detail::CallHook(*component, "OnLateUpdate", [&] { component->OnLateUpdate(); });
    }
}

void SceneSystem::SendApplicationPause(bool paused) {
    SnapshotOrdered();
    // Tests the node and not running, so disabled components on live nodes are told as well.
    for (Component* component : phaseBuffer)
        if (component->owner->live && !component->destroyStepDone)
            detail::CallHook(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
}

void SceneSystem::SendApplicationQuit() {
    SnapshotOrdered();
    // Unlike the pause message, this also reaches created components whose node is switched off.
    for (Component* component : phaseBuffer)
        if (!component->destroyStepDone)
            detail::CallHook(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
}

}  // namespace engine
