/*
 * Starts scale tweens on a node and returns them to the caller, whose callback is moved into the
 * tween's completion.
 */
#include "game/ui/ScaleTransition.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

#include <utility>

namespace game {

engine::Tween ScaleTransition::Open(engine::Node& node, float duration, std::function<void()> done, engine::Ease ease) {
    node.localScale = engine::Vec3(OpenScale);
    return engine::Tweens::Scale(node, engine::Vec3(1.0f),
                                 {.duration = duration, .ease = ease, .onComplete = std::move(done)});
}

// Unlike Open, this sets no starting scale, so the shrink begins from whatever scale the node has
// then.
engine::Tween ScaleTransition::Close(engine::Node& node, float duration, std::function<void()> done,
                                     engine::Ease ease) {
    return engine::Tweens::Scale(node, engine::Vec3(0.0f),
                                 {.duration = duration, .ease = ease, .onComplete = std::move(done)});
}

}  // namespace game
