/*
 * Passes a component's switches and routines on to the engine's scene system and routine
 * scheduler. Enabling, update wishes and destruction return early when nothing would change, and
 * otherwise set the component's own flag before the scene system is told.
 */
#include "engine/scene/Component.h"

#include "engine/loop/Engine.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneSystem.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    Engine::Current().scenes().ComponentEnabledChanged(*this);
}

void Component::SetWantsUpdate(bool value) {
    if (updateResting == !value) return;
    updateResting = !value;
    // Before creation only the flag is kept; there is no update wish to report yet.
    if (created) Engine::Current().scenes().UpdateWishChanged(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // A failed demangling falls back to the raw name. The search below starts at the first angle
    // bracket, so template arguments keep their namespaces: a::B<c::D> becomes B<c::D>.
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Log lines name the type as the game knows it, without its namespace.
    const std::size_t colon = full.rfind("::", full.find('<'));
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Component::Destroy() {
    if (isPendingDestroy()) return;
    MarkPendingDestroy();
    Engine::Current().scenes().RequestDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { Engine::Current().routines().Stop(routine); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAllOf(*this); }

}  // namespace engine
