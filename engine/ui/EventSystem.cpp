/*
 * Forwards to the interface system of the current engine.
 */
#include "engine/ui/EventSystem.h"

#include "engine/loop/Engine.h"

namespace engine {

InterfaceSystem& EventSystem::current() { return Engine::Current().ui(); }

}  // namespace engine
