#pragma once
// Tutorial2: the second tutorial, on looking closely: pinch to zoom, drag to look around, then go
// back to the play view. It shows one instruction layer at a time and, at its end, stores the
// second tutorial as done.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class CloneMap;
class Node;
}  // namespace engine

namespace game {

class Tutorial2 : public engine::Component {
public:
    static constexpr int ZoomLayer = 0;
    static constexpr int MoveLayer = 1;
    static constexpr int BackLayer = 2;
    static constexpr int WellDoneLayer = 3;
    static constexpr float WellDoneSeconds = 2.0f;
    static constexpr float NoMoveSquared = 1e-10f;

    void OnStart() override;
    engine::Component* CloneInto(engine::Node& target) const override;
    void RemapReferences(const engine::CloneMap& map) override;

    /// Only the layer at `index` is shown; an index past the layers hides them all.
    void ToggleLayer(int index);

    // Scene configuration
    std::vector<engine::Handle<engine::Node>> layer;
    engine::Handle<engine::Node> mask;

private:
    engine::Routine Steps();
};

}  // namespace game
