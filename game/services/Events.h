#pragma once
// Events: the notification raised when the advertisements are removed by a purchase or a pack;
// the content area and the no-ads controls listen to it.

#include "engine/core/Event.h"

namespace game {

struct Events {
    static inline engine::Event<> RemoveAds;
    /// Runs RemoveAds when it has listeners.
    static void OnRemoveAds() {
        if (!RemoveAds.empty()) RemoveAds.Invoke();
    }
};

}  // namespace game
