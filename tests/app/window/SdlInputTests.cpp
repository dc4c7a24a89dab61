/*
 * Feeds hand-made SDL events to SdlInput and checks what the engine's input state and pause flag
 * become. Pointer, touch and key events are sent first and then world.Step runs a frame, after
 * which the state is read; focus, minimising and quitting are checked straight after Handle, with
 * no frame between. SDL's positions count down from the top, the engine's up from the bottom.
 */
#include "app/window/SdlInput.h"

#include "engine/input/Input.h"
#include "tests/app/window/GlTestWorld.h"

#include <SDL.h>

namespace app_test {
namespace {

using engine::Vec2;

class SdlInputTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (window) input = std::make_unique<app::SdlInput>(world.engine(), window->window());
    }
    void Send(const SDL_Event& event) { input->Handle(event); }
    // SDL_Event is a union, so motion and button events need their own fields filled; the wrong
    // member would put the position elsewhere.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y counted from the top.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    engine::InputState& state() { return world.engine().input(); }

    // Declared in the derived class, so it is destroyed before the window and world it was built
    // on.
    std::unique_ptr<app::SdlInput> input;
};

TEST_F(SdlInputTest, TheMouseIsThePrimaryPointerWithTheOriginAtTheBottomLeft) {
    EXPECT_EQ(world.engine().screen().width, Width);
    EXPECT_EQ(world.engine().screen().height, Height);
    Send(Mouse(SDL_MOUSEMOTION, 30, 40));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    world.Step();
    EXPECT_TRUE(state().pointerDown());
    // A y of 40 from the top becomes 640 - 40 = 600 from the bottom.
    EXPECT_EQ(state().pointerPosition(), Vec2(30, Height - 40));
    Send(Mouse(SDL_MOUSEBUTTONUP, 50, 60));
    world.Step();
    EXPECT_TRUE(state().pointerUp());
    EXPECT_EQ(state().mousePosition(), Vec2(50, Height - 60));

    // The right button pinches in the gestures; a mouse made up from a touch is no mouse.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    world.Step();
    EXPECT_TRUE(state().mouseHeld(engine::MouseButton::Right));
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks mouse events it makes from touches with this id. Counting them would report one
    // finger as both a touch and a mouse.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    world.Step();
    EXPECT_FALSE(state().mouseHeld(engine::MouseButton::Left));
}

TEST_F(SdlInputTest, FingersAreTouchesWithSmallIdsThatStayWhileTheyAreDown) {
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
    world.Step();
    ASSERT_EQ(state().touchCount(), 2);
    EXPECT_EQ(state().GetTouch(0).id, 0);
    // A quarter of 360 is x 90; three quarters down leaves a quarter of 640 below it, y 160.
    EXPECT_EQ(state().GetTouch(0).position, Vec2(Width * 0.25f, Height * 0.25f));
    EXPECT_EQ(state().GetTouch(1).id, 1);

    Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    Send(Finger(SDL_FINGERMOTION, 9002, 0.6f, 0.5f));
    // This frame lets the lifted finger leave the list before the next one comes down.
    world.Step();
    Send(Finger(SDL_FINGERDOWN, 9003, 0.1f, 0.1f));  // takes the id the first finger left
    world.Step();
    std::vector<int> ids;
    for (const engine::Touch& touch : state().allTouches()) ids.push_back(touch.id);
    // The second finger keeps id 1 and now leads the list; the new finger comes after it with the
    // freed id 0. List order and id order can therefore differ.
    EXPECT_EQ(ids, (std::vector<int>{1, 0}));
}

TEST_F(SdlInputTest, BackKeysFocusAndClosingReachTheGame) {
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Send(Key(SDL_KEYDOWN, back));
        world.Step();
        EXPECT_TRUE(state().keyDown(engine::Key::Escape));
        // Each key is released before the next, so the second one starts as a fresh press of the
        // same engine key.
        Send(Key(SDL_KEYUP, back));
        world.Step();
        EXPECT_TRUE(state().keyUp(engine::Key::Escape));
    }
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(world.engine().isPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(world.engine().isPaused());
    // Minimising pauses without a focus event before it, and restoring alone is enough to resume.
    Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(world.engine().isPaused());
    EXPECT_TRUE(input->minimised());
    Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(world.engine().isPaused());

    SDL_Event close{};
    close.type = SDL_QUIT;
    Send(close);
    // The request shows in both places: on the input and on the engine.
    EXPECT_TRUE(input->quitRequested());
    EXPECT_TRUE(world.engine().quitRequested());
}

}  // namespace
}  // namespace app_test
