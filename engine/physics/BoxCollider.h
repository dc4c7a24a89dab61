#pragma once
// BoxCollider: a box hit volume for ray casts: a centre and a full size in the node's local
// space, carried into the world by the node's world matrix (so it turns and stretches with the
// node). A box added to a node that shows a mesh starts out fitted to the mesh's local bounds;
// otherwise it is a unit cube on the node's origin. Switching it off (SetEnabled(false)) takes it
// out of the very next ray cast.

#include "engine/core/Math.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>

namespace engine {

class PhysicsWorld;

class BoxCollider final : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;

    Vec3 center() const;
    Vec3 size() const;
    void SetCenter(const Vec3& localCenter);
    /// Negative components count as their absolute value.
    void SetSize(const Vec3& localSize);

    void OnCreate() override;
    Component* CloneInto(Node& target) const override;

protected:
    void OnPlacementChanged() override;

private:
    friend class ComponentRegistry<BoxCollider>;
    friend class PhysicsWorld;

    /// The mesh's bounds are taken the first time the box is looked at (the node is not known
    /// while the component is being constructed).
    void FitOnce() const;

    PhysicsWorld* world;
    std::size_t registrySlot = 0;
    mutable bool fitted = false;
    mutable Vec3 boxCenter{0.0f};
    mutable Vec3 boxSize{1.0f};

    // The box in the world as the ray casts last worked it out (PhysicsWorld keeps it).
    bool queuedForRefresh = false;
    std::size_t queueSlot = 0;  // place among the moved boxes while queued
    bool solid = false;         // not flattened to nothing
    glm::mat3 toLocal{1.0f};    // the inverse of the world matrix's linear part
    Vec3 worldOrigin{0.0f};     // the world matrix's translation
};

}  // namespace engine
