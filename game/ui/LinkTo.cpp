/*
 * Passes the address unchanged to the engine to open.
 */
#include "game/ui/LinkTo.h"

#include "engine/loop/Engine.h"

namespace game {

void LinkTo::OpenLink(const std::string& url) { engine::Application::OpenUrl(url); }

}  // namespace game
