#pragma once
// HouseController: the turning control of one building section. A horizontal swipe of more than
// `range` pixels turns the section a quarter turn; the facing it settles on is what a drop is
// compared against. The control enabled last is the current one (Instance); the level session,
// hints and auto-placement reach it there.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/Direction.h"

#include <cstdint>
#include <functional>

namespace game {

class HouseController : public engine::Component {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

    /// Turns to an absolute facing over `duration`, then OnComplete and `complete`.
    void SwipeTo(Direction direction, std::function<void()> complete = {});
    /// Sets the facing at once.
    void SnapTo(Direction direction);
    /// One quarter turn: back (finger moved left) adds snapValue to the yaw, otherwise subtracts it.
    void Rotate(bool back);
    /// Reads the settled facing back from the node's yaw; turning is free again.
    void OnComplete();

    /// The control of the section shown now: the one enabled last.
    static HouseController* Instance() { return instance.Get(); }
    static void SetInstance(HouseController* control) { instance = engine::Handle<HouseController>(control); }
    /// Turning is locked for every control (zoom, tutorial). Reset on every level start.
    static bool Lock;

    // Scene configuration
    int32_t range = 100;  // swipe pixels for a quarter turn
    float duration = 0.5f;
    int32_t snapValue = 90;  // degrees of one turn
    int32_t fingerID = -1;   // pointer used for the over-interface test; -1 the primary pointer
    bool hasEvent = false;   // follows the build events (busy while a part flies in)

    // Play state
    engine::Vec2 oldPos{0.0f};
    engine::Vec2 newPos{0.0f};
    bool canRotate = true;
    bool finishRotate = true;
    std::function<void()> putObjectSuccess;
    std::function<void()> startPutObject;
    bool isDone = true;
    Direction currentDirection = Direction::N;
    Direction rawDirection = Direction::N;

private:
    void PutObjectSuccess();
    void StartPutObject();

    static inline engine::Handle<HouseController> instance;
};

}  // namespace game
