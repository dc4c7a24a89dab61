#pragma once
// Component: a behaviour attached to one node. The engine calls its hooks at fixed moments of the
// frame (creation, enable, start before its first update, update, late update, disable, destroy)
// and on application pause and quit. Components are created through Node::AddComponent and owned
// by their node.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {

class CloneMap;
class Node;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    /// Lower runs first in start, update and late update; ties go by creation order.
    static constexpr int ExecutionOrder = 0;

    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    Node& node() const { return *owner; }
    bool enabled() const { return isEnabled; }
    /// Runs the enable or disable step at once when the running state changes.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return running; }
    bool hasStarted() const { return started; }
    int executionOrder() const { return order; }
    /// The component's type name, for log lines.
    std::string TypeName() const;

    /// Copying for Clone: adds a component of the same type to `target` (not yet live) with this
    /// one's configured values and returns it; references are copied as they are and remapped
    /// later. nullptr: the type is not copied and the clone goes without it.
    virtual Component* CloneInto(Node& /*target*/) const { return nullptr; }
    /// Points references to objects inside the cloned subtree at their copies.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    /// Marks the component for removal at the end of the frame; it keeps working until then.
    void Destroy();

    /// Runs the routine at once up to its first wait. Fails (logged, empty handle) when the node
    /// is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

protected:
    /// For components that keep something worked out from their node's world placement (a box
    /// volume's world box, an interface element's layout): set watchesPlacement (below) in the
    /// constructor to be told, through OnPlacementChanged, when the placement of the node or of an
    /// ancestor changes.
    virtual void OnPlacementChanged() {}

    /// For components whose OnUpdate has work only now and then (a tray thumbnail while it is
    /// pressed): false leaves the component out of the update phase until it is set true again,
    /// so the idle ones cost nothing a frame. It keeps its place in the execution order. The
    /// change takes effect at once for the rest of the phase being run and for every later one.
    void SetWantsUpdate(bool value);

private:
    friend class Node;
    friend class SceneSystem;
    friend class Lifecycle;

    // Ordered for size: a level holds tens of thousands of components.
    Node* owner = nullptr;
    uint64_t creationSequence = 0;
    int order = 0;
    bool isEnabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool destroyStepDone = false;
    bool updates = false;        // has its own OnUpdate
    bool lateUpdates = false;    // has its own OnLateUpdate
    bool updateResting = false;  // asked through SetWantsUpdate(false) to be left out
    bool inUpdaters = false;     // on the scene system's update list
    bool inLateUpdaters = false;

protected:
    bool watchesPlacement = false;  // see OnPlacementChanged
};

}  // namespace engine
