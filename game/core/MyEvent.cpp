/*
 * Turns an event type into a call of the matching static event, so handlers and callers share one
 * set of events. IsInit is shared state that tells OnPutObjectComplete handlers whether the call
 * belongs to the start-up refresh; OnEvent sets it just before they run.
 */
#include "game/core/MyEvent.h"

#include "engine/core/Exceptions.h"

namespace game {

engine::Event<> MyEvent::OnCompleteAllPart;
engine::Event<> MyEvent::OnCompletePart;
engine::Event<> MyEvent::OnPutObjectComplete;
engine::Event<> MyEvent::OnStartPutObject;
bool MyEvent::IsInit = false;

void MyEvent::OnEvent(MyEventType type, bool isInit) {
    switch (type) {
        case MyEventType::OnCompleteAllPart:
            OnCompleteAllPart.Invoke();
            return;
        case MyEventType::OnCompletePart:
            OnCompletePart.Invoke();
            return;
        case MyEventType::OnStartPutObject:
            OnStartPutObject.Invoke();
            return;
        case MyEventType::OnPutObjectComplete: {
            IsInit = isInit;
            // Cleared even when a handler fails, so later placements are not taken for the start-up refresh.
            struct ClearInit {
                // Runs on the return and during unwinding alike.
                ~ClearInit() { IsInit = false; }
            } clearInit;
            OnPutObjectComplete.Invoke();
            return;
        }
    }
    // Every case returns, so only a value outside the four gets here.
    throw engine::ArgumentOutOfRange("type", static_cast<int32_t>(type));
}

void MyEvent::ClearAll() {
    OnCompleteAllPart.Clear();
    OnCompletePart.Clear();
    OnPutObjectComplete.Clear();
    OnStartPutObject.Clear();
}

void MyEvent::Reset() {
    // ClearAll alone leaves IsInit as it is.
    ClearAll();
    IsInit = false;
}

}  // namespace game
