/*
 * Starts aside work immediately on its own thread, so frames continue meanwhile.
 */
#include "engine/loop/Aside.h"

namespace engine {

std::launch AsideLaunch() { return std::launch::async; }

}  // namespace engine
