#pragma once
// SwipeControl: a horizontal strip of pages that the player drags with a finger. A quick flick
// moves one page; a slower release settles on the page nearest the middle; the step buttons move
// one page with the same settling slide. It reports every page it settles on.
//
// Its owner lays the pages out, then calls Initialize and AddPagePosition once per page; a pager
// without pages takes no presses.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/InterfaceEvent.h"
#include "engine/ui/PointerEvents.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Routine;
}  // namespace engine

namespace game {

class SwipeControl : public engine::Component, public engine::IDragHandler {
public:
    static constexpr float FlickScreenFraction = 0.1f;  // of the screen width, to count as a flick
    static constexpr float SettleRate = 10.0f;          // per second: the share of the way left that a frame covers
    static constexpr float SnapDistance = 2.0f;         // units from the page at which the strip snaps onto it

    enum class State { Idle, Dragging, Settling, Landed };

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    /// Takes over drags that begin on the pages, so a card under the finger is not also pressed.
    void OnDrag(const engine::PointerEvent& e) override;

    /// Starts an empty page list at the strip's present position and wires the step buttons.
    void Initialize();
    void AddPagePosition(engine::Vec3 position);
    /// Shows the page at once, without sliding, and reports it.
    void GotoPage(int index);
    /// Slides to the page; nothing for a page that does not exist or is already the current one.
    void SwipeToPage(int index);
    /// The page whose shown position is nearest to the strip's present one; the lower index on a tie.
    int IndexOfNearestToCenter(const std::vector<engine::Vec3>& positions) const;

    int currentPage() const { return _currentPageIndex; }
    int pageCount() const { return static_cast<int>(_pagePositions.size()); }
    State state() const { return mode; }

    // Scene configuration
    engine::Handle<engine::RectTransform> parent;     // the frame whose space the finger is measured in
    engine::Handle<engine::RectTransform> stripRect;  // the moving strip of pages
    float minGestureTime = 0.3f;                      // seconds: a release this soon after the press may flick
    engine::InterfaceEvent<int> onPageSelected;
    engine::Handle<engine::Button> next;
    engine::Handle<engine::Button> previous;

    // State
    engine::Vec2 _initialPosition{0.0f};
    std::vector<engine::Vec3> _pagePositions;
    int _currentPageIndex = 0;

private:
    engine::Routine ReportFirstPage();
    engine::Vec2 ShownPosition(int index) const;
    bool PressedOnPager() const;
    std::optional<engine::Vec2> PointerInParent() const;
    void StartDrag();
    void FollowFinger();
    void Release();
    void Settle(int index);
    void MoveTowardPage();
    void UpdateStepButtons();
    void StepBy(int pages);

    State mode = State::Idle;
    double pressTime = 0;
    float pressScreenX = 0;
    engine::Vec2 offset{0.0f};
    bool wired = false;
};

}  // namespace game
