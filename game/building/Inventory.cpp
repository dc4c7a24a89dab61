/*
 * Runs the tray of part cards, its tabs and the completion of the level. While the generator
 * starts, it opens a tab with NewParent, fills it through Add and finally calls
 * HandThumbnailsToTabs; the tray's own OnStart then counts the restored parts. Placement events
 * drive the counter and interstitials, and a completed section moves the player to the next open
 * tab or finishes the level. A finish ends in the OnCompleteAllPart event, whether it comes from
 * play or from Act, and ShowRecord answers it. Tab numbers start at 1, while the lists behind them
 * start at 0.
 */
#include "game/building/Inventory.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TimeSpan.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/building/BuildingKeys.h"
#include "game/building/HouseGenerator.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/building/PartUI.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UIManager.h"
#include "game/localization/Translation.h"
#include "game/rewards/RewardPanel.h"
#include "game/services/AdManager.h"
#include "game/services/RemoteSettings.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr std::string_view CounterFormat = "{0}/{1}";
constexpr std::string_view RecordFormat = "{0}: {1:02}:{2:02}:{3:02}";
constexpr std::string_view WinResult = "win";
constexpr int FirstInterMax = 8;
constexpr int FullProgress = 100;

// A text's translation key with the English wording handed to the lookup as its fallback.
struct Phrase {
    std::string_view key;
    std::string_view fallback;
};
constexpr Phrase OldRecord{"old_record", "Old Record"};
constexpr Phrase NewRecord{"new_record", "New Record"};
constexpr Phrase Record{"record", "Record"};
constexpr Phrase BestRecord{"best_record", "Best Record"};

/// "Label: hh:mm:ss"; the hours are those of the span below a day.
std::string RecordLine(const std::string& label, int seconds) {
    // 3725 seconds give 01:02:05, while 90000 seconds, a day and an hour, give 01:00:00.
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
    return fmt::format(RecordFormat, label, span.hours(), span.minutes(), span.seconds());
}

std::string Label(const Phrase& phrase) { return Translation::Get(phrase.key, phrase.fallback); }

void Show(const engine::Handle<engine::Text>& text, const std::string& line) {
    if (engine::Text* shown = text.Get()) shown->text = line;
}

/// Parts standing on the building: those restored from the save and this visit's placements.
int PlacedParts() {
    // Reads each identity's unlock mark and skips identities that no longer exist; without a
    // generator the count is 0.
    const HouseGenerator* generator = HouseGenerator::Instance();
    if (generator == nullptr) return 0;
    int placed = 0;
    for (const engine::Handle<ObjectID>& identity : generator->ids)
        if (identity && identity->unlock) ++placed;
    return placed;
}

}  // namespace

void Inventory::OnCreate() { CheckInstance(); }

// OnDisable removes the same four subscriptions; a handler added here needs its counterpart there.
void Inventory::OnEnable() {
    MyEvent::OnPutObjectComplete.Add(this, &Inventory::UpdateAmount);
    MyEvent::OnPutObjectComplete.Add(this, &Inventory::PutSound);
    MyEvent::OnCompletePart.Add(this, &Inventory::AutoChangePartUi);
    MyEvent::OnCompleteAllPart.Add(this, &Inventory::ShowRecord);
}

void Inventory::OnDisable() {
    MyEvent::OnPutObjectComplete.Remove(this, &Inventory::UpdateAmount);
    MyEvent::OnPutObjectComplete.Remove(this, &Inventory::PutSound);
    MyEvent::OnCompletePart.Remove(this, &Inventory::AutoChangePartUi);
    MyEvent::OnCompleteAllPart.Remove(this, &Inventory::ShowRecord);
}

void Inventory::OnStart() {
    // Play time is measured from here; GetSeconds subtracts this moment.
    now = engine::DateTime::Now();
    if (engine::Node* templ = scroll.Get()) templ->SetActive(false);
    // UpdateAmount adds one straight away, so the count of this visit starts at 0. Setting it here
    // also discards the step made by the generator's restore event.
    currentItem = -1;
    const HouseGenerator* generator = HouseGenerator::Instance();
    totalItem = generator ? static_cast<int>(generator->ids.size()) : 0;
    // Taken once, before any placement of this visit. With 4 of 12 parts restored the counter
    // shows 4/12, and 5/12 after the first placement.
    restoredParts = PlacedParts();
    UpdateAmount();
    LevelManager* levels = LevelManager::Instance();
    // A building that was completed before is shown finished at once, without a start report.
    if (engine::Prefs::HasKey(InventoryPrefKey::Completed(Path())) && levels && levels->success) {
        NextLevel(true);
        engine::Log::Info(std::string(NotSentEventLine));
        return;
    }
    engine::Log::Info(std::string(SentStartLine));
    if (levels) levels->ReportStartEvent(totalItem);
}

void Inventory::OnLateUpdate() { MakeCopiesInView(); }

// --- Tabs and thumbnails ---

engine::Node* Inventory::ContentRow(engine::Node& scrollView) const {
    const auto* list = scrollView.GetComponent<engine::ScrollRect>();
    // The first child of the viewport takes precedence; the configured content serves when there
    // is no viewport or it is empty.
    if (list && list->viewport && list->viewport->node().childCount() > 0) return &list->viewport->node().GetChild(0);
    if (list && list->content) return &list->content->node();
    return nullptr;
}

// Opens tab number x, counted from 1, and makes it the one that Add fills until the next call. The
// view is the node shown together with this tab.
void Inventory::NewParent(int x, engine::Node& view) {
    engine::Node& scrollTemplate = *scroll;
    engine::Node& list = engine::Clone(scrollTemplate, scrollTemplate.parent());
    list.SetActive(true);
    nowScroll = &list;
    nowRect = list.GetComponent<engine::ScrollRect>();
    parents.emplace_back(&list);

    engine::Node& toggleTemplate = *toggle;
    engine::Node* bar = toggleTemplate.parent();
    engine::Node& button = engine::Clone(toggleTemplate, bar);
    auto* tab = button.GetComponent<engine::Toggle>();
    _toggles.emplace_back(tab);
    button.SetActive(true);
    if (tab != nullptr) {
        // The clone may carry the template's listeners, so they go before the tab's own is added.
        tab->onValueChanged.RemoveAllListeners();
        // Holds handles instead of pointers, so a change that arrives after the tray or the tab is
        // gone does nothing.
        tab->onValueChanged.AddListener(
            [self = engine::Handle<Inventory>(this), handle = engine::Handle(tab), x](bool) {
                if (Inventory* tray = self.Get(); tray && handle) tray->ChangeValue(*handle, x);
            });
    }
    // Added even when the button has no PartUI, so that the last entry belongs to the tab being
    // filled.
    TabThumbnails& made = tabThumbnails.emplace_back();
    if (auto* partUi = button.GetComponent<PartUI>())
        if (engine::Node* row = ContentRow(list)) {
            partUi->Init(*row, std::to_string(x));
            made.button = partUi;
            for (MoveObject* already : row->GetComponentsInChildren<MoveObject>(true))
                made.thumbnails.emplace_back(already);
        }

    // The new list was activated above; this hides it again unless it is the first.
    ToggleTransGroup(1, parents);
    // Child 0 of the bar is taken to be the template, which makes child 1 the first real tab.
    if (bar != nullptr && bar->childCount() > 1)
        if (auto* first = bar->GetChild(1).GetComponent<engine::Toggle>()) first->SetIsOn(true);
    // Joins after the first tab has been switched on, so a change raised by that switch does not
    // reach this view.
    viewParent.emplace_back(&view);
}

void Inventory::Add(engine::Node& t, float size, bool isLock) {
    engine::Node* row = nowScroll ? ContentRow(*nowScroll) : nullptr;
    // A card needs an open tab, so NewParent has to come first.
    if (row == nullptr)
        throw engine::InvalidOperation(fmt::format("Inventory::Add: no tab is open for part '{0}'", t.name));
    engine::Node& thumbnail = engine::Clone(*item, row);
    // The card's own thumbnails; the part's copy that Init puts in it holds none.
    if (!tabThumbnails.empty())
        for (MoveObject* made : thumbnail.GetComponentsInChildren<MoveObject>(true))
            tabThumbnails.back().thumbnails.emplace_back(made);
    PartUI* tab = nullptr;
    if (isLock) {
        // toggleIndex counts locked parts across the whole building. At 2 the part is tied to the
        // third tab, which must exist already; with two tabs open the exception below is thrown.
        const std::size_t tabIndex = static_cast<std::size_t>(toggleIndex);
        if (tabIndex >= _toggles.size() || !_toggles[tabIndex])
            throw engine::InvalidOperation(fmt::format(
                "Inventory::Add: locked part '{0}' is locked part {1} of the building but lies in tab {2}; it must lie "
                "in tab {1} or later",
                t.name, toggleIndex + 1, _toggles.size()));
        tab = _toggles[tabIndex]->node().GetComponent<PartUI>();
        ++toggleIndex;
    }
    // The card is initialised while still inactive and shown afterwards, so it does not appear
    // half set up.
    if (auto* move = thumbnail.GetComponent<MoveObject>()) move->Init(t, size, nowRect.Get(), isLock, tab);
    thumbnail.SetActive(true);
}

std::shared_ptr<engine::Material> Inventory::TrayMaterial(const std::shared_ptr<engine::Material>& source) {
    if (!source) return source;
    TrayLook& look = trayLooks[source.get()];
    // The cache is keyed by address, and a new material can land on the address of a destroyed
    // one. Comparing with the remembered source catches this and makes a fresh copy; otherwise
    // parts sharing a material share one tray copy.
    if (!look.tray || look.source.lock() != source) {
        look.source = source;
        look.tray = source->Instantiate();
        look.tray->SetRenderQueue(MoveObject::TrayRenderQueue);
    }
    return look.tray;
}

void Inventory::HandThumbnailsToTabs() {
    for (TabThumbnails& tab : tabThumbnails) {
        PartUI* button = tab.button.Get();
        // A button that already has its list keeps it.
        if (button != nullptr && !button->objects) button->objects = std::move(tab.thumbnails);
    }
    // From now on Add no longer records thumbnails, so this call belongs after the last card has
    // been made.
    tabThumbnails.clear();
}

void Inventory::ChangeValue(engine::Toggle& changed, int index) {
    // The tab being switched off reports a change as well; acting on it would bring back the
    // section just left.
    if (!changed.isOn()) return;
    ToggleTransGroup(index, parents);
    ToggleTransGroup(index, viewParent);
}

void Inventory::ToggleTransGroup(int index, const std::vector<engine::Handle<engine::Node>>& list) {
    // Index 2 of three entries shows the second and hides the others; an index outside the list
    // hides them all.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (engine::Node* shown = list[i].Get()) shown->SetActive(index == static_cast<int>(i) + 1);
}

void Inventory::RandomElement(const std::string& seed) {
    // A generator of its own, seeded from the text, repeats the order for the same cards. Placed
    // parts have no card, so a partly built level can come out in another order.
    engine::Random random(engine::StableHash(seed));
    for (const engine::Handle<engine::Node>& list : parents) {
        engine::Node* row = list ? ContentRow(*list) : nullptr;
        if (row == nullptr) continue;
        for (std::size_t i = 0; i < row->childCount(); ++i) {
            engine::Node& child = row->GetChild(i);
            child.SetSiblingIndex(static_cast<std::size_t>(random.Range(0, static_cast<int>(row->childCount()))));
        }
    }
}

// --- Counter, sound, interstitials ---

void Inventory::UpdateAmount() {
    // Goes from -1 to 0 on the call in OnStart, then up by one with each placement event.
    ++currentItem;
    // currentItem counts this visit only (the leave report's progress); the counter shows what
    // stands on the building, so a reopened building does not start from 0 again.
    // Counted rather than read from the generator's list, which a part placed by itself leaves.
    Show(amount, fmt::format(CounterFormat, isComplete ? totalItem : restoredParts + currentItem, totalItem));
    // Only parts placed count towards the interstitial between placements: the refreshes when
    // the saved parts are restored and when the tray starts place nothing.
    const bool placement = !MyEvent::IsInit && currentItem > 0;
    if (placement && RemoteSettings::GetBool(RemoteKey::MiddleAds)) ShowInter();
}

void Inventory::ShowInter() {
    if (max == 0) max = FirstInterMax;
    if (++countRequestShow < PlacementsPerInterstitial) return;
    // Reset before the advert is known to be ready: if it is not, the next attempt waits for
    // another full run of placements.
    countRequestShow = 0;
    engine::Log::Info(std::string(ShowInterLine));
    AdManager* ads = AdManager::Instance();
    bool canShow = false;
    if (ads == nullptr || !ads->IsInterstitialReady(canShow)) return;
    ads->ShowInterstitialAd(InterstitialType::LevelFinish);
    max = engine::Rng::Range(6, 8);
}

void Inventory::PutSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOnShot(putSound);
}

int Inventory::GetSeconds() const {
    // Whole seconds, cut off rather than rounded: 59.9 gives 59. A reopened finished level gets
    // here with about 0, which ShowRecord treats separately.
    return static_cast<int>(std::trunc((engine::DateTime::Now() - now).totalSeconds()));
}

// --- Scrolling ---

engine::ScrollRect* Inventory::GetScrollRect(int part) const {
    // part counts from 0, unlike the tab number x in NewParent. A number out of range or a list
    // that is gone gives null.
    if (part < 0 || static_cast<std::size_t>(part) >= parents.size() || !parents[static_cast<std::size_t>(part)])
        return nullptr;
    return parents[static_cast<std::size_t>(part)]->GetComponent<engine::ScrollRect>();
}

float Inventory::NormalizedPosition(engine::Node& t) {
    const engine::Node* row = t.parent();
    if (row == nullptr || row->childCount() == 0) return 0;
    const engine::RectTransform& rect = engine::RectTransform::Of(t);
    std::size_t last = row->childCount() - 1;
    // Steps back over one inactive card at the end of the row.
    if (!row->GetChild(last).activeSelf() && last > 0) --last;
    const float end = engine::RectTransform::Of(row->GetChild(last)).anchoredPosition().x;
    // The last card's position is the divisor below, so zero has to be caught first.
    if (end == 0.0f) return 0;
    // Half a card is taken off the card's position: at 300 with a width of 100, and the last card
    // at 900, the result is 250 / 900, about 0.28.
    return (rect.anchoredPosition().x - rect.rect().width() * 0.5f) / end;
}

namespace {

/// The element's rectangle in its parent's local space, the parent's rectangle being `parent`.
engine::Rect RectInParent(const engine::RectTransform& element, const engine::Rect& parent) {
    const engine::Vec2 low = parent.min + element.anchorMin() * parent.size();
    const engine::Vec2 high = parent.min + element.anchorMax() * parent.size();
    // The anchors give a span in the parent and the pivot a point in it, moved by the anchored
    // position. With both anchors at 0 in a parent starting at 0 and a position of 150, the pivot
    // lies at 150, and an own rectangle of -50 to 50 becomes 100 to 200.
    const engine::Vec2 pivot = low + element.pivot() * (high - low) + element.anchoredPosition();
    const engine::Rect own = element.RectIn(parent);
    return {own.min + pivot, own.max + pivot};
}

/// The first active child at or after `from`, or `end`.
std::size_t NextActive(const engine::Node& row, std::size_t from, std::size_t end) {
    while (from < end && !row.GetChild(from).activeSelf()) ++from;
    return from;
}

}  // namespace

void Inventory::MakeCopiesInView() {
    // Nothing in the interface changed: the same cards are in view as at the last look.
    if (lookedAt == LookedAt{engine::HierarchyChanges(), engine::RectChanges()}) return;
    engine::Node* list = nullptr;
    // Tabs show one list at a time, so the first active one is the list on screen.
    for (const engine::Handle<engine::Node>& shown : parents)
        if (shown && shown->activeInHierarchy()) {
            list = shown.Get();
            break;
        }
    engine::Node* row = list ? ContentRow(*list) : nullptr;
    const auto* view = list ? list->GetComponent<engine::ScrollRect>() : nullptr;
    if (row != nullptr && view != nullptr) {
        // The interface is laid out after this step; the row is laid out now, as it will be drawn.
        if (auto* layout = row->GetComponent<engine::HorizontalRow>(); layout && layout->NeedsRebuild())
            layout->Rebuild();
        const engine::RectTransform& viewport = view->viewRect();
        const engine::RectTransform& content = engine::RectTransform::Of(*row);
        viewport.Sync();
        content.Sync();
        // Takes points from the row's local space through the world into the viewport's, so card
        // edges and viewport edges can be compared directly.
        const engine::Mat4 toView = glm::inverse(viewport.node().worldMatrix()) * content.node().worldMatrix();
        const engine::Rect rowRect = content.rect();
        const engine::Rect seen = viewport.rect();
        // The margin widens the range on both sides, so a card gets its copy shortly before it
        // scrolls into view.
        const float left = seen.min.x - InViewMargin, right = seen.max.x + InViewMargin;
        // A card's edges across the viewport; the row lays its active cards out left to right.
        const auto edges = [&](std::size_t i) {
            const engine::Rect r = RectInParent(engine::RectTransform::Of(row->GetChild(i)), rowRect);
            const float a = (toView * engine::Vec4(r.min, 0.0f, 1.0f)).x,
                        b = (toView * engine::Vec4(r.max, 0.0f, 1.0f)).x;
            return std::pair{std::min(a, b), std::max(a, b)};
        };
        // The first active card reaching past the left edge, by halving.
        const std::size_t count = row->childCount();
        // With 8 active cards and card 5 the first in view: card 4 is too far left, so low becomes
        // 5; card 6 qualifies, so high becomes 6; card 5 qualifies and the search ends there. The
        // order of the row is what makes halving valid.
        std::size_t low = 0, high = count, first = count;
        while (low < high) {
            const std::size_t card = NextActive(*row, low + (high - low) / 2, high);
            if (card == high) {
                // No active card lies between the midpoint and high, so the search goes on in the
                // lower half.
                high = low + (high - low) / 2;
            } else if (edges(card).second < left) {
                low = card + 1;
            } else {
                first = card;
                high = low + (high - low) / 2;
            }
        }
        // When no card reached the left edge, first equals count and the loop does not run.
        for (std::size_t i = NextActive(*row, first, count); i < count; i = NextActive(*row, i + 1, count)) {
            // Cards run left to right, so none of the later ones can be in view either.
            if (edges(i).first > right) break;
            if (auto* thumbnail = row->GetChild(i).GetComponent<MoveObject>()) thumbnail->MakeCopy();
        }
    }
    // The counters are read again at the end, because the layout and the copies made above may
    // have moved them; otherwise the tray's own changes would cause another look next frame.
    lookedAt = LookedAt{engine::HierarchyChanges(), engine::RectChanges()};
}

// Scrolls the list on screen, so the card is expected to lie in it. The target position is worked
// out once at the start and does not follow later changes to the row.
void Inventory::ScrollToObject(engine::Node& t) {
    for (const engine::Handle<engine::Node>& list : parents) {
        if (!list || !list->activeInHierarchy()) continue;
        auto* view = list->GetComponent<engine::ScrollRect>();
        if (view == nullptr) return;
        engine::Handle<engine::ScrollRect> handle(view);
        engine::Tweens::Float([handle] { return handle ? handle->horizontalNormalizedPosition() : 0.0f; },
                              [handle](float value) {
                                  if (handle) handle->SetHorizontalNormalizedPosition(value);
                              },
                              NormalizedPosition(t),
                              {.duration = ScrollSeconds, .target = engine::Handle<engine::Object>(view)});
        return;
    }
}

// --- Completion ---

std::string Inventory::Path() const {
    const HouseGenerator* generator = HouseGenerator::Instance();
    return generator ? generator->path : std::string();
}

void Inventory::NextLevel(bool skip) {
    engine::ScreenTransition* cover = transition.Get();
    // Skipping, or having no cover, finishes at once; otherwise the cover's factor runs from 0 to
    // 1 first and Act follows when it is done.
    if (skip || cover == nullptr) {
        Act(skip);
        return;
    }
    engine::Handle<engine::ScreenTransition> handle(cover);
    cover->SetFactor(0);
    engine::Tweens::Float([handle] { return handle ? handle->factor() : 0.0f; },
                          [handle](float value) {
                              if (handle) handle->SetFactor(value);
                          },
                          1.0f,
                          {.duration = TransitionSeconds,
                           .target = engine::Handle<engine::Object>(this),
                           .onComplete = [self = engine::Handle<Inventory>(this)] {
                               if (Inventory* tray = self.Get()) tray->Act(false);
                           }});
}

void Inventory::Act(bool skip) {
    UIManager* interface = uiManager ? uiManager.Get() : UIManager::Instance();
    if (skip && interface != nullptr)
        if (RewardPanel* panel = interface->reward.Get()) {
            panel->SkipLevel();
            panel->canShowAd = false;
        }
    // The last tab belongs to the main section, so the finished building is what comes into view.
    if (!_toggles.empty() && _toggles.back()) _toggles.back()->SetIsOn(true);
    if (interface != nullptr) interface->DeactiveWhenComplete(true);
    // From here on UpdateAmount shows the full total, whatever was placed on this visit.
    isComplete = true;
    Show(amount, fmt::format(CounterFormat, totalItem, totalItem));  // shown finished, so counted full
    // Stored before the event, so its listeners already find the building marked as completed.
    engine::Prefs::SetInt(InventoryPrefKey::Completed(Path()), 1);
    MyEvent::OnEvent(MyEventType::OnCompleteAllPart);
}

void Inventory::AutoChangePartUi() {
    for (const engine::Handle<engine::Toggle>& tab : _toggles) {
        // The first tab still interactable, in tab order, is opened and the level goes on. Only
        // when none is left does the code below complete the building.
        if (!tab || !tab->interactable) continue;
        tab->SetIsOn(true);
        return;
    }
    UIManager* interface = uiManager ? uiManager.Get() : UIManager::Instance();
    if (interface != nullptr) interface->DeactiveWhenComplete(false);
    isComplete = true;
    engine::Log::Warning(std::string(WinLine));
    const std::string completedKey = InventoryPrefKey::Completed(Path());
    // Has to be read before the key is set, or the first completion would look like a repeat and
    // never be reported.
    const int before = engine::Prefs::GetInt(completedKey, 0);
    engine::Prefs::SetInt(completedKey, 1);
    MyEvent::OnEvent(MyEventType::OnCompleteAllPart);
    // A repeated completion still raises the event and shows its time, but sends no second finish
    // report.
    if (before != 0) return;
    engine::Log::Warning(std::string(SentFinishLine));
    if (LevelManager* levels = LevelManager::Instance())
        levels->ReportFinishEvent(totalItem, std::string(WinResult), GetSeconds(), FullProgress, hints);
}

void Inventory::ShowRecord() {
    const std::string key = InventoryPrefKey::BestTime(Path());
    const int best = engine::Prefs::GetInt(key, 0);
    const int seconds = GetSeconds();
    // Zero means that no time is stored. With a best of 120 and a run of 95 seconds, the lines
    // read 00:02:00 as old and 00:01:35 as new record; an equal time also counts as new.
    if (best == 0 || (best >= seconds && seconds > 0)) {
        Show(timeOld, best != 0 ? RecordLine(Label(OldRecord), best) : std::string());
        Show(timeRecord, RecordLine(Label(NewRecord), seconds));
        engine::Prefs::SetInt(key, seconds);
        return;
    }
    // Reached when a finished building is reopened: OnStart has only just set the start time, so
    // there is no run to show and the stored best appears alone.
    if (seconds <= 0) {
        StartRoutine(ShowBestAfterFrame(best));
        return;
    }
    Show(timeRecord, RecordLine(Label(Record), seconds));
    Show(timeOld, RecordLine(Label(BestRecord), best));
}

// Waits one frame before writing, so these lines replace whatever the rest of the current frame
// puts there; best is passed by value and survives the wait.
engine::Routine Inventory::ShowBestAfterFrame(int best) {
    co_await engine::NextFrame{};
    Show(timeRecord, RecordLine(Label(BestRecord), best));
    Show(timeOld, std::string());
}

void Inventory::TimeOut() {}

}  // namespace game
