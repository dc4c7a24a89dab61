#pragma once
// CanvasTravelingObjectSpawner: launches bursts of coin or diamond icons on the interface canvas,
// from a start point (an interface element or a 3D node seen through the camera) to an end point,
// usually a counter's icon. Each icon tells onFinished and plays its chime when it lands.

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "game/economy/CanvasTravelingCoin.h"
#include "game/economy/MoneyType.h"

#include <memory>

namespace game {

class CanvasTravelingObjectSpawner : public engine::Component {
public:
    static constexpr int MinSpeedPercent = 80;  // flights a second, in hundredths
    static constexpr int MaxSpeedPercent = 149;

    /// Makes sure the scene has a wallet and fills the camera and canvas scaling from the scene.
    void OnStart() override;

    /// count icons on arcs spread evenly round a circle of radius (canvas units), the first
    /// bulging straight up, the others clockwise.
    void SpawnObjectsCircular(int count, float radius, MoneyType moneyType);
    /// One icon; offsets in canvas units are added to the start and end points.
    CanvasTravelingCoin* SpawnTravelingObject(float speed, const engine::Vec3& startOffset,
                                              const engine::Vec3& endOffset, const engine::Vec3& curvedOffset,
                                              MoneyType moneyType);
    /// A point of the node in screen pixels: an interface element's centre, or a 3D node's
    /// position projected by projectingCamera.
    engine::Vec2 ScreenPointOf(engine::Node& point, bool isInterface) const;
    /// Canvas units per screen pixel.
    float ScaleFactor() const;

    // Scene configuration
    ICanvasTravelingObjectDelegate onFinished;  // handed to each new icon; may be empty
    engine::Handle<engine::Node> coinTemplate;
    engine::Handle<engine::Node> diamondTemplate;
    std::shared_ptr<const engine::AudioClip> coinAudio;
    std::shared_ptr<const engine::AudioClip> diamondAudio;
    engine::Handle<engine::Camera> projectingCamera;  // empty: the main camera
    engine::Handle<engine::Canvas> canvas;            // parents the icons
    engine::Handle<engine::Node> startPoint;
    engine::Handle<engine::Node> endPoint;
    bool startIsInterface = true;
    bool endIsInterface = true;
    float canvasReferenceResolution = 1080.0f;
    bool canvasScalingEnable = false;
    bool isWidth = true;  // scale by the screen's width rather than its height
};

}  // namespace game
