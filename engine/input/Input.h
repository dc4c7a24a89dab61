#pragma once
// Raw pointer, touch and key state of one frame. The platform (or a script) reports events as they
// happen; the frame's input phase turns them into this frame's state. A press and a release that
// both arrive between two frames are seen as a press in this frame and a release in the next, so
// per-frame code always sees every press go down and then up. Positions are pixels, origin at the
// bottom left of the screen.

#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game reads. The phone's back button is reported as Escape.
enum class Key : int { Escape = 0, Space, Enter, Left, Right, Up, Down, LeftControl, Count };

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Count = 3 };

class InputState {
public:
    // --- Reported by the platform or a script, between frames ---
    void PressTouch(int id, Vec2 position);
    void MoveTouch(int id, Vec2 position);
    void ReleaseTouch(int id, Vec2 position);
    void CancelTouch(int id);
    void MoveMouse(Vec2 position);
    void PressMouse(MouseButton button, Vec2 position);
    void ReleaseMouse(MouseButton button, Vec2 position);
    /// Positive notches scroll up (away from the player).
    void ScrollWheel(float notches);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    /// Whether a mouse is attached (desktop); a hovering mouse is still not a finger.
    void SetMousePresent(bool present) { mousePresent = present; }

    /// The interface answers whether a screen point lies over one of its elements; gestures use it
    /// to leave out fingers that began over the interface. Without one, nothing is over it.
    void SetOverInterfaceTest(std::function<bool(Vec2)> test) { overInterface = std::move(test); }
    bool IsOverInterface(Vec2 position) const { return overInterface && overInterface(position); }

    /// Input phase of the frame: applies what was reported since the previous frame.
    void BeginFrame();

    // --- This frame's state ---
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& allTouches() const { return touches; }

    /// The primary pointer: the first touch that began while no touch was down, until it ends;
    /// without touches, the left mouse button.
    bool pointerDown() const { return primaryDown; }
    bool pointerUp() const { return primaryUp; }
    bool pointerHeld() const { return primaryHeld; }
    Vec2 pointerPosition() const { return primaryPosition; }
    /// Touch id of the primary pointer, or -1 for the mouse (or when there is none).
    int primaryPointerId() const { return primaryTouchId; }

    bool hasMouse() const { return mousePresent; }
    Vec2 mousePosition() const { return mouse; }
    bool mouseHeld(MouseButton button) const { return buttonHeld[Index(button)]; }
    bool mouseDown(MouseButton button) const { return buttonDown[Index(button)]; }
    bool mouseUp(MouseButton button) const { return buttonUp[Index(button)]; }
    float wheelNotches() const { return wheel; }

    bool keyDown(Key key) const { return keyPressed[Index(key)]; }
    bool keyHeld(Key key) const { return keyIsHeld[Index(key)]; }
    bool keyUp(Key key) const { return keyReleased[Index(key)]; }

private:
    enum class EventKind { TouchPress, TouchMove, TouchRelease, TouchCancel, MouseMove, MousePress, MouseRelease,
                           Wheel, KeyPress, KeyRelease };
    struct RawEvent {
        EventKind kind;
        int id = 0;  // touch id, mouse button or key
        Vec2 position{0.0f};
        float amount = 0;
    };
    template <class E>
    static std::size_t Index(E value) {
        return static_cast<std::size_t>(value);
    }
    Touch* FindTouch(int id);
    void UpdatePrimary(const std::vector<int>& began);

    std::function<bool(Vec2)> overInterface;
    std::vector<RawEvent> pending;
    std::vector<RawEvent> deferred;
    std::vector<Touch> touches;

    bool mousePresent = false;
    Vec2 mouse{0.0f};
    float wheel = 0;
    std::array<bool, 3> buttonHeld{}, buttonDown{}, buttonUp{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyIsHeld{}, keyPressed{}, keyReleased{};

    int primaryTouchId = -1;
    bool primaryDown = false, primaryUp = false, primaryHeld = false;
    Vec2 primaryPosition{0.0f};
};

/// The screen of the current engine.
struct ScreenInfo {
    int width = 720;
    int height = 1280;
    float dpi = 0;  // 0: unknown
    float safeX = 0, safeY = 0, safeWidth = 720, safeHeight = 1280;
};

/// Input of the current engine.
class Input {
public:
    static InputState& state();
    static bool pointerDown() { return state().pointerDown(); }
    static bool pointerUp() { return state().pointerUp(); }
    static bool pointerHeld() { return state().pointerHeld(); }
    static Vec2 pointerPosition() { return state().pointerPosition(); }
    static int touchCount() { return state().touchCount(); }
    static const Touch& GetTouch(int index) { return state().GetTouch(index); }
    static bool keyDown(Key key) { return state().keyDown(key); }
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    /// Sets the screen size in pixels (and the safe area to the whole screen).
    static void SetSize(int widthPixels, int heightPixels, float dotsPerInch = 0);
    static ScreenInfo& info();
};

}  // namespace engine
