#pragma once
// ObjectID: the identity and unlock state of one placeable part. It carries the part's identifier,
// the facing its section must have when the part is dropped, the parts it keeps locked, the
// placeholders of its empty spot and its hint ghost. A tray card keeps a record of the values it
// reads (CardIdentity), so the dragged copy and its spot are compared by identifier.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/core/Direction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class CloneMap;
class Material;
class Node;
class Renderer;
}  // namespace engine

namespace game {

/// A further accepted spot: the part may also go on the spot of part iD while the current turning
/// control faces `direction`.
struct AnotherDirection {
    int32_t iD = 0;
    Direction direction = Direction::N;
};

class ObjectID final : public engine::Component {
public:
    /// Tag of the ghost's fade-in animation.
    static constexpr std::string_view TipTweenTag = "Tip";
    static constexpr float TipDistance = 10.0f;  // towards the viewer of the default view
    static constexpr float TipPitch = 30.0f;
    static constexpr float TipYaw = -45.0f;
    static constexpr float TipAlpha = 0.5f;
    static constexpr float TipFadeSeconds = 0.5f;

    /// Takes the generator's fade material and the renderer on the part's own node (an empty mesh
    /// renderer is added when there is none).
    void OnCreate() override;

    /// Registers this part as a prerequisite of each of its targets and switches their hit boxes
    /// off. Called once per part at level start, for every part before any CheckUnlock.
    void Init();
    /// Opens the part when isUnlock (it was placed on an earlier visit), then Check().
    void CheckUnlock(bool isUnlock);
    /// Once every prerequisite is placed (at once for a part without any) the part becomes hintable
    /// and its hit box is switched on.
    void Check();
    /// The part becomes placed: placeholders hidden, renderers on, its targets re-checked.
    void Open();
    /// Shows the hint ghost ten units towards the viewer of the default view; one ghost at most.
    void ShowTip();
    /// Swaps every material under the node for the fade material and fades it to half alpha.
    void FadeModel(engine::Node& model);
    /// Destroys the ghost, if there is one.
    void HidenTip();
    /// A field-by-field copy added to `onto`; references are shared.
    ObjectID& ShallowCopy(engine::Node& onto) const;
    engine::Component* CloneInto(engine::Node& target) const override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Authored values
    int32_t iD = 0;
    Direction direction = Direction::None;
    bool allDirection = false;
    bool oppositeDirection = false;
    std::vector<AnotherDirection> customDir;
    std::vector<engine::Handle<ObjectID>> targets;
    std::vector<engine::Handle<engine::Node>> masks;
    float size = 0;  // thumbnail width basis; 0: measured from the model
    bool defaultLock = false;
    bool water = false;
    float scale = 0;       // display scale of the tray copy; 0: none
    float sizeDeltaX = 0;  // fixed thumbnail width; 0: computed

    // Play state
    engine::Handle<engine::Renderer> renderer;
    std::optional<std::vector<engine::Handle<ObjectID>>> need2Unlock;  // absent: no part lists this one
    bool unlock = false;
    bool canShowTip = false;
    std::shared_ptr<engine::Material> fadeMaterial;
    engine::Handle<engine::Node> currentTip;

private:
    void CopyValuesTo(ObjectID& copy) const;
    void SetOwnHitBox(bool enabled);
    void SetWaterAnimation(bool enabled);
};

}  // namespace game
