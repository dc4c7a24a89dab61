/*
 * Forwards static calls to the scene system of whichever engine is current at the moment of the
 * call; no scene or system is cached here. Name checks, error logging and return values come from
 * SceneSystem. A true result from LoadScene or UnloadScene means the request was queued, and the
 * scenes themselves change later, when the system integrates it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/loop/Engine.h"

namespace engine {

SceneSystem& SceneManager::system() { return Engine::Current().scenes(); }
void SceneManager::Register(std::string sceneName, SceneBuilder builder) {
    system().Register(std::move(sceneName), std::move(builder));
}
bool SceneManager::LoadScene(const std::string& sceneName, LoadMode mode) {
    return system().LoadScene(sceneName, mode);
}
std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& sceneName, LoadMode mode) {
    return system().LoadSceneAsync(sceneName, mode);
}
bool SceneManager::UnloadScene(const std::string& sceneName) { return system().UnloadScene(sceneName); }
std::size_t SceneManager::sceneCount() { return system().sceneCount(); }
Scene& SceneManager::GetSceneAt(std::size_t index) { return system().GetSceneAt(index); }
Scene& SceneManager::GetActiveScene() { return system().activeScene(); }
bool SceneManager::SetActiveScene(Scene& scene) { return system().SetActiveScene(scene); }
void SceneManager::KeepAcrossLoads(Node& root) { system().KeepAcrossLoads(root); }
Node* SceneManager::FindNode(std::string_view nodeName) { return system().FindNode(nodeName); }

}  // namespace engine
