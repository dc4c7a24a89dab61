/*
 * Static accessors to the current engine's TimeState; each call looks the engine up anew.
 */
#include "engine/loop/Time.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

constexpr std::string_view NegativeScaleLine = "Time scale must be zero or more; {0} is ignored";

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) {
    // Zero passes and freezes scaled time.
    if (scale < 0) {
        Log::Error(fmt::format(NegativeScaleLine, scale));
        return;
    }
    Engine::Current().time().timeScale = scale;
}
float Time::maximumDeltaTime() { return Engine::Current().time().maximumDeltaTime; }
// RunFrame applies this cap before the scale: with a cap of 0.1 and a scale of 0.5, a 2 s hitch
// advances scaled time by 0.05 s.
void Time::SetMaximumDeltaTime(float seconds) { Engine::Current().time().maximumDeltaTime = seconds; }
uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine
