#include "game/building/House.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/building/HouseGenerator.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"

namespace game {

void House::OnEnable() { MyEvent::OnCompleteAllPart.Add(this, &House::BuildDone); }

void House::OnDisable() { MyEvent::OnCompleteAllPart.Remove(this, &House::BuildDone); }

void House::BuildDone() {
    if (engine::Node* assembling = building.Get()) assembling->SetActive(false);
    // Every section but the main one was split off the model being assembled and turns on its own;
    // each goes with it, or the finished model would show it a second time where it was moved to.
    for (const HousePart& section : parts)
        if (engine::Node* root = section.part.Get()) root->SetActive(false);
    engine::Node* lit = built.Get();
    engine::Node* unlit = demoBuilt.Get();
    const bool showLit = unlit == nullptr || HasLightItUp();
    if (engine::Node* shown = showLit ? lit : unlit) shown->SetActive(true);
}

bool House::HasLightItUp() const {
    const HouseGenerator* generator = HouseGenerator::Instance();
    return generator != nullptr && engine::Prefs::HasKey(HousePrefKey::LitUp(generator->path));
}

}  // namespace game
