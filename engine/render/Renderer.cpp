/*
 * Keeps each renderer registered with the render world and holds its material slots beside flags
 * that tell which slots are its own copies. Changes to placement, enabling, materials and sorting
 * order are reported through CountDrawInputChange, which is what makes the draw lists kept by
 * RenderWorld stale. A new setter that affects drawing must report too, or cameras go on using the
 * old list.
 */
#include "engine/render/Renderer.h"

#include "engine/loop/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>

namespace engine {

Renderer::Renderer() : world(&Engine::Current().render()) {
    watchesPlacement = true;
    world->renderers().Add(*this);
    CountDrawInputChange();
}

Renderer::~Renderer() {
    world->renderers().Remove(*this);
    CountDrawInputChange();
}

void Renderer::OnEnable() { CountDrawInputChange(node().layer); }
void Renderer::OnDisable() { CountDrawInputChange(node().layer); }
void Renderer::OnPlacementChanged() { CountDrawInputChange(node().layer); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> assets) {
    // Ownership follows the pointer, not the position: with A owned and B shared, setting C, A
    // gives the flags false, true.
    std::vector<bool> owned(assets.size(), false);
    // A copy of this renderer's handed back to it stays its own.
    for (std::size_t i = 0; i < assets.size(); ++i)
        for (std::size_t j = 0; j < slots.size(); ++j)
            if (ownCopy[j] && assets[i] && assets[i] == slots[j]) owned[i] = true;
    slots = std::move(assets);
    ownCopy = std::move(owned);
    CountDrawInputChange();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (ownCopy[i] || !slots[i]) continue;
        slots[i] = slots[i]->Instantiate();
        ownCopy[i] = true;
        CountDrawInputChange();
    }
    return slots;
}

Material* Renderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own.front().get();
}

void Renderer::SetSortingOrder(int value) {
    // Clamped as an int before narrowing: 40000 becomes 32767, where a bare cast would wrap to
    // -25536.
    const auto clamped = static_cast<int16_t>(
        std::clamp(value, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()}));
    if (clamped != order) CountDrawInputChange();
    order = clamped;
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (mesh == nullptr) return {node().position(), Vec3(0.0f)};
    return mesh->bounds().Transformed(node().worldMatrix());
}

}  // namespace engine

namespace engine {

void Renderer::CopyRendererTo(Renderer& copy) const {
    // Own copies are handed over as shared assets: a fresh copy has no flags set, so its first
    // materials() call instantiates each filled slot.
    copy.SetSharedMaterials(slots);
    copy.shadowCasting = shadowCasting;
    copy.receiveShadows = receiveShadows;
    copy.SetSortingOrder(order);
}

Component* MeshRenderer::CloneInto(Node& target) const {
    MeshRenderer& copy = target.AddComponent<MeshRenderer>();
    CopyRendererTo(copy);
    copy.mesh = mesh;
    return &copy;
}

}  // namespace engine
