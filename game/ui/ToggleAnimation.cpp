/*
 * Drives a switch's knob from its Toggle's value changes. OnStart puts the knob at the matching
 * stop without animation, and later changes run a tween sequence whose closing callback applies
 * the new colour and graphics. The listener is held only while the component is enabled.
 */
#include "game/ui/ToggleAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace game {

engine::Toggle* ToggleAnimation::OwnToggle() const { return node().GetComponent<engine::Toggle>(); }

void ToggleAnimation::OnStart() {
    const engine::Toggle* toggle = OwnToggle();
    // A node without a Toggle is shown as off.
    const bool isOn = toggle != nullptr && toggle->isOn();
    const engine::Node* stop = (isOn ? onTarget : offTarget).Get();
    if (engine::Node* knob = point.Get(); knob != nullptr && stop != nullptr)
        knob->localPosition = stop->localPosition.value();
    ShowState(isOn);
}

void ToggleAnimation::OnEnable() {
    if (engine::Toggle* toggle = OwnToggle()) toggle->onValueChanged.AddListener(this, &ToggleAnimation::Change);
}

void ToggleAnimation::OnDisable() {
    if (engine::Toggle* toggle = OwnToggle()) toggle->onValueChanged.RemoveListener(this, &ToggleAnimation::Change);
}

void ToggleAnimation::ShowState(bool isOn) {
    if (engine::Node* knob = point.Get())
        if (auto* image = knob->GetComponent<engine::Image>()) image->color = isOn ? onColor : offColor;
    if (engine::Node* shown = graphicOn.Get()) shown->SetActive(isOn);
    if (engine::Node* shown = graphicOff.Get()) shown->SetActive(!isOn);
}

void ToggleAnimation::Change(bool isOn) {
    engine::Log::Info(std::string(ChangeValueLine));
    engine::Node* knob = point.Get();
    const engine::Node* stop = (isOn ? onTarget : offTarget).Get();
    // Without a knob or a stop there is nothing to slide, so the new look is applied at once.
    if (knob == nullptr || stop == nullptr) {
        ShowState(isOn);
        return;
    }
    // A second press during a slide would otherwise leave two sequences moving the same knob.
    running.Kill();
    const float half = duration / 2;
    const engine::Vec3 start = knob->localScale.value();
    engine::Sequence slide = engine::Tweens::Sequence({.target = knob});
    // With the default duration of 0.3 the knob stretches from 0 to 0.1 s, slides from 0.1 to 0.4,
    // squashes from 0.1 to 0.25 and returns to full size from 0.25 to 0.4.
    slide.Append(engine::Tweens::Scale(*knob, {start.x, StretchHeight, start.z}, {.duration = StretchSeconds}));
    slide.Append(engine::Tweens::LocalMove(*knob, stop->localPosition.value(),
                                           {.duration = duration, .ease = engine::Ease::InCirc}));
    // The knob's depth keeps 1: a flat scale would leave it without an inverse for presses.
    slide.Join(engine::Tweens::Scale(*knob, {scale.x, scale.y, 1.0f}, {.duration = half}));
    slide.Insert(StretchSeconds + half, engine::Tweens::Scale(*knob, engine::Vec3(1.0f), {.duration = half}));
    // The handle is looked up when the slide ends, so a component destroyed meanwhile is skipped.
    slide.AppendCallback([self = engine::Handle<ToggleAnimation>(this), isOn] {
        if (ToggleAnimation* toggle = self.Get()) toggle->ShowState(isOn);
    });
    running = slide;
}

}  // namespace game
