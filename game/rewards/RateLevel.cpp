/*
 * Shows a slider's value as a face. OnUpdate reads the slider and sets the result, both sprites
 * and the preview's size, while the slider's change event runs Changed, which restarts the
 * preview's rise and fade. The two keep apart: OnUpdate writes sprite and scale, Changed and its
 * tweens write position and colour.
 */
#include "game/rewards/RateLevel.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <array>
#include <string>

namespace game {

// Adds one for each bound reached, so 0.5 passes 0.2 and 0.4 and gives 3, and exactly 0.8 gives 5.
// Values outside the slider's range still end between 1 and 5.
int RateLevel::ResultOf(float value) {
    constexpr std::array<float, 4> Bounds{0.2f, 0.4f, 0.6f, 0.8f};
    int face = 1;
    for (const float bound : Bounds)
        if (value >= bound) ++face;
    return face;
}

void RateLevel::OnStart() {
    if (engine::Slider* s = slider.Get()) {
        const engine::Handle<RateLevel> self(this);
        s->onValueChanged.AddBoundListener([self](float) {
            if (RateLevel* r = self.Get()) r->Changed();
        });
    }
}

void RateLevel::OnUpdate() {
    const engine::Slider* s = slider.Get();
    if (s == nullptr) return;
    const float v = s->value();
    result = ResultOf(v);
    // The order must match ResultOf: result 1 reads entry 0, the angry face.
    const std::array<const engine::Handle<engine::Image>*, 5> faces{&angry, &sad, &like, &haha, &love};
    const engine::Image* face = faces[static_cast<std::size_t>(result - 1)]->Get();
    // A face that is not set gives both images an empty sprite name.
    const std::string sprite = face != nullptr ? face->sprite : std::string();
    if (engine::Image* h = handle.Get()) h->sprite = sprite;
    if (engine::Image* p = preview.Get()) {
        p->sprite = sprite;
        // The scale goes from 1 at value 0 to 2 at value 1; 0.5 gives 1.5.
        p->node().localScale = engine::Vec3(1.0f + v);
    }
}

void RateLevel::Changed() {
    canRate = true;
    // Both tweens below carry this tag. Without the kill, an earlier pair would go on writing
    // position and colour against the new one.
    engine::Tweens::KillById(ReactTag);
    engine::Image* p = preview.Get();
    if (p == nullptr) return;
    engine::RectTransform& rect = engine::RectTransform::Of(p->node());
    // The killed pair may have stopped halfway, so the preview goes back to its origin and to full
    // opacity first.
    rect.SetAnchoredPosition({0, 0});
    p->color = engine::Color{1, 1, 1, 1};
    const engine::Handle<engine::Image> shown(p);
    const engine::TweenOptions react{.duration = ReactSeconds,
                                     .ease = engine::Ease::Linear,
                                     .delay = ReactDelaySeconds,
                                     .tag = std::string(ReactTag),
                                     .target = engine::Handle<engine::Object>(p)};
    engine::Tweens::To<engine::Vec2>([&rect] { return rect.anchoredPosition(); },
                                     [&rect](const engine::Vec2& at) { rect.SetAnchoredPosition(at); },
                                     engine::Vec2{0, ReactRise}, react);
    engine::Tweens::To<engine::Color>([shown] { return shown ? shown->color : engine::Color{}; },
                                      [shown](const engine::Color& c) {
                                          if (shown) shown->color = c;
                                      },
                                      engine::Color{1, 1, 1, 0}, react);
}

}  // namespace game
