/*
 * Marks the shared life record when an object dies, so handles that outlive it read as empty.
 */
#include "engine/core/Object.h"

namespace engine {

Object::~Object() {
    life->destroyed = true;
    life->freed = true;
}

}  // namespace engine
