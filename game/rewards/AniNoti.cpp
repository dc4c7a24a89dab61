/*
 * Runs the toast and the loading overlay on handles set by the scene, each checked before use
 * because its object may be absent. Push resets the toast, picks its text and starts the grow,
 * rise and fade tweens together; the end of the text's fade switches the toast off again. The
 * overlay runs apart from that, as a routine that waits and then calls back, and it stays visible
 * until HideLoadingPanel.
 */
#include "game/rewards/AniNoti.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/Translation.h"

#include <utility>

namespace game {

void AniNoti::OnCreate() { instance = engine::Handle<AniNoti>(this); }

void AniNoti::OnEnable() {
    if (engine::Node* toast = target.Get()) toast->SetActive(false);
}

void AniNoti::Push(const std::string& message) {
    engine::Node* toast = target.Get();
    if (toast == nullptr) return;
    toast->SetActive(true);
    // The toast and its two graphics are separate tween targets, so each is cleared. A fade-out
    // left over from an earlier toast would otherwise pull the new one to transparent and switch
    // it off early.
    engine::Tweens::KillTarget(*toast);
    if (engine::Image* back = image.Get()) engine::Tweens::KillTarget(*back);
    if (engine::Text* line = text.Get()) engine::Tweens::KillTarget(*line);

    // The default text doubles as the marker for the translated notice. An empty message turns
    // into it first, so both cases meet in the comparison below, which needs the exact wording;
    // any other message is shown as given.
    std::string shown = message.empty() ? defaultText : message;
    if (shown == defaultText) shown = Translation::Get(CheckInternetKey, defaultText);
    if (engine::Text* line = text.Get()) line->text = shown;

    toast->localScale = engine::Vec3(0.0f);
    engine::Tweens::Scale(*toast, engine::Vec3(1.0f), {.duration = GrowSeconds});
    engine::RectTransform* rect = &engine::RectTransform::Of(*toast);
    rect->SetAnchoredPosition({0, 0});
    engine::Tweens::To<engine::Vec2>(
        [rect] { return rect->anchoredPosition(); }, [rect](const engine::Vec2& p) { rect->SetAnchoredPosition(p); },
        engine::Vec2(0, RiseHeight), {.duration = RiseSeconds, .target = engine::Handle<engine::Object>(toast)});
    if (engine::Image* back = image.Get()) Fade(*back, false);
    if (engine::Text* line = text.Get()) Fade(*line, true);
}

// In to opaque, then out to transparent; the text's fade ends the toast.
void AniNoti::Fade(engine::Graphic& graphic, bool hideAfter) {
    // The fades run one after the other, 0.5 s in and 2.0 s out. Together they last 2.5 s, the
    // same as the rise, so the toast goes away as it reaches its full height.
    engine::Graphic* faded = &graphic;
    // Both tweens carry the graphic as their target, which is how Push finds and kills them
    // whichever of the two is running.
    const engine::Handle<engine::Object> fadedLife(faded);
    auto get = [faded] { return faded->color.a; };
    auto set = [faded](float a) { faded->SetAlpha(a); };
    auto fadeOut = [get, set, fadedLife, hideAfter, self = engine::Handle<AniNoti>(this)] {
        engine::Tweens::Float(get, set, 0.0f,
                              {.duration = FadeOutSeconds, .target = fadedLife, .onComplete = [self, hideAfter] {
                                   AniNoti* notice = self.Get();
                                   if (!hideAfter || notice == nullptr) return;
                                   if (engine::Node* toast = notice->target.Get()) toast->SetActive(false);
                               }});
    };
    engine::Tweens::Float(get, set, 1.0f, {.duration = FadeInSeconds, .target = fadedLife, .onComplete = fadeOut});
}

AniNoti& AniNoti::ShowLoadingPanel(float delay, std::function<void()> onComplete) {
    StartRoutine(WaitToShow(delay, std::move(onComplete)));
    return *this;
}

engine::Routine AniNoti::WaitToShow(float delay, std::function<void()> onComplete) {
    if (engine::Node* panel = loadingPanel.Get()) panel->SetActive(true);
    co_await engine::Seconds{delay};
    // onLoaded is read only after the wait, so a caller that sets it on the notice returned by
    // ShowLoadingPanel is still in time.
    if (onComplete) onComplete();
    if (onLoaded) onLoaded();
}

void AniNoti::HideLoadingPanel() {
    if (engine::Node* panel = loadingPanel.Get()) panel->SetActive(false);
    StopAllRoutines();
}

bool AniNoti::IsToastShown() const {
    const engine::Node* toast = target.Get();
    return toast != nullptr && toast->activeInHierarchy();
}

bool AniNoti::IsLoadingShown() const {
    const engine::Node* panel = loadingPanel.Get();
    return panel != nullptr && panel->activeInHierarchy();
}

}  // namespace game
