#pragma once
// SortInOrder: puts its node's renderer at a fixed place in the draw order.

#include "engine/scene/Component.h"

namespace game {

class SortInOrder : public engine::Component {
public:
    void OnCreate() override;

    // Scene configuration
    int order = 0;
};

}  // namespace game
