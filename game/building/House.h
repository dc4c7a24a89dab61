#pragma once
// House: the building record of a level scene, on the building model's node. It names the
// sections in tab order (the last is the main section), the model being assembled and the
// finished models, and carries the world's coin reward and description. On completion it swaps
// the model being assembled for the finished one. HousePart is one section.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace game {

struct HousePart {
    engine::Handle<engine::Node> part;  // the section's root; its direct children are its parts
    float size = 1;                     // thumbnail scale factor; a split section's root gets it
};

class House : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// OnCompleteAllPart: the model being assembled, every section of it, gives way to the
    /// finished model: the lit one once the building has been lit up (or when there is no unlit
    /// one), else the unlit one.
    void BuildDone();
    /// The building has been lit up once.
    bool HasLightItUp() const;
    /// Lights the building up for good: stores the mark, shakes and shrinks the unlit model, then
    /// the lit one springs up in its place.
    void ShowBuilt();
    /// Stores the player's choice of lights on or off for this building, then shows it.
    void SetLight(bool isOn);
    /// Shows the lit model exactly when isOn, the unlit one otherwise.
    void ToggleLight(bool isOn);
    /// The stored choice: lights on (also when nothing is stored).
    bool GetLight() const;
    /// Fills the finished models with their meshes, once: the first time either is shown. A
    /// building in play does not hold two more copies of itself it may never show.
    void MakeFinishedModels();

    static constexpr std::string_view ShakeTag = "build_rotate";
    static constexpr float ShakeSeconds = 1.0f;
    static constexpr float ShrunkScale = 0.8f;
    static constexpr float SpringSeconds = 0.25f;

    // Scene configuration
    std::vector<HousePart> parts;
    engine::Handle<engine::Node> building;   // the model being assembled
    engine::Handle<engine::Node> built;      // the finished model, lit
    engine::Handle<engine::Node> demoBuilt;  // the finished model before it is lit; may be empty
    /// Builds the finished models' meshes into `built` and `demoBuilt`; run by MakeFinishedModels.
    std::function<void()> makeFinished;

    // Set from the world when the level opens
    int32_t coin = 0;  // paid on completion; 0 when the building was completed before
    std::string info;

private:
    void SwapInLit();
};

}  // namespace game
