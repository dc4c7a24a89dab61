#pragma once
// The scene system of one engine: the registered scene builders, the loaded scenes in load order,
// the active scene, the persistent set, the load queue and the component lifecycle (creation,
// enable, start, update, late update, disable, destroy). Game code reaches it through SceneManager.

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RoutineScheduler;

enum class LoadMode : int { Single = 0, Additive = 1 };

/// Progress of an asynchronous scene load. While allowActivation is false, progress holds at 0.9
/// and isDone stays false; the scene activates in the frame after it is allowed.
class AsyncSceneLoad {
public:
    float progress() const { return loadProgress; }
    bool isDone() const { return done; }
    bool allowActivation = true;
    Event<> completed;

private:
    friend class SceneSystem;
    float loadProgress = 0;
    bool done = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneSystem {
public:
    explicit SceneSystem(RoutineScheduler& routineScheduler);
    ~SceneSystem();
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // --- Registration and loading ---
    void Register(std::string sceneName, SceneBuilder builder);
    bool IsRegistered(const std::string& sceneName) const { return builders.count(sceneName) > 0; }
    /// Queues the load for the next frame's integration phase. False (logged) for an unknown name:
    /// nothing is queued, and every loaded scene and the active scene stay as they are.
    bool LoadScene(const std::string& sceneName, LoadMode mode);
    /// Empty (logged) for an unknown name.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& sceneName, LoadMode mode);
    /// Unloads an additively loaded scene in the next integration phase.
    bool UnloadScene(const std::string& sceneName);

    std::size_t sceneCount() const { return loaded.size(); }
    Scene& GetSceneAt(std::size_t index) const { return *loaded.at(index); }
    Scene* GetSceneByName(std::string_view sceneName) const;
    Scene& activeScene() const { return *active; }
    /// False (logged) when the scene is not loaded.
    bool SetActiveScene(Scene& scene);
    Scene& persistentScene() { return persistent; }
    /// Only a root node can survive scene loads; others log a warning and stay where they are.
    void KeepAcrossLoads(Node& root);

    Event<const std::string&, Scene&> activeSceneChanged;  // previous scene's name, new active scene
    Event<Scene&, LoadMode> sceneLoaded;

    // --- Lookup ---
    /// Visits components of nodes active in the hierarchy (own flags only, so a scene still being
    /// integrated is seen), loaded scenes in load order then the persistent set, depth-first.
    /// The visitor returns true to stop.
    void VisitActiveComponents(const std::function<bool(Component&)>& visitor) const;
    Node* FindNode(std::string_view nodeName) const;

    // --- Frame phases ---
    void IntegrateDueLoads();
    void RunStartPass();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- Lifecycle, used by Node and Component ---
    void NodeBecameLive(Node& node);
    void NodeBecameDead(Node& node);
    void ComponentAttached(Component& component);
    void ComponentEnabledChanged(Component& component);
    void UpdateWishChanged(Component& component);
    void RequestDestroy(Node& node);
    void RequestDestroy(Component& component);

    std::size_t createdComponentCount() const { return ordered.size(); }

private:
    struct LoadRequest {
        std::string name;
        LoadMode mode;
        std::shared_ptr<AsyncSceneLoad> async;
        uint64_t requestFrame;
        bool unload = false;
    };

    void RefuseUnknown(const std::string& sceneName) const;
    void ComponentBecameLive(Component& component);
    void Integrate(const LoadRequest& request);
    void UnloadNow(Scene& scene);
    void TearDownNode(Node& node);
    void TearDownComponent(Component& component);
    void Register(Component& component);
    void DropTornDown();
    void FreeComponent(const Handle<Component>& handle);
    void FreeNode(const Handle<Node>& handle);
    void SnapshotOrdered();
    void JoinUpdateLists();
    static bool RunsBefore(const Component* a, const Component* b);
    static void InsertInOrder(std::vector<Component*>& list, Component& component);
    static void RemoveInOrder(std::vector<Component*>& list, Component& component);
    uint64_t DueFrame() const;

    RoutineScheduler& routines;
    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    Scene persistent{"DontDestroyOnLoad"};
    Scene* active = nullptr;
    std::vector<LoadRequest> queue;
    bool integrating = false;

    uint64_t nextCreationSequence = 1;
    std::vector<Component*> ordered;  // created components by (execution order, creation order)
    std::vector<Component*> phaseBuffer;
    // Components with their own OnUpdate or OnLateUpdate, in the same order; the update list
    // leaves out those resting (Component::SetWantsUpdate). Components created, resting or waking
    // meanwhile wait in `joining` until the next update or late update phase begins, so a list
    // never changes while it is walked.
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<Component*> joining;
    std::vector<Handle<Component>> pendingStart;
    std::vector<Handle<Component>> pendingDestroyComponents;
    std::vector<Handle<Node>> pendingDestroyNodes;
};

}  // namespace engine
