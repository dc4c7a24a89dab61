/*
 * Copies a subtree in three passes that share one map: nodes first, then components, then
 * references. The node pass lists each source with its copy, parents before children, and the
 * component pass walks that list, so the whole copied tree exists before a CloneInto runs.
 * Remapping waits for the full map, since a reference may point at a component copied later. The
 * root's own active flag is settled last.
 */
#include "engine/scene/Clone.h"

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view CloneSuffix = "(Clone)";

void CopyNodeValues(const Node& source, Node& copy) {
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.localPosition = source.localPosition;
    copy.localRotation = source.localRotation;
    copy.localScale = source.localScale;
}

/// Copies the children of `source` under `copy` (which is not live), recording every node.
void CopyChildren(const Node& source, Node& copy, CloneMap& map, std::vector<std::pair<const Node*, Node*>>& nodes) {
    for (std::size_t i = 0; i < source.childCount(); ++i) {
        const Node& child = source.GetChild(i);
        Node& childCopy = copy.CreateChild(child.name);
        // The parent copy is not live, so this sets the flag without running any enable steps.
        childCopy.SetActive(child.activeSelf());
        CopyNodeValues(child, childCopy);
        map.Add(child, childCopy);
        nodes.emplace_back(&child, &childCopy);
        CopyChildren(child, childCopy, map, nodes);
    }
}

/// Nodes in the subtree of `root`, itself included; adds their components to `components`.
std::size_t CountSubtree(const Node& root, std::size_t& components) {
    components += root.componentCount();
    std::size_t nodes = 1;
    for (std::size_t i = 0; i < root.childCount(); ++i) nodes += CountSubtree(root.GetChild(i), components);
    return nodes;
}

}  // namespace

Node& Clone(const Node& source, Node* parent, const CloneOptions& options) {
    std::string copyName = source.name;
    copyName.append(CloneSuffix);
    Node& copy = parent ? parent->CreateChild(std::move(copyName)) : Node::Create(std::move(copyName));
    // Built while inactive, so that no creation step sees a half-copied subtree.
    copy.SetActive(false);
    CopyNodeValues(source, copy);
    // The local values just copied would be read as world values on a root: a source at x 2 under
    // a plain parent at x 10 must land at 12, not 2. Scale is not converted and keeps its local
    // value.
    if (parent == nullptr) {
        copy.SetPosition(source.position());
        copy.SetRotation(source.rotation());
    }

    // Sized once for the whole subtree, so that recording the copies allocates in bulk.
    std::size_t componentTotal = 0;
    const std::size_t nodeTotal = CountSubtree(source, componentTotal);
    CloneMap own;
    CloneMap& map = options.copies != nullptr ? *options.copies : own;
    map.Reserve(nodeTotal + componentTotal);
    map.Add(source, copy);
    std::vector<std::pair<const Node*, Node*>> nodes;
    nodes.reserve(nodeTotal);
    nodes.emplace_back(&source, &copy);
    CopyChildren(source, copy, map, nodes);

    std::vector<Component*> copies;
    copies.reserve(componentTotal);
    for (const auto& [from, to] : nodes) {
        for (std::size_t i = 0; i < from->componentCount(); ++i) {
            const Component& component = from->GetComponentAt(i);
            Component* componentCopy = component.CloneInto(*to);
            // A type that is not copied gets no map entry, so Map leaves references to it pointing
            // at the source's component.
            if (componentCopy == nullptr) continue;
            componentCopy->SetEnabled(component.enabled());
            map.Add(component, *componentCopy);
            copies.push_back(componentCopy);
        }
    }
    for (Component* componentCopy : copies) componentCopy->RemapReferences(map);

    if (!options.leaveSwitchedOff) copy.SetActive(source.activeSelf());
    return copy;
}

}  // namespace engine
