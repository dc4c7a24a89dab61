#include "game/levels/ToggleLight.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Toggle.h"
#include "game/building/House.h"

namespace game {

void ToggleLight::OnEnable() {
    House* house = engine::SceneManager::FindAny<House>();
    if (house == nullptr || !house->HasLightItUp()) {
        node().SetActive(false);
        return;
    }
    engine::Toggle* own = toggle.Get();
    if (own == nullptr) return;
    own->onValueChanged.RemoveAllListeners();
    own->onValueChanged.AddListener([lights = engine::Handle<House>(house)](bool isOn) {
        if (House* building = lights.Get()) building->SetLight(isOn);
    });
    // A differing stored choice reaches the building through the handler.
    own->SetIsOn(house->GetLight());
    StartRoutine(ApplyAfterSwap());
}

engine::Routine ToggleLight::ApplyAfterSwap() {
    // The completion layout shows this switch just before the building swaps in its finished
    // model, which would otherwise cover a stored "off" with the lit look.
    co_await engine::NextFrame{};
    House* house = engine::SceneManager::FindAny<House>();
    if (engine::Toggle* own = toggle.Get(); own != nullptr && house != nullptr) house->ToggleLight(own->isOn());
}

}  // namespace game
