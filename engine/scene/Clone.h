#pragma once
// Clone: copies a node's whole subtree (templates of the interface, a part's tray copy) with every
// component that knows how to copy itself (Component::CloneInto). References that point inside
// the copied subtree are pointed at the copies; references to anything outside stay as they are.
// The copy is named after the source with "(Clone)" and keeps the source's own active flag; when
// it is live, its creation and enable steps run before Clone returns.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <unordered_map>

namespace engine {

class Node;

/// Source objects of a clone and their copies.
class CloneMap {
public:
    void Add(const Object& source, Object& copy) { copies[&source] = &copy; }
    /// The copy of `source`, or nullptr when it lies outside the cloned subtree.
    Object* Find(const Object* source) const {
        const auto it = copies.find(source);
        return it == copies.end() ? nullptr : it->second;
    }
    template <class T>
    Handle<T> Map(const Handle<T>& reference) const {
        T* source = reference.Get();
        if (source == nullptr) return reference;
        if (T* copy = dynamic_cast<T*>(Find(source))) return Handle<T>(copy);
        return reference;
    }

private:
    std::unordered_map<const Object*, Object*> copies;
};

/// The copy is appended as the last child of `parent` keeping the source's local placement, or,
/// without a parent, becomes a root of the active scene keeping the source's world placement.
Node& Clone(const Node& source, Node* parent);

}  // namespace engine
