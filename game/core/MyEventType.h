#pragma once
// The four build events of a level, in the order of their stored numbers.

#include <cstdint>

namespace game {

enum class MyEventType : int32_t {
    OnCompleteAllPart = 0,    // every part of the building is placed
    OnCompletePart = 1,       // every part of one tab (building section) is placed
    OnPutObjectComplete = 2,  // a part arrived on its spot, or the saved parts were restored
    OnStartPutObject = 3,     // a dropped part begins its move onto its spot
};

}  // namespace game
