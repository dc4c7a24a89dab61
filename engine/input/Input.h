#pragma once
// Raw pointer, touch and key state of one frame, owned by the engine. The platform (or a scripted
// source) reports events as they happen; the frame's input phase turns them into this frame's
// state. Every press is seen by per-frame code first as down, then as up in a later frame: a press
// and a release of the same touch, button or key that arrive between two frames are split over two
// frames. Positions are pixels, origin at the bottom left of the screen.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class InputState;

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int id = 0;  // 0 or more, stable while the finger is down
    Vec2 position{0.0f};
    Vec2 delta{0.0f};  // movement since the previous frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game reads. The phone's back button is reported as Escape.
enum class Key : int { Escape = 0, Space, Enter, Left, Right, Up, Down, LeftControl, Count };

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Count = 3 };

/// Something that reports input by itself once a frame, such as a script. The input phase calls it
/// first, so what it reports belongs to that frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Feed(InputState& input) = 0;
};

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
    /// Whether a mouse is attached (desktop). Any mouse event also marks it present. A hovering
    /// mouse is still not a finger.
    void SetMousePresent(bool present) { mousePresent = present; }

    /// Installs a source that reports its events at the start of every input phase (nullptr: none).
    void SetSource(std::unique_ptr<InputSource> newSource) { source = std::move(newSource); }
    InputSource* installedSource() const { return source.get(); }

    /// The interface answers whether a screen point lies over one of its elements; gestures use it
    /// to leave out fingers that began over the interface. Without one, nothing is over it.
    void SetOverInterfaceTest(std::function<bool(Vec2)> test) { overInterface = std::move(test); }
    bool IsOverInterface(Vec2 position) const { return overInterface && overInterface(position); }

    /// Input phase of the frame: lets the source report, then applies what was reported since the
    /// previous frame.
    void BeginFrame();

    // --- This frame's state ---
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& allTouches() const { return touches; }

    /// The primary pointer: on touch screens the first touch that began while no other touch was
    /// down, until it ends; without touches, the left mouse button.
    bool pointerDown() const { return primaryDown; }
    bool pointerUp() const { return primaryUp; }
    bool pointerHeld() const { return primaryHeld; }
    /// Last known position of the primary pointer.
    Vec2 pointerPosition() const { return primaryPosition; }
    /// Touch id of the primary pointer, or -1 for the mouse (or when there is none).
    int primaryPointerId() const { return primaryTouch.value_or(-1); }

    bool hasMouse() const { return mousePresent; }
    Vec2 mousePosition() const { return mouse; }
    bool mouseHeld(MouseButton button) const { return buttonHeld[Index(button)]; }
    bool mouseDown(MouseButton button) const { return buttonDown[Index(button)]; }
    bool mouseUp(MouseButton button) const { return buttonUp[Index(button)]; }
    bool anyMouseHeld() const;
    bool anyMouseUp() const;
    float wheelNotches() const { return wheel; }

    bool keyDown(Key key) const { return keyPressed[Index(key)]; }
    bool keyHeld(Key key) const { return keyIsHeld[Index(key)]; }
    bool keyUp(Key key) const { return keyReleased[Index(key)]; }

private:
    enum class EventKind {
        TouchPress,
        TouchMove,
        TouchRelease,
        TouchCancel,
        MouseMove,
        MousePress,
        MouseRelease,
        Wheel,
        KeyPress,
        KeyRelease
    };
    struct RawEvent {
        EventKind kind;
        int id = 0;  // touch id, mouse button or key
        Vec2 position{0.0f};
        float amount = 0;
    };
    // Events of one touch, of the mouse or of one key keep their order: once one of them waits for
    // the next frame, the later ones of the same channel wait with it.
    using Channel = std::pair<int, int>;
    static constexpr int TouchChannel = 0, MouseChannel = 1, KeyChannel = 2;

    template <class E>
    static std::size_t Index(E value) {
        return static_cast<std::size_t>(value);
    }
    Touch* FindTouch(int id);
    void StartFrame();
    /// Applies one event; false when it has to wait for the next frame.
    bool Apply(const RawEvent& e);
    bool ApplyTouch(const RawEvent& e);
    bool ApplyMouse(const RawEvent& e);
    bool ApplyKey(const RawEvent& e);
    bool AnyTouchDown() const;
    void UpdatePrimary();

    std::unique_ptr<InputSource> source;
    std::function<bool(Vec2)> overInterface;
    std::vector<RawEvent> pending;
    std::vector<RawEvent> deferred;
    std::vector<RawEvent> applying;  // reused every frame
    std::vector<Channel> waiting;    // channels with an event deferred this frame
    std::vector<Touch> touches;

    bool mousePresent = false;
    Vec2 mouse{0.0f};
    float wheel = 0;
    std::array<bool, static_cast<std::size_t>(MouseButton::Count)> buttonHeld{}, buttonDown{}, buttonUp{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyIsHeld{}, keyPressed{}, keyReleased{};

    std::optional<int> primaryTouch;
    bool primaryEndedThisFrame = false;
    bool primaryDown = false, primaryUp = false, primaryHeld = false;
    Vec2 primaryPosition{0.0f};
};

/// A rectangle on the screen in pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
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
    static int primaryPointerId() { return state().primaryPointerId(); }
    static int touchCount() { return state().touchCount(); }
    static const Touch& GetTouch(int index) { return state().GetTouch(index); }
    static bool keyDown(Key key) { return state().keyDown(key); }
    static bool keyHeld(Key key) { return state().keyHeld(key); }
    static bool keyUp(Key key) { return state().keyUp(key); }
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    /// The part of the screen not covered by notches and rounded corners.
    static ScreenRect safeArea();
    /// Sets the screen size in pixels (and the safe area to the whole screen).
    static void SetSize(int widthPixels, int heightPixels, float dotsPerInch = 0);
    static ScreenInfo& info();
};

}  // namespace engine
