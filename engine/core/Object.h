#pragma once
// Base of every engine object (nodes, components, assets). An object is alive, pending destroy
// (still fully usable until the frame's destroy pass) or destroyed; handles read the state through
// a small shared life record, so they go empty exactly when the object is destroyed.

#include <memory>
#include <string>

namespace engine {

namespace detail {
struct Life {
    bool pendingDestroy = false;
    bool destroyed = false;
    bool freed = false;  // the object's memory is gone
};
}  // namespace detail

class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool isPendingDestroy() const { return life->pendingDestroy; }
    bool isDestroyed() const { return life->destroyed; }
    const std::shared_ptr<detail::Life>& lifeRecord() const { return life; }

protected:
    void MarkPendingDestroy() { life->pendingDestroy = true; }
    void MarkDestroyed() { life->destroyed = true; }

private:
    std::shared_ptr<detail::Life> life = std::make_shared<detail::Life>();
};

/// An object with a name of its own: nodes and the assets (meshes, materials, textures). A
/// component has none; it goes by its node's.
class NamedObject : public Object {
public:
    NamedObject() = default;
    explicit NamedObject(std::string objectName) : name(std::move(objectName)) {}

    std::string name;
};

}  // namespace engine
