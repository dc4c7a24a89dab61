/*
 * Passes the page's touch, mouse, wheel, key and visibility events to the engine. Each html5.h
 * callback gets the WebInput back from its user pointer and hands the event's values to a method
 * of it. Positions go from CSS pixels to drawing-buffer pixels in CanvasPoint, then through the
 * play area to the engine. UpdateScreenSize sets that area, so it has to follow every canvas
 * resize. The finger ids and the button bits tie moves and releases to presses that were accepted.
 */
#include "app/web/WebInput.h"

#include "app/web/WebCanvas.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>

namespace app {
namespace {

// Matches the browser's code string, which names a key's place on the keyboard rather than the
// character it types. Codes outside the table give nothing, and KeyChanged drops them.
std::optional<engine::Key> KeyOf(const char* code) {
    static constexpr std::pair<const char*, engine::Key> Keys[] = {
        {"Escape", engine::Key::Escape},     {"BrowserBack", engine::Key::Escape},
        {"Space", engine::Key::Space},       {"Enter", engine::Key::Enter},
        {"NumpadEnter", engine::Key::Enter}, {"ArrowLeft", engine::Key::Left},
        {"ArrowRight", engine::Key::Right},  {"ArrowUp", engine::Key::Up},
        {"ArrowDown", engine::Key::Down},    {"ControlLeft", engine::Key::LeftControl}};
    for (const auto& [name, key] : Keys)
        if (std::strcmp(code, name) == 0) return key;
    return std::nullopt;
}

// Browsers number the buttons left, middle, right from 0; further ones, such as side buttons, give
// nothing and are ignored.
std::optional<engine::MouseButton> ButtonOf(int button) {
    switch (button) {
        case 0:
            return engine::MouseButton::Left;
        case 1:
            return engine::MouseButton::Middle;
        case 2:
            return engine::MouseButton::Right;
        default:
            return std::nullopt;
    }
}

// The user pointer is the `this` that the constructor registered, so the object must stay at its
// address while the callbacks are set.
WebInput& Of(void* user) { return *static_cast<WebInput*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // The list can also hold fingers that did not change. Passing those on with a touchend
        // would release fingers still on the screen.
        if (point.isChanged) Of(user).Touch(type, point.identifier, point.targetX, point.targetY);
    }
    return EM_TRUE;  // no emulated mouse events, no page scrolling under the finger
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    Of(user).Mouse(type, event->button, event->targetX, event->targetY);
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* user) {
    Of(user).Wheel(event->deltaY);
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    Of(user).KeyChanged(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_FALSE;  // the page keeps its own keys (reload, developer tools)
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    Of(user).Visible(!event->hidden);
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(engine::Engine& game, WebCanvas& page) : engine(game), canvas(page) {
    engine.gestures().settings.wheelPinchSensitivity = WheelPinch;
    engine.input().SetMousePresent(true);
    const char* target = WebCanvas::Selector;
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, &OnMouse);
    // Listens on the document, not the canvas, so that a button let go outside the canvas still
    // ends its press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &OnMouse);
    emscripten_set_wheel_callback(target, this, EM_TRUE, &OnWheel);
    // Keys are taken from the window, so the canvas does not need the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibility);
    // Forced, because WebCanvas::Open has already taken the page's size: FollowPageSize may report
    // no change while the play area and the engine's screen are still unset.
    UpdateScreenSize(true);
}

// Removes every listener set through html5.h in the whole program, not just the ones above, so no
// callback is left with a pointer to this object.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

void WebInput::UpdateScreenSize(bool force) {
    if (!canvas.FollowPageSize() && !force) return;
    engine::ScreenInfo& screen = engine.screen();
    area = PlayArea::Fit(canvas.pixelWidth(), canvas.pixelHeight());
    screen.width = area.width;
    screen.height = area.height;
    // CSS counts 96 pixels to the inch, so a density of 2 gives 192.
    screen.dpi = 96.0f * canvas.pixelScale();
    // The notch and the rounded corners are kept out of the canvas by the page (safe-area insets),
    // so the whole play area is safe.
    screen.safeX = screen.safeY = 0;
    screen.safeWidth = static_cast<float>(area.width);
    screen.safeHeight = static_cast<float>(area.height);
}

// Turns the y axis over, as the engine's origin is at the bottom left. With a buffer 800 pixels
// high and a density of 2, the CSS point (50, 100) becomes (100, 600).
engine::Vec2 WebInput::CanvasPoint(double cssX, double cssY) const {
    const float scale = canvas.pixelScale();
    return {static_cast<float>(cssX) * scale,
            static_cast<float>(canvas.pixelHeight()) - static_cast<float>(cssY) * scale};
}

void WebInput::Touch(int type, int browserId, double cssX, double cssY) {
    engine::InputState& input = engine.input();
    const engine::Vec2 at = CanvasPoint(cssX, cssY);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            // A finger that lands on a bar gets no id, so Find drops its later moves and its end
            // too.
            if (area.Contains(at)) input.PressTouch(fingers.Press(browserId), area.FromWindow(at));
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            // Moves are not tested against the area: a finger that began in the game goes on being
            // followed over the bars.
            if (const int id = fingers.Find(browserId); id >= 0) input.MoveTouch(id, area.FromWindow(at));
            break;
        default:  // end and cancel
            if (const int id = fingers.Find(browserId); id >= 0) {
                input.ReleaseTouch(id, area.FromWindow(at));
                fingers.Release(browserId);
            }
            break;
    }
}

void WebInput::Mouse(int type, int button, double cssX, double cssY) {
    engine::InputState& input = engine.input();
    const engine::Vec2 at = CanvasPoint(cssX, cssY);
    // Handled before the button is looked at, since a move's button field does not name a pressed
    // button.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return input.MoveMouse(area.FromWindow(at));
    const auto pressed = ButtonOf(button);
    if (!pressed) return;
    // The shift stays small because ButtonOf has let only 0 to 2 through; the right button gives
    // 4.
    const int bit = 1 << button;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (!area.Contains(at)) return;  // on a bar
        // Remembers that the engine saw this press. The branch below passes on a release only when
        // its bit is set, so a click begun on a bar or elsewhere in the document sends none.
        buttonsDown |= bit;
        input.PressMouse(*pressed, area.FromWindow(at));
    } else if ((buttonsDown & bit) != 0) {
        buttonsDown &= ~bit;
        input.ReleaseMouse(*pressed, area.FromWindow(at));
    }
}

// Browsers count scrolling down as positive and the sign is turned here: a deltaY of 100 becomes
// -1, and -50 becomes 0.5.
void WebInput::Wheel(double deltaY) { engine.input().ScrollWheel(static_cast<float>(-deltaY / WheelNotchPixels)); }

void WebInput::KeyChanged(const char* code, bool down) {
    const auto key = KeyOf(code);
    if (!key) return;
    if (down)
        engine.input().PressKey(*key);
    else
        engine.input().ReleaseKey(*key);
}

// Navigation has no key-up event, so the release follows at once; without it Escape would stay
// held.
void WebInput::Back() {
    engine.input().PressKey(engine::Key::Escape);
    engine.input().ReleaseKey(engine::Key::Escape);
}

void WebInput::Visible(bool visible) { engine.SetPaused(!visible); }

}  // namespace app
