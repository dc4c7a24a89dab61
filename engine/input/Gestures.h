#pragma once
// Fingers and the gestures read from them: pan (screen delta), pinch, swipe, tap and whether the
// interface is in use. The engine owns one GestureSystem and updates it in the input phase, right
// after the raw input, so every component reads the same fingers in a frame. `Gestures` reaches the
// current engine's system.
//
// Desktop stand-ins: without touches, the mouse is finger -1 while a button is held (and in the
// frame a button is released); a hovering mouse is no finger. Holding the right button adds finger
// -2 mirrored through the screen centre, so a right-button drag pinches. With a wheel sensitivity
// set, a wheel notch pinches too.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

class InputState;
struct ScreenInfo;

struct Finger {
    int index = 0;  // touch id; -1 the mouse, -2 the mouse's mirrored second finger
    Vec2 startScreenPosition{0.0f};
    Vec2 screenPosition{0.0f};
    Vec2 lastScreenPosition{0.0f};  // previous frame; the current position in the frame it went down
    float age = 0;                  // unscaled seconds since it went down
    bool down = false;              // went down this frame
    bool up = false;                // lifted this frame; it leaves the list next frame
    bool startedOverGui = false;    // the press began over the interface (decided once, at the press)
    bool isOverGui = false;         // the current position is over the interface
    bool tap = false;               // lifted this frame as a tap
    bool swipe = false;             // lifted this frame as a swipe

    Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
    Vec2 swipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

struct GestureSettings {
    float tapThreshold = 0.5f;     // seconds; a finger held longer neither taps nor swipes
    float swipeThreshold = 50.0f;  // pixels at the reference density
    float referenceDpi = 200.0f;
    /// Pinch per wheel notch when no fingers pinch: up gives 1 - s, down 1 + s. 0: the wheel never pinches.
    float wheelPinchSensitivity = 0;
    bool rightButtonPinch = true;  // the right mouse button adds the mirrored finger -2
};

/// Which fingers drive a control.
struct FingerFilter {
    bool ignoreStartedOverGui = true;
    int requiredCount = 0;  // 0: any number; otherwise a different count selects nothing

    /// The current engine's fingers that pass the filter, in the order they went down.
    std::vector<Finger> Select() const;
    std::vector<Finger> Select(std::span<const Finger> fingers) const;
};

class GestureSystem {
public:
    /// Input phase, right after the raw input: refreshes the finger list and raises taps and swipes.
    void Update(const InputState& input, const ScreenInfo& screen, float unscaledDelta);

    const std::vector<Finger>& fingers() const { return list; }
    /// True while any listed finger began over the interface, up to and including its release frame.
    bool guiInUse() const;

    /// Ratio of the fingers' mean distance from their centre now to that a frame ago; above 1 when
    /// they spread. 1 when the distance a frame ago is 0 (fewer than two fingers), unless the wheel
    /// stands in for a pinch.
    float PinchScale(std::span<const Finger> selection) const;

    /// Raised in the input phase for each finger that lifts as a swipe or a tap.
    Event<const Finger&> onSwipe;
    Event<const Finger&> onTap;

    GestureSettings settings;

private:
    void AgeAndDropLifted(float unscaledDelta);
    void Poll(const InputState& input, const ScreenInfo& screen);
    void Track(const InputState& input, int index, Vec2 position, bool up, bool startedOverGui);
    void Classify(Finger& finger, const ScreenInfo& screen) const;
    void RaiseGestures();

    std::vector<Finger> list;
    std::vector<bool> reported;      // per listed finger: seen in this frame's input
    std::vector<bool> classifiable;  // per listed finger: lifted normally, may tap or swipe
    float wheelNotches = 0;          // this frame's wheel, when the mouse is not over the interface
};

/// Gestures of the current engine.
class Gestures {
public:
    static GestureSystem& system();
    static const std::vector<Finger>& fingers() { return system().fingers(); }
    static bool guiInUse() { return system().guiInUse(); }
    static float PinchScale(std::span<const Finger> selection) { return system().PinchScale(selection); }
    static Event<const Finger&>& onSwipe() { return system().onSwipe; }
    static Event<const Finger&>& onTap() { return system().onTap; }
    static GestureSettings& settings() { return system().settings; }

    /// Mean movement since the previous frame, pixels; zero for no fingers.
    static Vec2 ScreenDelta(std::span<const Finger> selection);
    /// Mean current position; zero for no fingers.
    static Vec2 ScreenCenter(std::span<const Finger> selection);
    /// Mean position a frame ago; zero for no fingers.
    static Vec2 LastScreenCenter(std::span<const Finger> selection);
    /// Direction of the finger's whole movement, degrees clockwise from straight up, in (-180, 180]:
    /// up 0, right 90, left -90, down 180.
    static float SwipeAngle(const Finger& finger);
};

}  // namespace engine
