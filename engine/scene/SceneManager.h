#pragma once
// SceneManager: the game's door to the current engine's scenes. Scenes are registered by name as
// builder functions and loaded replacing everything (Single) or on top (Additive), always in the
// next frame's integration phase.

#include "engine/scene/SceneSystem.h"

namespace engine {

class SceneManager {
public:
    static void Register(std::string sceneName, SceneBuilder builder);
    /// False (logged) when no scene of that name is registered; the loaded scenes then stay, so a
    /// caller that prepared the change (a fade) takes it back.
    static bool LoadScene(const std::string& sceneName, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& sceneName,
                                                          LoadMode mode = LoadMode::Single);
    static bool UnloadScene(const std::string& sceneName);
    static std::size_t sceneCount();
    static Scene& GetSceneAt(std::size_t index);
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static void KeepAcrossLoads(Node& root);
    static SceneSystem& system();

    /// First component of type T on a node active in the hierarchy, across loaded scenes in load
    /// order and then the nodes that survive loads; nullptr when there is none.
    template <class T>
    static T* FindAny() {
        T* found = nullptr;
        system().VisitActiveComponents([&found](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found != nullptr;
        });
        return found;
    }
    /// First node active in the hierarchy with that exact name.
    static Node* FindNode(std::string_view nodeName);
};

}  // namespace engine
