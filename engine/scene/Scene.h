#pragma once
// Scene: a named set of root nodes, loaded from a registered builder. Loaded scenes are owned by
// the scene system; the persistent set of nodes that survive loads is a scene of its own that is
// not in the loaded list.

#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new root node, appended as the last root.
    Node& CreateNode(std::string nodeName);

    std::size_t rootCount() const { return roots.size(); }
    Node& GetRoot(std::size_t index) const { return *roots.at(index); }
    /// First root with that name, or nullptr.
    Node* FindRoot(std::string_view rootName) const;
    /// True once the scene's creation steps may run (after its builder returned).
    bool isLive() const { return live; }
    bool isLoaded() const { return loaded; }

    const std::string name;

private:
    friend class Node;
    friend class SceneSystem;
    friend class Lifecycle;

    std::vector<std::unique_ptr<Node>> roots;
    bool live = false;
    bool loaded = false;
};

}  // namespace engine
