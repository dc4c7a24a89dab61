/*
 * Creates and finds a scene's root nodes. A new node copies the scene's live flag, so nodes built
 * early wait for their hooks.
 */
#include "engine/scene/Scene.h"

namespace engine {

Node& Scene::CreateNode(std::string nodeName) {
    auto node = std::make_unique<Node>(std::move(nodeName), *this);
    node->live = live;
    Node& ref = *node;
    roots.push_back(std::move(node));
    return ref;
}

Node* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& root : roots)
        if (root->name == rootName) return root.get();
    return nullptr;
}

}  // namespace engine
