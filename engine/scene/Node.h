#pragma once
// Node: a scene object with a name, tag, layer, active flag, a transform, child nodes and
// components. A scene owns its root nodes; a node owns its children and components. Destruction
// is deferred to the end of the frame.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawInputs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Node;
class Scene;

namespace detail {
void LocalTransformChanged(Node& node);
inline uint64_t hierarchyChanges = 0;
}  // namespace detail

/// The count of changes to the shape of the scenes: nodes created, moved to another parent,
/// reordered, switched on or off or freed, components added or freed. Passes that work something
/// out from a node's children (the interface's rows) redo it only when the count moved.
inline uint64_t HierarchyChanges() { return detail::hierarchyChanges; }
inline void CountHierarchyChange() { ++detail::hierarchyChanges; }

namespace detail {
inline uint64_t layerAssignments = 0;
}  // namespace detail

/// A node's layer: a draw input that also counts, apart from every other change, how often some
/// node was put on another layer, so that what is picked by layer can be kept until then.
class LayerInput : public DrawInput<int> {
public:
    LayerInput(int initial) : DrawInput<int>(initial) {}  // NOLINT: reads and writes as an int
    LayerInput(const LayerInput&) = default;
    LayerInput& operator=(const LayerInput& other) { return *this = other.get(); }
    LayerInput& operator=(int next) {
        if (get() != next) ++detail::layerAssignments;
        DrawInput<int>::operator=(next);
        return *this;
    }
};
inline uint64_t LayerAssignments() { return detail::layerAssignments; }

/// One of a node's local transform values (position, rotation or scale). It reads as the plain
/// value; assigning it another value, whole or with +=, -=, *= or /=, tells the node that its
/// world placement (and its subtree's) has to be worked out again. Write whole values: a single
/// coordinate written through .x, or a write through a plain reference to the value, is not seen.
template <class T>
class LocalValue : public T {
public:
    LocalValue(Node& node, const T& value) : T(value), owner(&node) {}
    LocalValue(const LocalValue&) = default;
    LocalValue& operator=(const LocalValue& other) { return *this = static_cast<const T&>(other); }
    LocalValue& operator=(const T& value) {
        if (static_cast<const T&>(*this) == value) return *this;  // the same placement: nothing to redo
        T::operator=(value);
        detail::LocalTransformChanged(*owner);
        return *this;
    }
    template <class U>
    LocalValue& operator+=(const U& other) {
        return *this = T(static_cast<const T&>(*this) + other);
    }
    template <class U>
    LocalValue& operator-=(const U& other) {
        return *this = T(static_cast<const T&>(*this) - other);
    }
    template <class U>
    LocalValue& operator*=(const U& other) {
        return *this = T(static_cast<const T&>(*this) * other);
    }
    template <class U>
    LocalValue& operator/=(const U& other) {
        return *this = T(static_cast<const T&>(*this) / other);
    }
    const T& value() const { return *this; }

private:
    Node* owner;
};

class Node final : public NamedObject {
public:
    Node(std::string nodeName, Scene& owningScene);
    ~Node() override;

    /// A new root node in the active scene.
    static Node& Create(std::string nodeName);

    // --- Hierarchy ---
    Scene& scene() const { return *home; }
    Node* parent() const { return parentNode; }
    std::size_t childCount() const { return children.size(); }
    Node& GetChild(std::size_t index) const { return *children.at(index); }
    /// Index among the parent's children (or among the scene's roots).
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    /// Creates a child node, appended as the last child.
    Node& CreateChild(std::string childName);
    /// Moves the node under newParent (nullptr: a root of its scene). keepWorld keeps the world
    /// placement; otherwise the local values stay as they are.
    void SetParent(Node* newParent, bool keepWorld = true);
    /// First direct child with that name, or nullptr.
    Node* FindChild(std::string_view childName) const;

    // --- Activation ---
    bool activeSelf() const { return selfActive; }
    /// Own flag and every ancestor's are on, and the node's scene is live.
    bool activeInHierarchy() const { return live; }
    /// Runs the subtree's disable (or creation and enable) steps before it returns.
    void SetActive(bool value);

    // --- Identity ---
    std::string tag = "Untagged";
    LayerInput layer = 0;
    bool CompareTag(std::string_view other) const { return tag == other; }

    // --- Components ---
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component), T::ExecutionOrder, OwnsUpdate<T>(), OwnsLateUpdate<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (T* typed = As<T>(component.get())) return typed;
        return nullptr;
    }
    /// Depth-first from this node; without includeInactive, nodes not active in the hierarchy are skipped.
    template <class T>
    T* GetComponentInChildren(bool includeInactive) const {
        if (!includeInactive && !IsActiveChain()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    std::size_t componentCount() const { return components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components.at(index); }

    /// Marks the node and its subtree for destruction at the end of the frame.
    void Destroy();

    // --- Transform ---
    // The world placement is worked out when it is read and kept until a local value of the
    // node or of an ancestor changes, with its inverse beside it.
    LocalValue<Vec3> localPosition{*this, Vec3(0.0f)};
    LocalValue<Quat> localRotation{*this, IdentityRotation()};
    LocalValue<Vec3> localScale{*this, Vec3(1.0f)};

    Mat4 localMatrix() const;
    const Mat4& worldMatrix() const;
    /// The inverse of worldMatrix().
    const Mat4& worldToLocalMatrix() const;
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    /// World Euler angles in degrees, each in [0, 360); setters take any angles.
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);
    /// World scale read back per axis; exact for uniform scales, approximate under rotated
    /// non-uniformly scaled parents.
    Vec3 lossyScale() const;
    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;

    /// Own flag and every ancestor's flag on, whether or not the scene is live yet.
    bool IsActiveChain() const;

private:
    friend class SceneSystem;
    friend class Lifecycle;
    friend class Scene;
    friend void detail::LocalTransformChanged(Node& node);

    /// Whether T has its own version of a per-frame hook: only those components join the frame's
    /// update lists. A hook T declares out of reach of this check counts as its own.
    template <class T>
    static constexpr bool OwnsUpdate() {
        if constexpr (requires { &T::OnUpdate; })
            return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
        else
            return true;
    }
    template <class T>
    static constexpr bool OwnsLateUpdate() {
        if constexpr (requires { &T::OnLateUpdate; })
            return !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
        else
            return true;
    }
    void Attach(std::unique_ptr<Component> component, int executionOrder, bool updates, bool lateUpdates);
    /// The component as a T, or nullptr. A final T is matched by its exact type, which is what a
    /// checked cast would find but without walking the class hierarchy for every component that
    /// is something else: lookups walk many components that miss.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
        else
            return dynamic_cast<T*>(component);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !IsActiveChain()) return;
        for (const auto& component : components)
            if (T* typed = As<T>(component.get())) found.push_back(typed);
        for (const auto& child : children) child->CollectInChildren(found, includeInactive);
    }
    /// Local values that give this world placement under the current parent; the scale is
    /// matched as the per-axis world scale read back by lossyScale().
    void RestoreWorldPlacement(const Vec3& worldPosition, const Quat& worldRotation, const Vec3& worldScale);
    std::vector<std::unique_ptr<Node>>& SiblingList();
    void SetSceneRecursive(Scene& newScene);
    /// The world placement of the node and its subtree is out of date; components that keep
    /// something of it are told. A stale node's whole subtree is stale, so the walk stops there.
    void MarkWorldStale();
    void RefreshWorld() const;

    Scene* home;
    Node* parentNode = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool selfActive = true;
    bool live = false;
    uint8_t placementWatchers = 0;  // components told when the world placement changes
    mutable bool worldStale = true;
    mutable bool inverseStale = true;
    mutable Quat rotationCache = IdentityRotation();
    mutable Mat4 worldCache{1.0f};
    mutable std::unique_ptr<Mat4> inverseCache;  // made for the nodes whose inverse is asked for
};

}  // namespace engine
