/*
 * Passes events, with or without parameters, to the engine's analytics service, which is looked up
 * again for each report. OnCreate makes the node survive scene loads only after CheckInstance has
 * accepted this instance.
 */
#include "game/services/AnalyticsMgr.h"

#include "engine/loop/Engine.h"

#include <array>

namespace game {

std::string_view EnterTabName(int tab) {
    constexpr std::array<std::string_view, 5> Names{"Gift", "Journey", "MyWorld", "House", "Shop"};
    // The range check runs before the cast, so -1 or 5 gives empty text.
    return tab >= 0 && tab < static_cast<int>(Names.size()) ? Names[static_cast<std::size_t>(tab)] : std::string_view{};
}

void AnalyticsMgr::OnCreate() {
    if (!CheckInstance()) return;
    DontDestroyOnLoad();
}

void AnalyticsMgr::ReportEvent(const std::string& eventName, const engine::AnalyticsParams& eventData) {
    engine::IAnalytics& service = engine::Engine::Current().analytics();
    service.ReportEvent(eventName, eventData);
    service.Send();
}

void AnalyticsMgr::ReportEvent(const std::string& eventName) {
    engine::IAnalytics& service = engine::Engine::Current().analytics();
    service.ReportEvent(eventName);
    service.Send();
}

}  // namespace game
