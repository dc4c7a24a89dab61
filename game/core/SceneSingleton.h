#pragma once
// SceneSingleton<T>: base of the managers that exist once per scene, or once per run when they
// call DontDestroyOnLoad. The first T created becomes the shared instance and later ones destroy
// themselves; reading Instance when no T is in the loaded scenes creates one on a new node, which
// then has none of the scene's wiring.

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <typeinfo>

namespace game {

namespace detail {
constexpr std::string_view CreateSingletonLine = "Create singleton object: {0}";
constexpr std::string_view CantFindSingletonLine = "can't find singleton object: {0}";
constexpr std::string_view CantCreateSingletonLine = " can't create singleton object: {0}";

/// The type's name as the game knows it, without namespaces: "GameManger".
std::string SingletonTypeName(const std::type_info& type);
void RegisterSingletonReset(void (*reset)());
}  // namespace detail

class SceneSingletons {
public:
    /// Forgets the instance of every singleton type; for the level loader and the test fixture.
    static void ResetAll();
};

template <class T>
class SceneSingleton : public engine::Component {
public:
    /// The shared instance: the stored one, else the first active T in the loaded scenes, else a
    /// new T on a new root node named after the type. nullptr when not even that can be made.
    static T* Instance() {
        if (T* current = instance.Get()) return current;
        if (T* found = Search()) {
            Remember(found);
            return found;
        }
        const std::string typeName = detail::SingletonTypeName(typeid(T));
        engine::Log::Info(fmt::format(detail::CreateSingletonLine, typeName));
        if (engine::SceneManager::sceneCount() > 0) {
            T& created = engine::Node::Create(typeName).AddComponent<T>();
            if (!instance.Get()) Remember(&created);
        }
        if (T* current = instance.Get()) return current;
        engine::Log::Warning(fmt::format(detail::CantFindSingletonLine, typeName));
        engine::Log::Error(fmt::format(detail::CantCreateSingletonLine, typeName));
        return nullptr;
    }

    /// The shared instance or the first active T in the loaded scenes; nullptr when there is none.
    /// Unlike Instance it never creates one, so code that only looks (the state line a test reads
    /// between two scenes) leaves the game as it is.
    static T* Existing() {
        if (T* current = instance.Get()) return current;
        return Search();
    }
    /// Deriving managers with a creation step of their own call CheckInstance in it.
    void OnCreate() override { CheckInstance(); }

    /// True when this component is (or now becomes) the instance; otherwise this component (not
    /// its node) is destroyed and the result is false.
    bool CheckInstance() {
        if (!instance.Get()) {
            Remember(static_cast<T*>(this));
            return true;
        }
        if (Instance() != this) {
            Destroy();
            return false;
        }
        return true;
    }

    /// Keeps this component's node across scene loads; only a root node can be kept.
    void DontDestroyOnLoad() { engine::SceneManager::KeepAcrossLoads(node()); }

    static void ResetInstance() { instance.Reset(); }

protected:
    SceneSingleton() { ++alive; }
    ~SceneSingleton() override { --alive; }

private:
    /// The first active T in the loaded scenes. Walking every node of a level costs as much as its
    /// parts, so the walk is skipped when no T exists at all (the level's sections ask for the level
    /// manager while the scene is built, before anything made one).
    static T* Search() { return alive > 0 ? engine::SceneManager::FindAny<T>() : nullptr; }

    static void Remember(T* target) {
        static const bool registered = (detail::RegisterSingletonReset(&SceneSingleton::ResetInstance), true);
        (void)registered;
        instance = engine::Handle<T>(target);
    }

    static inline engine::Handle<T> instance;
    static inline int alive = 0;  // Ts made and not yet freed, wherever they are
};

}  // namespace game
