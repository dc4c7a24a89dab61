/*
 * Each launch turns the start and end points into screen pixels, scales them to canvas units,
 * clones the icon for the money type and gives the copy its path and landing callbacks.
 * SpawnObjectsCircular repeats this with a different bulge and speed per icon. OnStart supplies
 * the camera and the scaling that the conversion relies on. onFinished is copied at launch, so set
 * it before spawning; a later change does not reach icons already in flight.
 */
#include "game/economy/CanvasTravelingObjectSpawner.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Clone.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Storage.h"
#include "game/ui/SoundManager.h"

#include <cmath>
#include <numbers>

namespace game {

void CanvasTravelingObjectSpawner::OnStart() {
    Storage::Ensure();
    if (!projectingCamera) projectingCamera = engine::Camera::main();
    const engine::Canvas* surface = canvas.Get();
    const auto* scaler = surface != nullptr ? surface->node().GetComponent<engine::CanvasScaler>() : nullptr;
    if (scaler == nullptr) return;
    // The resolution is stored for any scaler, but ScaleFactor uses it only while
    // canvasScalingEnable is set.
    canvasReferenceResolution = isWidth ? scaler->referenceResolution.x : scaler->referenceResolution.y;
    if (scaler->scalesWithScreenSize()) canvasScalingEnable = true;
}

void CanvasTravelingObjectSpawner::SpawnObjectsCircular(int count, float radius, MoneyType moneyType) {
    for (int i = 0; i < count; ++i) {
        // Four icons with radius 150 bulge towards (0, 150), (150, 0), (0, -150) and (-150, 0). A
        // count of zero or less skips the loop, so the division never sees zero.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        // The + 1 brings MaxSpeedPercent itself into the range. Speeds of 0.80 to 1.49 make
        // flights last about 1.25 to 0.67 seconds, so the icons of one burst land spread out.
        const float speed = static_cast<float>(engine::Rng::Range(MinSpeedPercent, MaxSpeedPercent + 1)) / 100.0f;
        const engine::Vec3 curve(radius * std::sin(angle), radius * std::cos(angle), 0.0f);
        SpawnTravelingObject(speed, engine::Vec3(0.0f), engine::Vec3(0.0f), curve, moneyType);
    }
}

float CanvasTravelingObjectSpawner::ScaleFactor() const {
    if (!canvasScalingEnable) return 1.0f;
    const int pixels = isWidth ? engine::Screen::width() : engine::Screen::height();
    // A reference width of 1080 on a screen 1440 pixels wide gives 0.75, so pixel 720 becomes 540
    // canvas units. A screen size of zero gives 1 instead of a division by zero.
    return pixels > 0 ? canvasReferenceResolution / static_cast<float>(pixels) : 1.0f;
}

engine::Vec2 CanvasTravelingObjectSpawner::ScreenPointOf(engine::Node& point, bool isInterface) const {
    if (isInterface) {
        const engine::RectTransform& rect = engine::RectTransform::Of(point);
        return rect.LocalToScreen(rect.rect().center());
    }
    // With neither the chosen camera nor a main one, the node's world x and y are used as they
    // are.
    const engine::Camera* eye = projectingCamera.Get();
    if (eye == nullptr) eye = engine::Camera::main();
    if (eye == nullptr) return engine::Vec2(point.position());
    return engine::Vec2(eye->WorldToScreenPoint(point.position()));
}

CanvasTravelingCoin* CanvasTravelingObjectSpawner::SpawnTravelingObject(float speed, const engine::Vec3& startOffset,
                                                                        const engine::Vec3& endOffset,
                                                                        const engine::Vec3& curvedOffset,
                                                                        MoneyType moneyType) {
    const engine::Node* icon = moneyType == MoneyType::Coin ? coinTemplate.Get() : diamondTemplate.Get();
    engine::Canvas* surface = canvas.Get();
    if (icon == nullptr || surface == nullptr) return nullptr;
    const float f = ScaleFactor();
    const engine::Vec2 start = startPoint ? ScreenPointOf(*startPoint, startIsInterface) : engine::Vec2(0.0f);
    const engine::Vec2 end = endPoint ? ScreenPointOf(*endPoint, endIsInterface) : engine::Vec2(0.0f);

    engine::Node& copy = engine::Clone(*icon, &surface->node());
    auto* flight = copy.GetComponent<CanvasTravelingCoin>();
    if (flight == nullptr) flight = &copy.AddComponent<CanvasTravelingCoin>();
    // Only the screen point is scaled; the offset is already in canvas units.
    const engine::Vec3 from = startOffset + engine::Vec3(f * start, 0.0f);
    engine::RectTransform::Of(copy).SetAnchoredPosition(engine::Vec2(from));
    flight->Initialize(from, endOffset + engine::Vec3(f * end, 0.0f), speed, curvedOffset);
    // Landing runs whatever callback the copy already has, then onFinished, then the chime. The
    // chime is chained only when onFinished is set.
    if (onFinished) {
        flight->SetOnFinished(Chain(flight->GetOnFinished(), onFinished));
        std::shared_ptr<const engine::AudioClip> chime = moneyType == MoneyType::Coin ? coinAudio : diamondAudio;
        if (chime)
            flight->SetOnFinished(Chain(flight->GetOnFinished(), [chime] {
                if (SoundManager* sound = SoundManager::Instance()) sound->PlayOnShot(chime);
            }));
    }
    // Switched on last, so that a copy of an inactive template has its path and callbacks before
    // it flies.
    copy.SetActive(true);
    return flight;
}

}  // namespace game
