#include "engine/loop/Aside.h"

namespace engine {

// The page has one thread: the work runs when its result is first asked for.
std::launch AsideLaunch() { return std::launch::deferred; }

}  // namespace engine
