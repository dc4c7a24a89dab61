#pragma once
// GameManger: the level session. It owns the level camera's pinch zoom and pan, hides the level
// interface while the player looks closely, leaves the level through the back button with its
// report, and stages completion: turning stops, the orbit camera takes over and the cover fades.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Gestures.h"
#include "game/core/SceneSingleton.h"

#include <string_view>

namespace engine {
class Camera;
class Node;
class ScreenTransition;
}  // namespace engine

namespace game {

class CameraRotate;
class UIManager;

class GameManger : public SceneSingleton<GameManger> {
public:
    static constexpr std::string_view QuitLevelLine = "quit_level: {0}";
    static constexpr std::string_view StayInLevelLine = "Scene '{0}' couldn't be loaded: the player stays in the level";
    static constexpr std::string_view MenuScene = "Menu";
    static constexpr std::string_view StorageNodeName = "Storage";
    static constexpr float PanDivisor = 30.0f;       // pan step = delta x frame time x size / 30
    static constexpr float NoMoveSquared = 1e-10f;
    static constexpr float LeaveFadeSeconds = 0.5f;
    static constexpr float CompleteFadeSeconds = 3.0f;
    static constexpr int NoWorldChallengeMinutes = 0;
    static constexpr int NoWorldChallengeSeconds = 5;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    /// The interface's zoom button: look closely (interface hidden, turning locked).
    void Zoom();
    /// Back to the normal view: interface shown, turning free, camera at its defaults.
    void BackZoom();
    void CheckAndShowTutorial();
    /// The back-to-menu button: reports leaving, fades out and loads the menu. When the menu
    /// cannot be loaded the level stays and the cover fades back out (StayInLevel).
    void BackToMainMenu();
    /// OnCompleteAllPart.
    void Oncomplete();

    // Scene configuration
    engine::Handle<engine::ScreenTransition> effect;
    engine::Handle<CameraRotate> cameraRotate;
    engine::FingerFilter Use{.ignoreStartedOverGui = true, .requiredCount = 0};
    float defaultSize = 0;
    float maxSize = 12.0f;  // largest orthographic size (furthest out)
    float minSize = 2.0f;   // smallest orthographic size (closest in)
    engine::Handle<engine::Camera> _camera;
    engine::Handle<UIManager> ui;
    bool test = false;
    engine::Handle<engine::Node> camera;  // the rig that pans
    engine::Vec3 defaultPos{0.0f};
    bool isZoom = false;
    bool canZoom = false;
    bool isComplete = false;
    bool isDebug = false;
    engine::Handle<engine::Node> tutorial2;  // the zoom hint's overlay template
    bool swipeMode = false;

private:
    void EnsureWallet();
    void StartChallenge();
    void Pan(engine::Vec2 delta);
    /// False when the pinch must not go further this frame.
    bool ApplyPinch(float pinch);
    void HideInterfaceAndLock();
    /// The scene to leave for could not be loaded: says so and takes the cover back.
    void StayInLevel();
};

}  // namespace game
