/*
 * Drains SDL's event queue and passes each event on to the engine as input, a pause or a quit.
 * Positions take two steps: WindowPoint or TouchPoint makes them drawable pixels counted from the
 * bottom, then the play area's offset is taken off. Presses are tested against the play area,
 * while moves and releases are not, so a drag that began on the game carries on over a bar. For
 * that to work, buttonsDown and fingers remember which presses the game was given, and the
 * matching releases are let through by them. The play area itself is refreshed on each size
 * change.
 */
#include "app/window/SdlInput.h"

#include "app/window/GlWindow.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

#include <SDL.h>

#include <optional>

namespace app {
namespace {

// Keys without a counterpart give nullopt, which makes Handle drop the event.
std::optional<engine::Key> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::Key::Escape;
        case SDLK_SPACE:
            return engine::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::Key::Enter;
        case SDLK_LEFT:
            return engine::Key::Left;
        case SDLK_RIGHT:
            return engine::Key::Right;
        case SDLK_UP:
            return engine::Key::Up;
        case SDLK_DOWN:
            return engine::Key::Down;
        case SDLK_LCTRL:
            return engine::Key::LeftControl;
        default:
            return std::nullopt;
    }
}

std::optional<engine::MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return engine::MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return engine::MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return engine::MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The screen size is filled in here so that the play area is valid before the first event is
// handled.
SdlInput::SdlInput(engine::Engine& game, const GlWindow& gameWindow) : engine(game), window(gameWindow) {
    engine.gestures().settings.wheelPinchSensitivity = WheelPinch;
    engine.input().SetMousePresent(!window.offscreen());
    UpdateScreenSize();
}

void SdlInput::UpdateScreenSize() {
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window.sdl());
    // A dpi of 0 stands for unknown: it is set again here because a failed query need not leave
    // the value alone.
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
    engine::ScreenInfo& screen = engine.screen();
    area = PlayArea::Fit(window.pixelWidth(), window.pixelHeight());
    screen.width = area.width;
    screen.height = area.height;
    screen.dpi = dpi;
    // The safe area is the whole play area, with no margins kept free.
    screen.safeX = screen.safeY = 0;
    screen.safeWidth = static_cast<float>(area.width);
    screen.safeHeight = static_cast<float>(area.height);
}

// Mouse events come in window coordinates from the top left. At a scale of 2 in a drawable 1600
// pixels high, y = 100 becomes 1600 - 200 = 1400.
engine::Vec2 SdlInput::WindowPoint(float x, float y) const {
    const float scale = window.pixelScale();
    return {x * scale, static_cast<float>(window.pixelHeight()) - y * scale};
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, so no pixel
// scale is applied: y = 0.25 of 1600 pixels becomes 1200.
engine::Vec2 SdlInput::TouchPoint(float x, float y) const {
    return {x * static_cast<float>(window.pixelWidth()), (1.0f - y) * static_cast<float>(window.pixelHeight())};
}

void SdlInput::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
}

void SdlInput::Handle(const SDL_Event& event) {
    engine::InputState& input = engine.input();
    switch (event.type) {
        case SDL_QUIT:
            // Quit is passed on once, however many quit events arrive.
            if (!quitting) engine.Quit();
            quitting = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    isMinimised = true;
                    engine.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    isMinimised = false;
                    engine.SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL can also report a finger as a mouse. Those copies are skipped here and below, or
            // one touch would reach the game twice, as a pointer and as a finger.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.MoveMouse(
                area.FromWindow(WindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const auto button = ButtonOf(event.button.button);
            if (!button) break;
            const engine::Vec2 at = WindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // One bit for each SDL button number: the left button is 1, so its bit is 2.
            const int bit = 1 << event.button.button;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (!area.Contains(at)) break;  // on a bar
                buttonsDown |= bit;
                input.PressMouse(*button, area.FromWindow(at));
            } else {
                // Without its bit the press was on a bar and the game never saw it, so it must not
                // see the release either. A press on the game followed by a release over a bar
                // still gets through.
                if ((buttonsDown & bit) == 0) break;
                buttonsDown &= ~bit;
                input.ReleaseMouse(*button, area.FromWindow(at));
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // preciseY keeps the fractions of smooth wheels and touchpads; a purely sideways
            // scroll leaves 0 and is dropped below.
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) input.ScrollWheel(notches);
            break;
        }
        case SDL_FINGERDOWN: {
            const engine::Vec2 at = TouchPoint(event.tfinger.x, event.tfinger.y);
            if (!area.Contains(at)) break;  // on a bar: the finger is not the game's
            input.PressTouch(fingers.Press(event.tfinger.fingerId), area.FromWindow(at));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = fingers.Find(event.tfinger.fingerId);
            // A finger that went down on a bar has no id, so sliding it onto the game does not
            // start a touch.
            if (id >= 0) input.MoveTouch(id, area.FromWindow(TouchPoint(event.tfinger.x, event.tfinger.y)));
            break;
        }
        case SDL_FINGERUP: {
            const int id = fingers.Find(event.tfinger.fingerId);
            if (id < 0) break;
            input.ReleaseTouch(id, area.FromWindow(TouchPoint(event.tfinger.x, event.tfinger.y)));
            // The id is freed only after the release has been passed on, and the next finger down
            // may then take it. Left out, the finger would hold its number for good.
            fingers.Release(event.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats of a held key are dropped, so the engine gets one press for each time the
            // key goes down.
            if (event.key.repeat != 0) break;
            const auto key = KeyOf(event.key.keysym.sym);
            if (!key) break;
            if (event.type == SDL_KEYDOWN) {
                input.PressKey(*key);
            } else {
                input.ReleaseKey(*key);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace app
