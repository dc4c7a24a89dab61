/*
 * Plays the banner's animation as one coroutine, started each time the component is enabled: hide,
 * pop, hold, fade. The waits set the pace, while the tweens run on their own beside them.
 */
#include "game/levels/TimeRecord.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

void FadeOut(engine::Graphic& graphic, float seconds) {
    // The tween outlives this call, so it holds a handle; once the graphic is gone, it reads 0 and
    // writes nothing.
    engine::Handle<engine::Graphic> shown(&graphic);
    engine::Tweens::Float([shown] { return shown ? shown->color.a : 0.0f; },
                          [shown](float alpha) {
                              if (engine::Graphic* g = shown.Get()) g->SetAlpha(alpha);
                          },
                          0.0f, {.duration = seconds, .target = engine::Handle<engine::Object>(&graphic)});
}

}  // namespace

void TimeRecord::OnEnable() { Open(); }

void TimeRecord::Open() { StartRoutine(Reveal()); }

engine::Routine TimeRecord::Reveal() {
    for (const engine::Handle<engine::Node>& line : target)
        if (engine::Node* n = line.Get()) {
            // Scaled to zero before it is activated, so no line is seen at full size before its
            // pop.
            n->localScale = engine::Vec3(0.0f);
            n->SetActive(true);
        }
    for (const engine::Handle<engine::Node>& line : target) {
        if (engine::Node* n = line.Get()) engine::Tweens::Scale(*n, engine::Vec3(1.0f), {.duration = PopSeconds});
        // Shorter than a pop, so neighbours overlap: three lines start at 0, 0.1 and 0.2 s, and
        // the long wait begins at about 0.3 s.
        co_await engine::Seconds{BetweenSeconds};
    }
    co_await engine::NextFrame{};
    co_await engine::Seconds{ShownSeconds};
    if (auto* own = node().GetComponent<engine::Image>()) FadeOut(*own, FadeSeconds);
    for (const engine::Handle<engine::Node>& line : target)
        if (engine::Node* n = line.Get())
            if (auto* text = n->GetComponent<engine::Text>()) FadeOut(*text, FadeSeconds);
}

}  // namespace game
