/*
 * Moves a strip of pages by polling the pointer each frame and stepping a small state machine: a
 * press on the pager starts Dragging, the release picks a page and starts Settling, and arrival
 * passes through Landed back to Idle. Page positions are offsets from the strip's home position,
 * so showing a page means moving the strip the opposite way. Swipes, steps and releases set
 * _currentPageIndex first and then go through Settle, which reports the page before the slide
 * begins. Initialize has to run before the AddPagePosition calls, because it clears the list.
 */
#include "game/ui/SwipeControl.h"

#include "engine/input/Input.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

void SwipeControl::OnStart() { StartRoutine(ReportFirstPage()); }

// Waiting for the end of the frame lets pages and listeners added later in the starting frame
// still count. With no pages by then, nothing is reported.
engine::Routine SwipeControl::ReportFirstPage() {
    co_await engine::EndOfFrame{};
    if (_pagePositions.empty()) co_return;
    onPageSelected.Invoke(_currentPageIndex);
    UpdateStepButtons();
}

void SwipeControl::OnEnable() {
    // With an empty list the page count is 0 and both step buttons would be hidden, so they are
    // left alone until pages exist.
    if (!_pagePositions.empty()) UpdateStepButtons();
}

// The strip is moved from OnUpdate, so the event itself needs no handling.
void SwipeControl::OnDrag(const engine::PointerEvent&) {}

void SwipeControl::Initialize() {
    _pagePositions.clear();
    // Every page is shown relative to this point, so the strip should stand at its home position
    // when this runs.
    if (engine::RectTransform* strip = stripRect.Get()) _initialPosition = strip->anchoredPosition();
    // The listeners are added once; a second set after a new layout would make one press step two
    // pages.
    if (wired) return;
    wired = true;
    if (engine::Button* step = next.Get())
        step->onClick.AddListener([self = engine::Handle<SwipeControl>(this)] {
            if (SwipeControl* pager = self.Get()) pager->StepBy(1);
        });
    if (engine::Button* step = previous.Get())
        step->onClick.AddListener([self = engine::Handle<SwipeControl>(this)] {
            if (SwipeControl* pager = self.Get()) pager->StepBy(-1);
        });
}

void SwipeControl::AddPagePosition(engine::Vec3 position) { _pagePositions.push_back(position); }

// Cuts short a drag or slide in progress. Unlike SwipeToPage it also accepts the current page, and
// so reports it again.
void SwipeControl::GotoPage(int index) {
    if (index < 0 || index >= pageCount()) return;
    _currentPageIndex = index;
    mode = State::Idle;
    if (engine::RectTransform* strip = stripRect.Get()) strip->SetAnchoredPosition(ShownPosition(index));
    onPageSelected.Invoke(index);
    UpdateStepButtons();
}

void SwipeControl::SwipeToPage(int index) {
    if (index < 0 || index >= pageCount() || index == _currentPageIndex) return;
    // Set before Settle, since the step buttons and the slide's target are both worked out from
    // the current index.
    _currentPageIndex = index;
    Settle(index);
}

// Stepping past either end gives an index that SwipeToPage ignores.
void SwipeControl::StepBy(int pages) { SwipeToPage(_currentPageIndex + pages); }

// With the home position at 0, pages at x 0, 800 and 1600 and the strip at -500, the distances are
// 500, 300 and 1100, so the result is 1. Without a strip or positions it is 0.
int SwipeControl::IndexOfNearestToCenter(const std::vector<engine::Vec3>& positions) const {
    const engine::RectTransform* strip = stripRect.Get();
    if (strip == nullptr || positions.empty()) return 0;
    const engine::Vec2 now = strip->anchoredPosition();
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const engine::Vec2 shown = _initialPosition - engine::Vec2(positions[i].x, positions[i].y);
        const float distance = glm::length(shown - now);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void SwipeControl::OnUpdate() {
    switch (mode) {
        case State::Dragging:
            if (engine::Input::pointerHeld() && !engine::Input::pointerUp())
                FollowFinger();
            else
                Release();
            return;
        case State::Settling:
            // A press during the slide leaves the switch and reaches the check below, so the
            // finger can catch the moving strip in the same frame.
            if (PressedOnPager()) break;
            MoveTowardPage();
            return;
        case State::Landed:
            // Landed lasts until the next update, which can already take a new press.
            mode = State::Idle;
            break;
        case State::Idle:
            break;
    }
    if (PressedOnPager()) StartDrag();
}

// A page at x 800 is shown with the strip 800 to the left of home. The index is not checked here,
// so callers must pass one that exists.
engine::Vec2 SwipeControl::ShownPosition(int index) const {
    const engine::Vec3& page = _pagePositions[static_cast<std::size_t>(index)];
    return _initialPosition - engine::Vec2(page.x, page.y);
}

// Climbs from the topmost element under the pointer to its ancestors, so a press on a card inside
// the pager counts, while one on a panel covering it from elsewhere in the tree does not.
bool SwipeControl::PressedOnPager() const {
    if (_pagePositions.empty() || !engine::Input::pointerDown()) return false;
    for (const engine::Node* hit = engine::EventSystem::current().TopmostAt(engine::Input::pointerPosition());
         hit != nullptr; hit = hit->parent())
        if (hit == &node()) return true;
    return false;
}

std::optional<engine::Vec2> SwipeControl::PointerInParent() const {
    const engine::RectTransform* frame = parent.Get();
    if (frame == nullptr) return std::nullopt;
    return frame->ScreenToLocal(engine::Input::pointerPosition());
}

void SwipeControl::StartDrag() {
    const engine::RectTransform* strip = stripRect.Get();
    const std::optional<engine::Vec2> pointer = PointerInParent();
    if (strip == nullptr || !pointer) return;
    pressTime = engine::Time::unscaledTime();
    pressScreenX = engine::Input::pointerPosition().x;
    // Keeping the gap between strip and finger stops the strip from jumping to the finger on the
    // first frame.
    offset = strip->anchoredPosition() - *pointer;
    mode = State::Dragging;
    FollowFinger();
}

void SwipeControl::FollowFinger() {
    engine::RectTransform* strip = stripRect.Get();
    const std::optional<engine::Vec2> pointer = PointerInParent();
    if (strip == nullptr || !pointer) return;
    // Only x follows the finger; y is held at the home height.
    strip->SetAnchoredPosition({pointer->x + offset.x, _initialPosition.y});
}

void SwipeControl::Release() {
    const float moved = engine::Input::pointerPosition().x - pressScreenX;
    // Unscaled time keeps the gesture limit in real seconds when game time is slowed or paused.
    const bool quick = engine::Time::unscaledTime() - pressTime < static_cast<double>(minGestureTime);
    const float width = static_cast<float>(std::max(engine::Screen::width(), 1));
    // On a screen 1080 wide, a flick is a move of more than 108 within minGestureTime. At the
    // first or last page an outward flick changes no index, and the strip slides back.
    if (quick && std::abs(moved) / width > FlickScreenFraction) {
        // A flick to the right brings the previous page, to the left the next one.
        if (moved > 0 && _currentPageIndex > 0) --_currentPageIndex;
        if (moved < 0 && _currentPageIndex < pageCount() - 1) ++_currentPageIndex;
    } else {
        _currentPageIndex = IndexOfNearestToCenter(_pagePositions);
    }
    Settle(_currentPageIndex);
}

void SwipeControl::Settle(int index) {
    onPageSelected.Invoke(index);
    UpdateStepButtons();
    mode = State::Settling;
}

void SwipeControl::MoveTowardPage() {
    engine::RectTransform* strip = stripRect.Get();
    if (strip == nullptr) {
        mode = State::Idle;
        return;
    }
    const engine::Vec2 target = ShownPosition(_currentPageIndex);
    // At 60 frames a second each frame covers a sixth of the remaining way; a frame of 0.1 s or
    // longer covers all of it. The clamp prevents overshooting.
    const float share = std::clamp(engine::Time::deltaTime() * SettleRate, 0.0f, 1.0f);
    const engine::Vec2 position = strip->anchoredPosition() + (target - strip->anchoredPosition()) * share;
    // The steps shrink as the page nears, so without this snap the slide would trail on long after
    // it looked finished.
    if (glm::length(target - position) <= SnapDistance) {
        strip->SetAnchoredPosition(target);
        mode = State::Landed;  // idle from the next frame on
        return;
    }
    strip->SetAnchoredPosition(position);
}

void SwipeControl::UpdateStepButtons() {
    if (engine::Button* step = previous.Get()) step->node().SetActive(_currentPageIndex > 0);
    if (engine::Button* step = next.Get()) step->node().SetActive(_currentPageIndex < pageCount() - 1);
}

}  // namespace game
