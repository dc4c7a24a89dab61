/*
 * Moves a group between its starting place and its end point, raising one event as a slide starts
 * and another when it ends. OnCreate records the start and works out the end point, so it must run
 * before either slide. Translate and ComeBack both go through MoveTo, which picks the tween for
 * the coordinate space in use.
 */
#include "game/levels/UITranslate.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace game {

void UITranslate::OnCreate() {
    if (isAnchored) {
        const engine::Vec2 anchored = engine::RectTransform::Of(node()).anchoredPosition();
        from = engine::Vec3(anchored, 0.0f);
    } else {
        from = node().position();
    }
    // Turns the offset into an end point: a start of (100, 50) and an offset of (-300, 0) give
    // (-200, 50). A second run would add the start again.
    if (relative) to += engine::Vec2(from.x, from.y);
    if (!isAnchored && isLocal) from = node().localPosition;
}

void UITranslate::Translate() {
    onStart.Invoke();
    // The callback holds a handle instead of a plain pointer, so a group destroyed during the
    // slide raises nothing.
    MoveTo(engine::Vec3(to, 0.0f), [self = engine::Handle<UITranslate>(this)] {
        if (UITranslate* group = self.Get()) group->onFinish.Invoke();
    });
    if (!isAnchored && isScale) engine::Tweens::Scale(node(), engine::Vec3(scaleTo), {.duration = duration});
}

void UITranslate::ComeBack() {
    onStartRewind.Invoke();
    MoveTo(from, [self = engine::Handle<UITranslate>(this)] {
        if (UITranslate* group = self.Get()) group->onFinishRewind.Invoke();
    });
    if (!isAnchored && isLocal) engine::Tweens::Scale(node(), engine::Vec3(1.0f), {.duration = duration});
}

void UITranslate::MoveTo(const engine::Vec3& end, std::function<void()> done) {
    // Depth is dropped: world and local slides end at z 0.
    const engine::Vec3 flat(end.x, end.y, 0.0f);
    if (isAnchored) {
        engine::RectTransform* rect = &engine::RectTransform::Of(node());
        engine::Tweens::To<engine::Vec2>([rect] { return rect->anchoredPosition(); },
                                         [rect](const engine::Vec2& p) { rect->SetAnchoredPosition(p); },
                                         engine::Vec2(flat),
                                         {.duration = duration,
                                          .target = engine::Handle<engine::Object>(static_cast<engine::Object*>(rect)),
                                          .onComplete = std::move(done)});
    } else if (isLocal) {
        engine::Tweens::LocalMove(node(), flat, {.duration = duration, .onComplete = std::move(done)});
    } else {
        engine::Tweens::Move(node(), flat, {.duration = duration, .onComplete = std::move(done)});
    }
}

}  // namespace game
