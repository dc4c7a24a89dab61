/*
 * Links the menu's tab buttons to the pages they stand for. A toggle's change runs through
 * OnChangeValue, which resizes the button, moves the focus marker, stores the id in the level
 * manager and raises the scene's events. The controller places pages by a fixed width and moves
 * the strip that holds them; its first finished slide also fades out the cover that OnCreate
 * switched on. The two classes don't call each other here, so the page follows a tab only through
 * what is wired to the events.
 */
#include "game/levels/MenuTabs.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/levels/LevelManager.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/FocusButton.h"

#include <fmt/format.h>

#include <string>

namespace game {

std::string_view MenuTab::Name(int id) {
    return id >= 0 && id < Count ? Names[static_cast<std::size_t>(id)] : std::string_view{};
}

void SuperToggle::OnCreate() {
    // Overwrites whatever the scene set in isDefault: only the tab whose id equals the stored
    // menuIndex starts on, and without a level manager none does.
    const LevelManager* levels = LevelManager::Instance();
    isDefault = levels != nullptr && levels->menuIndex == id;
}

void SuperToggle::OnStart() {
    engine::Toggle* own = toggle.Get();
    if (own == nullptr) return;
    // The listener holds a handle instead of a plain pointer, so a change raised after this tab is
    // gone finds nothing and does no work.
    own->onValueChanged.AddListener([self = engine::Handle<SuperToggle>(this)](bool value) {
        if (SuperToggle* tab = self.Get()) tab->OnChangeValue(value);
    });
    // While this is false, OnChangeValue still resizes and raises its events but returns before
    // the log and the analytics, so opening the menu does not count as entering a tab.
    hasEvent = false;
    if (isDefault) own->SetIsOn(true);
    // Covers a toggle that was already on, where setting it again may raise no change. If the
    // listener did run, previousToggle already matches and this call returns at once. A tab that
    // starts off also returns here, without raising `off`.
    OnChangeValue(own->isOn());
    hasEvent = true;
    previousToggle = own->isOn();
}

void SuperToggle::OnChangeValue(bool isOn) {
    // Repeated values stop here, so events and reports come once per real change.
    if (isOn == previousToggle) return;
    previousToggle = isOn;
    engine::RectTransform& button = engine::RectTransform::Of(node());
    if (!isOn) {
        off.Invoke();
        if (animation)
            engine::Tweens::To<engine::Vec2>([&button] { return button.sizeDelta(); },
                                             [&button](const engine::Vec2& s) { button.SetSizeDelta(s); }, defaultSize,
                                             {.duration = ResizeSeconds, .target = &button});
        return;
    }
    // Written before `on` is raised, so its listeners already read the new index.
    if (LevelManager* levels = LevelManager::Instance()) levels->menuIndex = id;
    on.Invoke();
    if (animation) {
        engine::Tweens::To<engine::Vec2>(
            [&button] { return button.sizeDelta(); }, [&button](const engine::Vec2& s) { button.SetSizeDelta(s); },
            engine::Vec2(maxSize, defaultSize.y), {.duration = ResizeSeconds, .target = &button});
        if (engine::RectTransform* marker = focus.Get()) {
            // A marker that follows its button lands on it even while the tabs around it resize.
            if (auto* follower = marker->node().GetComponent<FocusButton>())
                follower->FocusTarget(button.node(), ResizeSeconds);
            else
                engine::Tweens::To<engine::Vec2>(
                    [marker] { return marker->anchoredPosition(); },
                    [marker](const engine::Vec2& p) { marker->SetAnchoredPosition(p); },
                    engine::Vec2(button.anchoredPosition().x, marker->anchoredPosition().y),
                    {.duration = ResizeSeconds, .target = marker});
        }
    }
    if (!hasEvent) return;
    const std::string tabName(MenuTab::Name(id));
    engine::Log::Info(fmt::format(MenuTab::EnterTabLine, tabName));
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(MenuTab::EnterTabEvent), {{std::string(MenuTab::TabParam), tabName}});
}

void SuperToggle::TurnOn() {
    if (engine::Toggle* own = toggle.Get()) own->SetIsOn(true);
}

// Sets the two widths OnChangeValue tweens between: size.x when off and max when on. The height
// stays size.y in both states.
void SuperToggle::Init(engine::Vec2 size, float max, engine::Handle<engine::RectTransform> focusMarker) {
    defaultSize = size;
    maxSize = max;
    focus = focusMarker;
}

bool SuperToggle::IsOn() const {
    const engine::Toggle* own = toggle.Get();
    return own != nullptr && own->isOn();
}

void TabController::OnCreate() {
    if (!CheckInstance()) return;
    if (engine::Image* cover = mask.Get()) cover->node().SetActive(true);
}

void TabController::Init() {
    engine::RectTransform* strip = rect.Get();
    if (strip == nullptr) return;
    engine::Node& pages = strip->node();
    for (std::size_t i = 0; i < pages.childCount(); ++i) {
        engine::RectTransform& page = engine::RectTransform::Of(pages.GetChild(i));
        // Both horizontal offsets get the same shift and the vertical ones are kept. With size
        // 1080, the child at index 2 gets 2160.
        const float shift = size * static_cast<float>(i);
        page.SetOffsetMin({shift, page.offsetMin().y});
        page.SetOffsetMax({shift, page.offsetMax().y});
    }
}

// Pages count from 1 here, so page 3 with size 1080 moves the strip to x = -2160, the negative of
// that page's shift in Init. Asking for the current page starts no tween.
void TabController::SwipeToTab(int page) {
    if (page == currentTab) return;
    currentTab = page;
    engine::RectTransform* strip = rect.Get();
    if (strip == nullptr) return;
    // Copied into locals so that the completion callback does not reach back into the controller,
    // which may be gone by then.
    engine::Handle<engine::Image> cover = mask;
    const float seconds = duration;
    engine::Tweens::To<engine::Vec2>([strip] { return strip->anchoredPosition(); },
                                     [strip](const engine::Vec2& p) { strip->SetAnchoredPosition(p); },
                                     engine::Vec2(-(size * static_cast<float>(page - 1)), strip->anchoredPosition().y),
                                     {.duration = duration, .target = strip, .onComplete = [cover, seconds] {
                                          engine::Image* image = cover.Get();
                                          // The fade ends by switching the cover off, so later
                                          // slides stop here.
                                          if (image == nullptr || !image->node().activeSelf()) return;
                                          engine::Tweens::To<engine::Color>(
                                              [image] { return image->color; },
                                              [image](const engine::Color& c) { image->color = c; },
                                              engine::Color{image->color.r, image->color.g, image->color.b, 0.0f},
                                              {.duration = seconds, .target = image, .onComplete = [cover] {
                                                   if (engine::Image* i = cover.Get()) i->node().SetActive(false);
                                               }});
                                      }});
}

// num is an index from 0, unlike the page number of SwipeToTab; one outside the list is ignored.
void TabController::TurnToggle(int num) {
    if (num < 0 || static_cast<std::size_t>(num) >= toggles.size()) return;
    if (engine::Toggle* tab = toggles[static_cast<std::size_t>(num)].Get()) tab->SetIsOn(true);
}

}  // namespace game
