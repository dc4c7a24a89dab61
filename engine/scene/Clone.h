#pragma once
// Clone: copies a node's whole subtree (templates of the interface, a part's tray copy) with every
// component that knows how to copy itself (Component::CloneInto). References that point inside
// the copied subtree are pointed at the copies; references to anything outside stay as they are.
// The copy is named after the source with "(Clone)" and keeps the source's own active flag; when
// it is live, its creation and enable steps run before Clone returns.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <typeinfo>
#include <vector>

namespace engine {

class Node;

/// Source objects of a clone and their copies: a flat list, sorted by source once the copies are
/// all recorded (a clone records them all before it remaps), looked up by binary search.
class CloneMap {
public:
    void Add(const Object& source, Object& copy) {
        copies.push_back({&source, &copy, typeid(source) == typeid(copy)});
        sorted = false;
    }
    /// Room for `count` more copies, made before a clone records them.
    void Reserve(std::size_t count) { copies.reserve(copies.size() + count); }
    /// The copy of `source`, or nullptr when it lies outside the cloned subtree.
    Object* Find(const Object* source) const {
        const Copy* found = Lookup(source);
        return found == nullptr ? nullptr : found->copy;
    }
    /// The copy's handle when the copy is a T; otherwise the reference as it is. A copy of its
    /// source's own type (nodes, and components whose CloneInto makes their own type) is a T
    /// without a checked cast.
    template <class T>
    Handle<T> Map(const Handle<T>& reference) const {
        T* source = reference.Get();
        if (source == nullptr) return reference;
        const Copy* found = Lookup(source);
        if (found == nullptr) return reference;
        if (found->sameType) return Handle<T>(static_cast<T*>(found->copy));
        if (T* copy = dynamic_cast<T*>(found->copy)) return Handle<T>(copy);
        return reference;
    }

private:
    struct Copy {
        const Object* source;
        Object* copy;
        bool sameType;
    };
    /// The copy recorded last for the source, or nullptr.
    const Copy* Lookup(const Object* source) const {
        if (!sorted) {
            std::stable_sort(copies.begin(), copies.end(),
                             [](const Copy& a, const Copy& b) { return std::less<>()(a.source, b.source); });
            sorted = true;
        }
        const auto after = std::upper_bound(copies.begin(), copies.end(), source,
                                            [](const Object* s, const Copy& c) { return std::less<>()(s, c.source); });
        if (after == copies.begin() || std::prev(after)->source != source) return nullptr;
        return &*std::prev(after);
    }

    mutable std::vector<Copy> copies;
    mutable bool sorted = true;
};

/// How a copy is made; the defaults make the plain copy.
struct CloneOptions {
    /// The copy is left switched off, its creation steps waiting, for the caller to finish it
    /// first and then switch it on.
    bool leaveSwitchedOff = false;
    /// Receives every source object and its copy.
    CloneMap* copies = nullptr;
};

/// The copy is appended as the last child of `parent` keeping the source's local placement, or,
/// without a parent, becomes a root of the active scene keeping the source's world placement.
Node& Clone(const Node& source, Node* parent, const CloneOptions& options = {});

}  // namespace engine
