// The frame, written once. Every timing rule of the game ("after one frame", "at the end of the
// frame", "before its first update", "destroyed at the end of the frame") refers to this order.

#include "engine/loop/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/InterfaceSystem.h"

#include <algorithm>

namespace engine {

void Engine::RunFrame(double realDeltaSeconds) {
    // 0. Begin frame: clocks are fixed for the whole frame. A long hitch advances scaled time by at
    //    most maximumDeltaTime, so cooldowns and tweens do not jump after a trip to the background.
    const float realDelta = static_cast<float>(std::max(0.0, realDeltaSeconds));
    timeState.frameCount += 1;
    timeState.unscaledDeltaTime = realDelta;
    timeState.deltaTime = std::min(realDelta, timeState.maximumDeltaTime) * timeState.timeScale;
    timeState.time += timeState.deltaTime;
    timeState.unscaledTime += timeState.unscaledDeltaTime;
    if (std::exchange(resumePending, false)) {
        sceneSystem->SendApplicationPause(false);
        applicationPaused.Invoke(false);
    }

    // 1. Input: what the platform reported since the last frame becomes this frame's state.
    inputState.BeginFrame();
    gestureSystem.Update(inputState, screenInfo, timeState.unscaledDeltaTime);

    // 2. Scene integration: loads that fell due, with their creation and enable steps, before any start.
    sceneSystem->IntegrateDueLoads();

    // 3. Callbacks posted by other threads and by asynchronous operations, in post order.
    mainQueue.Drain();

    // 4. Start pass A: components not yet started, by execution order then creation order.
    sceneSystem->RunStartPass();

    // 5. Interface pointer events: presses, releases, clicks and drags on interface elements.
    interfaceSystem->DispatchPointerEvents();

    // 6. Update.
    sceneSystem->RunUpdate();

    // 7. Tweens, on scaled or unscaled time.
    tweenSystem->Advance(timeState.deltaTime, timeState.unscaledDeltaTime);

    // 8. Routines waiting on a frame, on time or on a condition.
    routineScheduler->RunRoutinePass();

    // 9. Start pass B: components created or enabled during phases 5 to 8.
    sceneSystem->RunStartPass();

    // 10. Late update.
    sceneSystem->RunLateUpdate();

    // 11. Interface layout: canvas scaling and content rows, after everything that moved elements.
    interfaceSystem->RebuildLayout();

    // 12. Deferred destruction.
    sceneSystem->ProcessDestroys();

    // 13. Render: each enabled camera's draw list, in camera depth order, goes to the back-end.
    renderWorld->RenderFrame();

    // 14. End of frame: routines waiting for it, then what they destroyed.
    routineScheduler->RunEndOfFramePass();
    sceneSystem->ProcessDestroys();
}

}  // namespace engine
