#pragma once
// The build-event bus: tells the tray, its tabs, the building sections, the level session and the
// completion flow that a part started moving onto the building, arrived, finished a tab or finished
// the building. It outlives scenes; the level manager empties it before each level loads.

#include "engine/core/Event.h"
#include "game/core/MyEventType.h"

namespace game {

class MyEvent {
public:
    static engine::Event<> OnCompleteAllPart;
    static engine::Event<> OnCompletePart;
    static engine::Event<> OnPutObjectComplete;
    static engine::Event<> OnStartPutObject;
    /// True only while the handlers of an OnPutObjectComplete raised with isInit run: the
    /// start-up refresh after the saved parts were restored, not a placement.
    static bool IsInit;

    /// Runs the handlers of that kind at once, in the order they were added. A handler that fails
    /// stops the raise and the failure reaches the caller. ArgumentOutOfRange ("type") for a
    /// value outside the four kinds.
    static void OnEvent(MyEventType type, bool isInit = false);
    /// Empties the four lists; IsInit is left as it is.
    static void ClearAll();
    /// Empty lists and IsInit false, as at start-up; for the test fixture.
    static void Reset();
};

}  // namespace game
