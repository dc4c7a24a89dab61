/*
 * Swaps the model being assembled for a finished one and switches that between its lit and unlit
 * forms. The finished models come from makeFinished, a deferred job that BuildDone, ShowBuilt and
 * ToggleLight run before they read built or demoBuilt. Whether the building was lit up and whether
 * its light is on are stored in Prefs under keys made from the generator's path.
 */
#include "game/building/House.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/building/HouseGenerator.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelKeys.h"

namespace game {

void House::OnEnable() { MyEvent::OnCompleteAllPart.Add(this, &House::BuildDone); }

void House::OnDisable() { MyEvent::OnCompleteAllPart.Remove(this, &House::BuildDone); }

void House::MakeFinishedModels() {
    if (!makeFinished) return;
    // The job is moved out and the member cleared before the call, so it runs once even if it
    // leads back here.
    const std::function<void()> make = std::move(makeFinished);
    makeFinished = nullptr;
    make();
}

void House::BuildDone() {
    MakeFinishedModels();
    if (engine::Node* assembling = building.Get()) assembling->SetActive(false);
    // Every section but the main one was split off the model being assembled and turns on its own;
    // each goes with it, or the finished model would show it a second time where it was moved to.
    for (const HousePart& section : parts)
        if (engine::Node* root = section.part.Get()) root->SetActive(false);
    engine::Node* lit = built.Get();
    engine::Node* unlit = demoBuilt.Get();
    // With no unlit model the lit one is shown regardless; otherwise it needs the stored key.
    const bool showLit = unlit == nullptr || HasLightItUp();
    if (engine::Node* shown = showLit ? lit : unlit) shown->SetActive(true);
}

namespace {

std::string BuildingPath() {
    const HouseGenerator* generator = HouseGenerator::Instance();
    return generator != nullptr ? generator->path : std::string();
}

}  // namespace

bool House::HasLightItUp() const {
    const std::string path = BuildingPath();
    // An empty path means there is no building to look up, so it counts as not lit.
    return !path.empty() && engine::Prefs::HasKey(HousePrefKey::LitUp(path));
}

void House::ShowBuilt() {
    MakeFinishedModels();
    // Stored before the animation, so the building counts as lit even if the animation is cut
    // short.
    engine::Prefs::SetInt(HousePrefKey::LitUp(BuildingPath()), 1);
    engine::Node* unlit = demoBuilt.Get();
    if (unlit == nullptr) {
        if (engine::Node* lit = built.Get()) lit->SetActive(true);
        return;
    }
    // The tag lets SwapInLit stop this shake by name. The shrink below runs for the same time, and
    // its end triggers the swap.
    engine::Tweens::ShakeRotation(*unlit, {.duration = ShakeSeconds, .tag = std::string(ShakeTag)},
                                  {.strength = 2.0f, .vibrato = 10, .randomness = 90.0f, .fadeOut = true});
    engine::Tweens::Scale(*unlit, engine::Vec3(ShrunkScale),
                          {.duration = ShakeSeconds,
                           .ease = engine::Ease::Linear,
                           .target = engine::Handle<engine::Object>(this),
                           .onComplete = [self = engine::Handle<House>(this)] {
                               if (House* house = self.Get()) house->SwapInLit();
                           }});
}

void House::SwapInLit() {
    engine::Tweens::KillById(ShakeTag);
    engine::Node* unlit = demoBuilt.Get();
    if (engine::Node* lit = built.Get()) {
        lit->SetActive(true);
        // Begins at the scale the unlit model shrank to, so the change looks continuous, then
        // grows to full size.
        lit->localScale = engine::Vec3(ShrunkScale);
        engine::Tweens::Scale(*lit, engine::Vec3(1.0f), {.duration = SpringSeconds, .ease = engine::Ease::InBack});
    }
    if (unlit != nullptr) {
        // Full scale is restored because ToggleLight may show this model again.
        unlit->localScale = engine::Vec3(1.0f);
        unlit->SetActive(false);
    }
}

void House::SetLight(bool isOn) {
    engine::Prefs::SetInt(HousePrefKey::TurnLight(BuildingPath()), isOn ? 1 : 0);
    ToggleLight(isOn);
}

// Changes only what is shown; SetLight also stores the choice.
void House::ToggleLight(bool isOn) {
    MakeFinishedModels();
    if (engine::Node* unlit = demoBuilt.Get()) unlit->SetActive(!isOn);
    if (engine::Node* lit = built.Get()) lit->SetActive(isOn);
}

// A building with no stored choice falls back to TurnLightWhenAbsent.
bool House::GetLight() const {
    return engine::Prefs::GetInt(HousePrefKey::TurnLight(BuildingPath()), HousePrefKey::TurnLightWhenAbsent) == 1;
}

}  // namespace game
