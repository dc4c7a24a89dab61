#pragma once
// UITranslate: slides one group of the level interface away and back (while the player zooms in).

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class UITranslate : public engine::Component {
public:
    void OnCreate() override;

    void Translate();
    void ComeBack();

    // Scene configuration
    engine::Vec3 from{0.0f};
    engine::Vec2 to{0.0f};
    float duration = 0.3f;
    bool isScale = false;
    float scaleTo = 1;
    bool isLocal = false;
    bool isAnchored = true;
    bool relative = true;  // `to` is an offset from where the group starts
    engine::Event<> onStart;
    engine::Event<> onFinish;
    engine::Event<> onStartRewind;
    engine::Event<> onFinishRewind;

private:
    void MoveTo(const engine::Vec3& end, std::function<void()> done);
};

}  // namespace game
