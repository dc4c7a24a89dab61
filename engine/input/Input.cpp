#include "engine/input/Input.h"

#include "engine/loop/Engine.h"

#include <algorithm>

namespace engine {

void InputState::PressTouch(int id, Vec2 position) { pending.push_back({EventKind::TouchPress, id, position}); }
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

Touch* InputState::FindTouch(int id) {
    for (Touch& touch : touches)
        if (touch.id == id) return &touch;
    return nullptr;
}

void InputState::BeginFrame() {
    // Touches that ended last frame leave the list; the rest start the frame standing still.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
    std::vector<std::pair<int, Vec2>> previous;
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = Vec2(0.0f);
        previous.emplace_back(touch.id, touch.position);
    }
    buttonDown = {};
    buttonUp = {};
    keyPressed = {};
    keyReleased = {};
    wheel = 0;

    std::vector<RawEvent> events;
    events.swap(deferred);
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();

    // An id pressed this frame cannot also be released this frame: the release and anything
    // after it for that id waits for the next frame.
    std::vector<int> pressedTouches, pressedButtons, pressedKeys, held;
    std::vector<int> began;
    auto contains = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (const RawEvent& e : events) {
        switch (e.kind) {
            case EventKind::TouchPress:
            case EventKind::TouchMove:
            case EventKind::TouchRelease:
            case EventKind::TouchCancel: {
                if (contains(held, e.id) || ((e.kind == EventKind::TouchRelease || e.kind == EventKind::TouchCancel) &&
                                             contains(pressedTouches, e.id))) {
                    held.push_back(e.id);
                    deferred.push_back(e);
                    break;
                }
                Touch* touch = FindTouch(e.id);
                if (e.kind == EventKind::TouchPress) {
                    if (touch != nullptr) break;  // already down
                    touches.push_back({e.id, e.position, Vec2(0.0f), TouchPhase::Began});
                    pressedTouches.push_back(e.id);
                    began.push_back(e.id);
                } else if (touch != nullptr) {
                    if (e.kind == EventKind::TouchMove) {
                        if (touch->position != e.position && touch->phase != TouchPhase::Began)
                            touch->phase = TouchPhase::Moved;
                        touch->position = e.position;
                    } else {
                        if (e.kind == EventKind::TouchRelease) touch->position = e.position;
                        touch->phase = e.kind == EventKind::TouchRelease ? TouchPhase::Ended : TouchPhase::Cancelled;
                    }
                }
                break;
            }
            case EventKind::MouseMove: mouse = e.position; break;
            case EventKind::MousePress:
            case EventKind::MouseRelease: {
                const int button = e.id;
                const auto index = static_cast<std::size_t>(button);
                const int tag = 1000 + button;
                if (contains(held, tag) || (e.kind == EventKind::MouseRelease && contains(pressedButtons, button))) {
                    held.push_back(tag);
                    deferred.push_back(e);
                    break;
                }
                mouse = e.position;
                if (e.kind == EventKind::MousePress && !buttonHeld[index]) {
                    buttonHeld[index] = true;
                    buttonDown[index] = true;
                    pressedButtons.push_back(button);
                } else if (e.kind == EventKind::MouseRelease && buttonHeld[index]) {
                    buttonHeld[index] = false;
                    buttonUp[index] = true;
                }
                break;
            }
            case EventKind::Wheel: wheel += e.amount; break;
            case EventKind::KeyPress:
            case EventKind::KeyRelease: {
                const auto index = static_cast<std::size_t>(e.id);
                const int tag = 2000 + e.id;
                if (contains(held, tag) || (e.kind == EventKind::KeyRelease && contains(pressedKeys, e.id))) {
                    held.push_back(tag);
                    deferred.push_back(e);
                    break;
                }
                if (e.kind == EventKind::KeyPress && !keyIsHeld[index]) {
                    keyIsHeld[index] = true;
                    keyPressed[index] = true;
                    pressedKeys.push_back(e.id);
                } else if (e.kind == EventKind::KeyRelease && keyIsHeld[index]) {
                    keyIsHeld[index] = false;
                    keyReleased[index] = true;
                }
                break;
            }
        }
    }
    for (const auto& [id, position] : previous)
        if (Touch* touch = FindTouch(id)) touch->delta = touch->position - position;
    UpdatePrimary(began);
}

void InputState::UpdatePrimary(const std::vector<int>& began) {
    primaryDown = primaryUp = false;
    if (!touches.empty() || primaryTouchId >= 0) {
        Touch* primary = primaryTouchId >= 0 ? FindTouch(primaryTouchId) : nullptr;
        if (primary == nullptr) {
            primaryTouchId = -1;
            // A new primary touch only when it began while no other touch was down.
            if (!began.empty() && touches.size() == began.size()) {
                primaryTouchId = began.front();
                primary = FindTouch(primaryTouchId);
            }
        }
        if (primary != nullptr) {
            primaryPosition = primary->position;
            primaryDown = primary->phase == TouchPhase::Began;
            primaryUp = primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Cancelled;
            primaryHeld = !primaryUp;
            if (primaryUp) primaryTouchId = -1;
            return;
        }
        primaryHeld = false;
        if (!touches.empty()) return;
    }
    primaryPosition = mouse;
    primaryDown = buttonDown[0];
    primaryUp = buttonUp[0];
    primaryHeld = buttonHeld[0];
}

InputState& Input::state() { return Engine::Current().input(); }

int Screen::width() { return info().width; }
int Screen::height() { return info().height; }
float Screen::dpi() { return info().dpi; }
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
