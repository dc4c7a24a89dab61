#pragma once
// Clone: copies a node's whole subtree (templates of the interface, a part's tray copy) with every
// component that knows how to copy itself (Component::CloneInto). References that point inside
// the copied subtree are pointed at the copies; references to anything outside stay as they are.
// The copy is named after the source with "(Clone)" and keeps the source's own active flag; when
// it is live, its creation and enable steps run before Clone returns.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <typeinfo>
#include <unordered_map>

namespace engine {

class Node;

/// Source objects of a clone and their copies.
class CloneMap {
public:
    void Add(const Object& source, Object& copy) { copies[&source] = {&copy, typeid(source) == typeid(copy)}; }
    /// Room for `count` more copies, made before a clone records them.
    void Reserve(std::size_t count) { copies.reserve(copies.size() + count); }
    /// The copy of `source`, or nullptr when it lies outside the cloned subtree.
    Object* Find(const Object* source) const {
        const auto it = copies.find(source);
        return it == copies.end() ? nullptr : it->second.copy;
    }
    /// The copy's handle when the copy is a T; otherwise the reference as it is. A copy of its
    /// source's own type (nodes, and components whose CloneInto makes their own type) is a T
    /// without a checked cast.
    template <class T>
    Handle<T> Map(const Handle<T>& reference) const {
        T* source = reference.Get();
        if (source == nullptr) return reference;
        const auto it = copies.find(source);
        if (it == copies.end()) return reference;
        if (it->second.sameType) return Handle<T>(static_cast<T*>(it->second.copy));
        if (T* copy = dynamic_cast<T*>(it->second.copy)) return Handle<T>(copy);
        return reference;
    }

private:
    struct Copy {
        Object* copy;
        bool sameType;
    };
    std::unordered_map<const Object*, Copy> copies;
};

/// The copy is appended as the last child of `parent` keeping the source's local placement, or,
/// without a parent, becomes a root of the active scene keeping the source's world placement.
Node& Clone(const Node& source, Node* parent);

}  // namespace engine
