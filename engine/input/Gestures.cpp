/*
 * Turns touches, or the mouse when there are no touches, into a list of fingers, and derives taps,
 * swipes and pinch scale from it. Each Update drops the fingers that lifted in the previous one,
 * matches new input to the rest by index, classifies those lifting now and raises events last,
 * when the whole list is current. Two flag lists run parallel to the finger list and must grow and
 * shrink with it. The mean and pinch helpers work on whatever selection the caller passes, such as
 * one from FingerFilter.
 */
#include "engine/input/Gestures.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace engine {

namespace {

constexpr std::string_view GestureHandlerFailedLine = "Exception in a {0} handler: {1}";
constexpr float MaxWheelPinchSensitivity = 0.9f;  // keeps a notch's pinch above zero

// The pointer goes into the vector, so adding a finger may invalidate it.
Finger* FindFinger(std::vector<Finger>& fingers, int index) {
    for (Finger& finger : fingers)
        if (finger.index == index) return &finger;
    return nullptr;
}

// An empty selection gives a zero vector instead of a division by zero.
template <class Get>
Vec2 Mean(std::span<const Finger> fingers, Get get) {
    if (fingers.empty()) return Vec2(0.0f);
    Vec2 sum(0.0f);
    for (const Finger& finger : fingers) sum += get(finger);
    return sum / static_cast<float>(fingers.size());
}

// A throwing handler is logged here, so it cannot stop the remaining fingers' events or the rest
// of the update.
void Raise(const Event<const Finger&>& event, std::string_view name, const Finger& finger) {
    try {
        event.Invoke(finger);
    } catch (const std::exception& e) {
        Log::Error(fmt::format(GestureHandlerFailedLine, name, e.what()));
    }
}

}  // namespace

std::vector<Finger> FingerFilter::Select() const { return Select(Gestures::fingers()); }

std::vector<Finger> FingerFilter::Select(std::span<const Finger> fingers) const {
    std::vector<Finger> selected;
    for (const Finger& finger : fingers)
        if (!(ignoreStartedOverGui && finger.startedOverGui)) selected.push_back(finger);
    // The count is compared after interface fingers are removed, and a mismatch selects nothing:
    // with requiredCount 2, three remaining fingers give an empty result, not the first two.
    if (requiredCount > 0 && static_cast<int>(selected.size()) != requiredCount) selected.clear();
    return selected;
}

void GestureSystem::Update(const InputState& input, const ScreenInfo& screen, float unscaledDelta) {
    // This must precede Poll, which overwrites the positions and flags that ageing saves and
    // resets.
    AgeAndDropLifted(unscaledDelta);
    Poll(input, screen);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Finger& finger = list[i];
        finger.isOverGui = input.IsOverInterface(finger.screenPosition);
        if (finger.up && classifiable[i]) Classify(finger, screen);
    }
    const bool wheelOverInterface = input.hasMouse() && input.IsOverInterface(input.mousePosition());
    // Notches made over the interface are discarded, so scrolling a panel does not also pinch the
    // scene.
    wheelNotches = wheelOverInterface ? 0 : input.wheelNotches();
    RaiseGestures();
}

void GestureSystem::AgeAndDropLifted(float unscaledDelta) {
    // A lifted finger stays listed for the rest of the update cycle in which it lifted, so readers
    // can still see its final state; it goes here.
    std::erase_if(list, [](const Finger& finger) { return finger.up; });
    for (Finger& finger : list) {
        finger.lastScreenPosition = finger.screenPosition;
        finger.age += unscaledDelta;
        finger.down = false;
    }
    // Sized after the erase so that slots match the list again; a finger Poll does not touch keeps
    // false.
    reported.assign(list.size(), false);
    classifiable.assign(list.size(), false);
}

void GestureSystem::Poll(const InputState& input, const ScreenInfo& screen) {
    // Touches take precedence: while there are any, the mouse is not tracked at all.
    if (!input.allTouches().empty()) {
        for (const Touch& touch : input.allTouches()) {
            const bool ended = touch.phase == TouchPhase::Ended;
            // A cancelled touch lifts like an ended one but cannot become a tap or swipe.
            Track(input, touch.id, touch.position, ended || touch.phase == TouchPhase::Cancelled, ended);
        }
    } else if (input.anyMouseHeld() || input.anyMouseUp()) {
        // All mouse buttons share finger -1, which lifts only when none is held. Testing
        // anyMouseUp as well lets the release frame in, so the lift can be classified.
        Track(input, -1, input.mousePosition(), !input.anyMouseHeld(), true);
        const bool right = input.mouseHeld(MouseButton::Right) || input.mouseUp(MouseButton::Right);
        if (settings.rightButtonPinch && right) {
            const Vec2 centre(static_cast<float>(screen.width) / 2.0f, static_cast<float>(screen.height) / 2.0f);
            // The mirrored finger belongs to the mouse press: it shares its interface flag and
            // never taps or swipes on its own.
            Track(input, -2, 2.0f * centre - input.mousePosition(), !input.mouseHeld(MouseButton::Right), false);
            // Both lookups succeed because Track has just added or updated these two fingers, and
            // they are repeated because adding may have moved the list's storage.
            FindFinger(list, -2)->startedOverGui = FindFinger(list, -1)->startedOverGui;
        }
    }
    // A finger the platform stopped reporting without lifting it (the mouse when a touch arrives,
    // a touch lost on the way) lifts now, without a tap or a swipe.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!reported[i]) list[i].up = true;
}

void GestureSystem::Track(const InputState& input, int index, Vec2 position, bool up, bool canClassify) {
    Finger* finger = FindFinger(list, index);
    std::size_t slot = 0;
    if (finger == nullptr) {
        Finger added;
        added.index = index;
        // Start, last and current positions coincide at first, so a new finger shows no movement
        // in its first frame.
        added.startScreenPosition = added.screenPosition = added.lastScreenPosition = position;
        added.down = true;
        added.startedOverGui = input.IsOverInterface(position);
        list.push_back(added);
        reported.push_back(false);
        classifiable.push_back(false);
        // Taken after push_back, since that call may reallocate the list.
        finger = &list.back();
        slot = list.size() - 1;
    } else {
        slot = static_cast<std::size_t>(finger - list.data());
        finger->screenPosition = position;
    }
    // A finger first seen already lifted is both down and up in the same frame.
    finger->up = up;
    reported[slot] = true;
    classifiable[slot] = up && canClassify;
}

void GestureSystem::Classify(Finger& finger, const ScreenInfo& screen) const {
    // A finger held longer than the threshold is neither a tap nor a swipe, however far it moved.
    if (finger.age > settings.tapThreshold) return;
    // Distances shrink with the square root of density: at four times the reference dpi, 100
    // pixels count as 50. An unknown dpi of zero or less leaves pixels unscaled.
    const float scaling = screen.dpi > 0 ? std::sqrt(settings.referenceDpi / screen.dpi) : 1.0f;
    const float distance = glm::length(finger.swipeScreenDelta()) * scaling;
    if (distance >= settings.swipeThreshold)
        finger.swipe = true;
    else
        finger.tap = true;
}

void GestureSystem::RaiseGestures() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Finger finger = list[i];  // handlers get a copy; the list is not theirs to hold
        if (finger.swipe) Raise(onSwipe, "swipe", finger);
        if (finger.tap) Raise(onTap, "tap", finger);
    }
}

bool GestureSystem::guiInUse() const {
    // Fingers that lifted in this update still count.
    return std::any_of(list.begin(), list.end(), [](const Finger& finger) { return finger.startedOverGui; });
}

float GestureSystem::PinchScale(std::span<const Finger> selection) const {
    if (selection.size() >= 2) {
        const Vec2 centre = Gestures::ScreenCenter(selection);
        const Vec2 lastCentre = Gestures::LastScreenCenter(selection);
        float distance = 0, lastDistance = 0;
        for (const Finger& finger : selection) {
            distance += glm::length(finger.screenPosition - centre);
            lastDistance += glm::length(finger.lastScreenPosition - lastCentre);
        }
        // Both sums cover the same fingers, so their ratio equals that of the mean distances: two
        // fingers going from 100 to 150 pixels apart give 150 / 100 = 1.5. If they all coincided
        // before, the wheel decides instead.
        if (lastDistance > 0) return distance / lastDistance;
    }
    // With sensitivity 0.2, two notches up give 0.8 * 0.8 = 0.64 and two down give 1.2 * 1.2 =
    // 1.44. The upper clamp matters because a factor of zero or below would collapse or flip the
    // scale.
    const float sensitivity = std::clamp(settings.wheelPinchSensitivity, 0.0f, MaxWheelPinchSensitivity);
    if (sensitivity == 0 || wheelNotches == 0) return 1.0f;
    // Scrolling up zooms out like fingers closing; each notch multiplies.
    return wheelNotches > 0 ? std::pow(1.0f - sensitivity, wheelNotches) : std::pow(1.0f + sensitivity, -wheelNotches);
}

GestureSystem& Gestures::system() { return Engine::Current().gestures(); }

Vec2 Gestures::ScreenDelta(std::span<const Finger> selection) {
    return Mean(selection, [](const Finger& finger) { return finger.screenDelta(); });
}

Vec2 Gestures::ScreenCenter(std::span<const Finger> selection) {
    return Mean(selection, [](const Finger& finger) { return finger.screenPosition; });
}

Vec2 Gestures::LastScreenCenter(std::span<const Finger> selection) {
    return Mean(selection, [](const Finger& finger) { return finger.lastScreenPosition; });
}

float Gestures::SwipeAngle(const Finger& finger) {
    // With x passed first, the angle runs clockwise from straight up: up is 0, right 90 and left
    // -90.
    const Vec2 d = finger.swipeScreenDelta();
    // A difference of two positions is never -0, so straight down gives +180, never -180.
    return std::atan2(d.x, d.y) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace engine
