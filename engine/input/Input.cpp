/*
 * Turns the events reported between frames into one frame's touch, mouse, wheel and key state. The
 * reporting calls only append to `pending`; BeginFrame then lets the source report, clears the
 * one-frame flags, applies the events and derives the primary pointer from the result. An event
 * that would undo a change made in the same frame is refused and kept in `deferred`, and its
 * channel is held back so that later events cannot overtake it. The Input and Screen functions at
 * the end reach the current engine's state.
 */
#include "engine/input/Input.h"

#include "engine/core/Assert.h"
#include "engine/loop/Engine.h"

#include <algorithm>

namespace engine {

void InputState::PressTouch(int id, Vec2 position) {
    ENGINE_ASSERT(id >= 0, "PressTouch: touch ids are 0 or more (negative fingers belong to the mouse)");
    pending.push_back({EventKind::TouchPress, id, position});
}
void InputState::MoveTouch(int id, Vec2 position) { pending.push_back({EventKind::TouchMove, id, position}); }
void InputState::ReleaseTouch(int id, Vec2 position) { pending.push_back({EventKind::TouchRelease, id, position}); }
void InputState::CancelTouch(int id) { pending.push_back({EventKind::TouchCancel, id}); }
void InputState::MoveMouse(Vec2 position) { pending.push_back({EventKind::MouseMove, 0, position}); }
void InputState::PressMouse(MouseButton button, Vec2 position) {
    pending.push_back({EventKind::MousePress, static_cast<int>(button), position});
}
void InputState::ReleaseMouse(MouseButton button, Vec2 position) {
    pending.push_back({EventKind::MouseRelease, static_cast<int>(button), position});
}
void InputState::ScrollWheel(float notches) { pending.push_back({EventKind::Wheel, 0, {}, notches}); }
void InputState::PressKey(Key key) { pending.push_back({EventKind::KeyPress, static_cast<int>(key)}); }
void InputState::ReleaseKey(Key key) { pending.push_back({EventKind::KeyRelease, static_cast<int>(key)}); }

bool InputState::anyMouseHeld() const {
    return std::any_of(std::begin(buttonHeld), std::end(buttonHeld), [](bool held) { return held; });
}
bool InputState::anyMouseUp() const {
    return std::any_of(std::begin(buttonUp), std::end(buttonUp), [](bool up) { return up; });
}

Touch* InputState::FindTouch(int id) {
    for (Touch& touch : touches)
        if (touch.id == id) return &touch;
    return nullptr;
}

bool InputState::AnyTouchDown() const {
    return std::any_of(touches.begin(), touches.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled; });
}

void InputState::BeginFrame() {
    if (source) source->Feed(*this);
    StartFrame();

    // What waited from the last frame goes first, then what arrived since, each in arrival order.
    applying.clear();
    // `applying` was just cleared, so the swap also leaves `deferred` empty for the events refused
    // in this pass.
    applying.swap(deferred);
    applying.insert(applying.end(), pending.begin(), pending.end());
    pending.clear();
    // Channels are blocked for one frame only. If touch 3 is pressed, released and pressed again
    // between two frames, the first frame applies the press and defers the rest, the second
    // applies the release, the third the last press.
    waiting.clear();
    for (const RawEvent& e : applying) {
        if (!Apply(e)) deferred.push_back(e);
    }
    UpdatePrimary();
}

void InputState::StartFrame() {
    // Touches that ended last frame leave the list; the rest start the frame standing still.
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vec2(0.0f);
    }
    // An ended primary touch was erased above. Dropping its id keeps `primaryTouch` naming a
    // listed touch, which UpdatePrimary dereferences without a check.
    if (primaryTouch && FindTouch(*primaryTouch) == nullptr) primaryTouch.reset();
    primaryEndedThisFrame = false;
    // Only the edges are reset; `buttonHeld` and `keyIsHeld` carry over until a release is
    // applied.
    buttonDown = {};
    buttonUp = {};
    keyPressed = {};
    keyReleased = {};
    wheel = 0;
}

bool InputState::Apply(const RawEvent& e) {
    // Key events keep this value; touch and mouse events replace it. The mouse is a single
    // channel, so a waiting left release also holds back moves and the other buttons.
    Channel channel{KeyChannel, e.id};
    switch (e.kind) {
        case EventKind::Wheel:
            // Notches add up within a frame and never wait: 1 and 2 give 3.
            wheel += e.amount;
            return true;
        case EventKind::TouchPress:
        case EventKind::TouchMove:
        case EventKind::TouchRelease:
        case EventKind::TouchCancel:
            channel = {TouchChannel, e.id};
            break;
        case EventKind::MouseMove:
        case EventKind::MousePress:
        case EventKind::MouseRelease:
            channel = {MouseChannel, 0};
            break;
        case EventKind::KeyPress:
        case EventKind::KeyRelease:
            break;
    }
    // Without this, a second press would be dropped as already down while the release before it
    // still waits.
    if (std::find(waiting.begin(), waiting.end(), channel) != waiting.end()) return false;
    const bool applied = channel.first == TouchChannel   ? ApplyTouch(e)
                         : channel.first == MouseChannel ? ApplyMouse(e)
                                                         : ApplyKey(e);
    if (!applied) waiting.push_back(channel);
    return applied;
}

bool InputState::ApplyTouch(const RawEvent& e) {
    Touch* touch = FindTouch(e.id);
    const bool endedThisFrame =
        touch != nullptr && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled);
    // Nothing more happens to a touch in the frame it ends; a new press of its id starts next frame.
    if (endedThisFrame) return false;
    switch (e.kind) {
        case EventKind::TouchPress: {
            if (touch != nullptr) return true;  // already down
            // A touch becomes primary only at its press and only when no other is down. One that
            // lands beside a held touch is not promoted later, even after the primary lifts.
            if ((!primaryTouch || primaryEndedThisFrame) && !AnyTouchDown()) {
                // The primary pointer lifted this frame: the next one goes down in the next frame,
                // so pointerUp and pointerDown never fall in the same frame.
                if (primaryEndedThisFrame) return false;
                primaryTouch = e.id;
            }
            touches.push_back({e.id, e.position, Vec2(0.0f), TouchPhase::Began});
            return true;
        }
        case EventKind::TouchMove:
            if (touch == nullptr) return true;
            if (touch->position != e.position && touch->phase == TouchPhase::Stationary)
                touch->phase = TouchPhase::Moved;
            // Several moves in a frame add up: x from 10 to 15 to 12 gives 5 - 3 = 2. A touch that
            // began this frame keeps both its phase and its zero delta.
            if (touch->phase != TouchPhase::Began) touch->delta += e.position - touch->position;
            touch->position = e.position;
            return true;
        case EventKind::TouchRelease:
        case EventKind::TouchCancel:
            if (touch == nullptr) return true;
            if (touch->phase == TouchPhase::Began) return false;  // seen as down this frame, up the next
            // A cancel carries no position, so the touch ends where it last was.
            if (e.kind == EventKind::TouchRelease) {
                touch->delta += e.position - touch->position;
                touch->position = e.position;
            }
            touch->phase = e.kind == EventKind::TouchRelease ? TouchPhase::Ended : TouchPhase::Cancelled;
            // `primaryTouch` stays set for this frame so that UpdatePrimary can report the lift;
            // StartFrame drops it in the next one.
            if (primaryTouch == e.id) primaryEndedThisFrame = true;
            return true;
        default:
            return true;
    }
}

bool InputState::ApplyMouse(const RawEvent& e) {
    mousePresent = true;
    if (e.kind == EventKind::MouseMove) {
        mouse = e.position;
        return true;
    }
    const auto index = static_cast<std::size_t>(e.id);
    if (e.kind == EventKind::MousePress) {
        if (buttonUp[index]) return false;  // released this frame: the new press is next frame's
        mouse = e.position;
        // A repeated press of a held button raises no second down edge.
        if (!buttonHeld[index]) buttonHeld[index] = buttonDown[index] = true;
        return true;
    }
    if (buttonDown[index]) return false;  // pressed this frame: the release is next frame's
    mouse = e.position;
    // A release of a button that is not held still moves the mouse but raises no up edge.
    if (buttonHeld[index]) {
        buttonHeld[index] = false;
        buttonUp[index] = true;
    }
    return true;
}

// Splits presses and releases as for the mouse buttons, so `keyPressed` and `keyReleased` are not
// both set for a key in one frame.
bool InputState::ApplyKey(const RawEvent& e) {
    const auto index = static_cast<std::size_t>(e.id);
    if (e.kind == EventKind::KeyPress) {
        if (keyReleased[index]) return false;
        if (!keyIsHeld[index]) keyIsHeld[index] = keyPressed[index] = true;
        return true;
    }
    if (keyPressed[index]) return false;
    if (keyIsHeld[index]) {
        keyIsHeld[index] = false;
        keyReleased[index] = true;
    }
    return true;
}

void InputState::UpdatePrimary() {
    // The position is left alone, so an idle pointer keeps its last known point.
    primaryDown = primaryUp = primaryHeld = false;
    if (primaryTouch) {
        const Touch& primary = *FindTouch(*primaryTouch);
        primaryPosition = primary.position;
        primaryDown = primary.phase == TouchPhase::Began;
        // A cancelled touch counts as up too, so code that waits for the lift still sees one.
        primaryUp = primary.phase == TouchPhase::Ended || primary.phase == TouchPhase::Cancelled;
        primaryHeld = !primaryUp;
        return;
    }
    // Touches without a primary one (it lifted while others stayed down) leave the pointer idle.
    if (!touches.empty() || !mousePresent) return;
    primaryPosition = mouse;
    primaryDown = buttonDown[0];
    primaryUp = buttonUp[0];
    primaryHeld = buttonHeld[0];
}

InputState& Input::state() { return Engine::Current().input(); }

int Screen::width() { return info().width; }
int Screen::height() { return info().height; }
float Screen::dpi() { return info().dpi; }
ScreenRect Screen::safeArea() {
    const ScreenInfo& s = info();
    return {s.safeX, s.safeY, s.safeWidth, s.safeHeight};
}
ScreenInfo& Screen::info() { return Engine::Current().screen(); }
void Screen::SetSize(int widthPixels, int heightPixels, float dotsPerInch) {
    ScreenInfo& s = info();
    s.width = widthPixels;
    s.height = heightPixels;
    s.dpi = dotsPerInch;
    s.safeX = 0;
    s.safeY = 0;
    s.safeWidth = static_cast<float>(widthPixels);
    s.safeHeight = static_cast<float>(heightPixels);
}

}  // namespace engine
