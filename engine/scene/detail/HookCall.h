#pragma once
// The hook boundary: a failure escaping a component step is logged with the component and the
// step, that step is abandoned, and the frame goes on.

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <exception>

namespace engine::detail {

constexpr std::string_view HookFailedLine = "Exception in {0}.{1} on node '{2}': {3}";

template <class F>
void CallHook(Component& component, std::string_view step, F&& hook) noexcept {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Error(fmt::format(HookFailedLine, component.TypeName(), step, component.node().name, e.what()));
    } catch (...) {
        Log::Error(fmt::format(HookFailedLine, component.TypeName(), step, component.node().name, "unknown exception"));
    }
}

}  // namespace engine::detail
