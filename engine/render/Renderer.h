#pragma once
// Renderer: draws something of its node with one material per sub-mesh slot. Switching it off
// (SetEnabled(false)) hides it and nothing else. MeshRenderer draws a mesh asset.
//
// Materials: sharedMaterials() are the assets the renderer uses, shared with every other
// renderer that uses them. materials() gives the renderer its own copy of each slot on first
// access and reuses it afterwards, so a change made through it shows on this renderer only.

#include "engine/render/Bounds.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawInputs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class RenderWorld;

enum class ShadowCasting : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    ~Renderer() override;

    // --- Materials ---
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    /// The first slot's material, or nullptr.
    Material* sharedMaterial() const { return slots.empty() ? nullptr : slots.front().get(); }
    /// Replaces every slot; the slot count becomes the array's length.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> assets);
    void SetSharedMaterial(std::shared_ptr<Material> asset) { SetSharedMaterials({std::move(asset)}); }
    /// This renderer's own copy of every slot, made on first access (empty slots stay empty).
    const std::vector<std::shared_ptr<Material>>& materials();
    /// The own copy of the first slot, or nullptr when there is no slot.
    Material* material();
    /// Same as SetSharedMaterials: the next materials() copies what is not already this renderer's.
    void SetMaterials(std::vector<std::shared_ptr<Material>> assets) { SetSharedMaterials(std::move(assets)); }

    /// The renderer's own values onto a copy of it (materials shared with this one).
    void CopyRendererTo(Renderer& copy) const;

    // --- Drawing ---
    DrawInput<ShadowCasting> shadowCasting = ShadowCasting::On;
    DrawInput<bool> receiveShadows = true;
    /// Among transparent renderers a higher order draws later (on top). Signed 16-bit.
    int sortingOrder() const { return order; }
    /// Clamped to -32768..32767.
    void SetSortingOrder(int value);
    /// World-space bounds of what is drawn (the mesh bounds through the node's world matrix).
    Bounds bounds() const;
    /// The mesh the back-end draws, or nullptr.
    virtual const Mesh* drawnMesh() const = 0;

protected:
    Renderer();
    void OnEnable() override;
    void OnDisable() override;
    void OnPlacementChanged() override;

private:
    friend class ComponentRegistry<Renderer>;

    RenderWorld* world;
    std::size_t registrySlot = 0;
    std::vector<std::shared_ptr<Material>> slots;  // shared with the other users of each asset
    std::vector<bool> ownCopy;                     // the slot holds this renderer's own copy
    int16_t order = 0;
};

class MeshRenderer final : public Renderer {
public:
    Component* CloneInto(Node& target) const override;

    const Mesh* drawnMesh() const override { return mesh.get(); }

    /// Shared with every renderer showing the same geometry. Assign it (mesh = ..., mesh = nullptr):
    /// an assignment counts as a change of the draw lists, reset() and swap() do not.
    class MeshSlot : public std::shared_ptr<Mesh> {
    public:
        MeshSlot() = default;
        MeshSlot(const MeshSlot&) = default;
        MeshSlot& operator=(const MeshSlot& other) { return *this = static_cast<const std::shared_ptr<Mesh>&>(other); }
        MeshSlot& operator=(std::shared_ptr<Mesh> next) {
            if (get() != next.get()) CountDrawInputChange();
            std::shared_ptr<Mesh>::operator=(std::move(next));
            return *this;
        }
        MeshSlot& operator=(std::nullptr_t) { return *this = std::shared_ptr<Mesh>(); }
    };
    MeshSlot mesh;
};

}  // namespace engine
