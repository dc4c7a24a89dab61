#pragma once
// Cooldown: a named countdown in frame time (scaled by the time scale) that calls back when it runs
// out; it advances only while frames run. The ad service spaces its interstitials with one named
// "CD". Cooldown objects belong to the CooldownManager, which reuses the finished ones.

#include <functional>
#include <string>
#include <string_view>

namespace game {

class Cooldown {
public:
    /// Starts a cooldown of `time` seconds; the one returned is borrowed from the manager and is
    /// reused once it is done. nullptr only when no manager can be made (no scene loaded).
    static Cooldown* Create(float time, std::function<void()> onComplete, std::string_view id);
    /// Stops the first running cooldown with this id without calling it back; none: nothing happens.
    static void Kill(std::string_view id);

    const std::string& GetID() const { return id; }
    /// Seconds left; 0 or less once done.
    float GetRemaining() const { return currentTime; }
    bool IsDone() const { return isDone; }
    /// One frame's countdown; the manager calls it for every running cooldown.
    void OnUpdate();

    float currentTime = 0;
    std::string id;
    std::function<void()> onComplete;
    bool isDone = true;
};

}  // namespace game
