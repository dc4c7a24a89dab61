#pragma once
// Inventory: the parts tray at the bottom of the level screen. One tab per building section, each
// with a horizontal list of part thumbnails; it counts placements, moves to the next unfinished tab,
// declares the building complete, keeps the best time and reports the level's start and finish.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/storage/DateTime.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/core/SceneSingleton.h"
#include "game/levels/IChallenge.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
struct AudioClip;
class Material;
class Node;
class ScrollRect;
class Toggle;
}  // namespace engine

namespace game {

class AutoFill;
class MoveObject;
class ObjectID;
class PartUI;
class UIManager;

class Inventory : public SceneSingleton<Inventory>, public IChallenge {
public:
    /// After the generator, whose start step creates the tabs and thumbnails this one counts.
    static constexpr int ExecutionOrder = -50;
    static constexpr int PlacementsPerInterstitial = 9;
    static constexpr float ScrollSeconds = 0.25f;
    static constexpr float TransitionSeconds = 0.5f;
    static constexpr std::string_view ShowInterLine = "<color=red>show inter</color>";
    static constexpr std::string_view NotSentEventLine = "NOT sent Event";
    static constexpr std::string_view SentStartLine = " sent Event";
    static constexpr std::string_view WinLine = "WINN";
    static constexpr std::string_view SentFinishLine = "Sent Event";

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    /// Makes the copies of the cards that came into view, before the frame is drawn.
    void OnLateUpdate() override;

    /// Opens tab x (1-based) showing `view` while selected; the generator calls it once per section.
    void NewParent(int x, engine::Node& view);
    /// The thumbnail of part t in the tab opened last; a locked one waits for the next tab to finish.
    void Add(engine::Node& t, float size, bool isLock);
    /// Gives each tab button the thumbnails made in its row, so that its first completeness check
    /// need not search the row's copies; the generator calls it once the thumbnails are made.
    void HandThumbnailsToTabs();
    /// The tray's look of a building material: the same material drawn after the scene's
    /// transparent geometry. One per material, shared by every copy in the tray that uses it (so
    /// they draw together); a copy that glows gets its own when it starts (a renderer copies a
    /// shared material before it changes it).
    std::shared_ptr<engine::Material> TrayMaterial(const std::shared_ptr<engine::Material>& source);
    void ChangeValue(engine::Toggle& changed, int index);
    /// Node i (0-based) of the list is active exactly when index == i + 1.
    static void ToggleTransGroup(int index, const std::vector<engine::Handle<engine::Node>>& list);
    /// Shuffles each tab's thumbnails with a generator seeded from `seed`, tab after tab.
    void RandomElement(const std::string& seed);
    /// OnPutObjectComplete: one more placement on the counter.
    void UpdateAmount();
    void ShowInter();
    /// OnPutObjectComplete.
    void PutSound();
    /// Whole seconds of wall-clock time since the tray started, pauses included.
    int GetSeconds() const;
    engine::ScrollRect* GetScrollRect(int part) const;
    void ScrollToObject(engine::Node& t);
    /// Completes the level without placing parts; `skip` acts at once, otherwise after a fade.
    void NextLevel(bool skip);
    /// OnCompleteAllPart: stores and shows the best time.
    void ShowRecord();
    /// OnCompletePart: moves to the next unfinished tab, or completes the building.
    void AutoChangePartUi();
    /// The challenge clock ran out.
    void TimeOut() override;
    /// Clears the hint shown in the tray: the ghost, the pulse and the auto-fill button go.
    void HidenTip();
    /// Shows where the first hintable part of the shown tab goes: the section turns to its facing,
    /// its ghost floats over the spot, its thumbnail scrolls into view and pulses, and the
    /// auto-fill button is offered.
    void GetTip();
    /// Places the shown tab's parts one after another until none qualifies or the building is done.
    void GetItem();
    /// Places one part of the shown tab.
    void PutItem();
    /// Places the shown tab's parts without turning, one every quarter second.
    void GetAllItem();
    static constexpr float AllItemSeconds = 0.25f;

    /// The normalised horizontal scroll position that brings thumbnail t into view.
    static float NormalizedPosition(engine::Node& t);
    /// How far past the edges of its list a card counts as in view, in interface units: about a
    /// card, so that the copies of the cards a scroll brings in next are made before they show.
    static constexpr float InViewMargin = 400.0f;

    // Scene configuration
    engine::Handle<engine::Text> amount;
    engine::Handle<engine::Node> item;    // thumbnail template, inactive
    engine::Handle<engine::Node> scroll;  // tab list template; its viewport's first child is the row
    engine::Handle<engine::Node> toggle;  // tab button template, the tab bar's first child, inactive
    engine::Handle<UIManager> uiManager;
    engine::Handle<engine::ScreenTransition> transition;
    std::shared_ptr<const engine::AudioClip> putSound;  // shared with the sound manager that plays it

    engine::Handle<engine::ScrollRect> nowRect;
    engine::Handle<engine::Node> nowScroll;
    int totalItem = 0;
    int currentItem = 0;
    int restoredParts = 0;  // parts standing on the building when the tray started
    std::vector<engine::Handle<engine::Node>> parents;
    std::vector<engine::Handle<engine::Node>> viewParent;
    std::vector<engine::Handle<engine::Toggle>> _toggles;
    bool isComplete = false;
    engine::DateTime now;
    int hints = 0;
    engine::Handle<engine::Text> timeRecord;
    engine::Handle<engine::Text> timeOld;
    int countRequestShow = 0;
    int toggleIndex = 0;
    int max = 0;
    // Hint state
    engine::Handle<ObjectID> currentTip;
    engine::Handle<MoveObject> currentTipUi;
    engine::Handle<AutoFill> autoFill;

private:
    /// A tab's button and the thumbnails made in its row so far.
    struct TabThumbnails {
        engine::Handle<PartUI> button;
        std::vector<engine::Handle<MoveObject>> thumbnails;
    };

    std::string Path() const;
    void Act(bool skip);
    engine::Routine ShowBestAfterFrame(int best);
    engine::Node* ContentRow(engine::Node& scrollView) const;
    /// The content row of the first tab list shown, or nullptr.
    engine::Node* ShownRow() const;
    /// The first thumbnail of the shown tab that can be placed by itself, or nullptr.
    MoveObject* FirstAutoPut() const;
    void PlaceNext(bool chain);
    engine::Routine PlaceAll();
    /// Every card of the shown tab's list that overlaps its viewport (widened by InViewMargin)
    /// gets its copy. Looked at only when the interface changed since the last look.
    void MakeCopiesInView();

    std::vector<TabThumbnails> tabThumbnails;
    /// The interface's change counts when the cards in view were last looked for.
    struct LookedAt {
        uint64_t hierarchy = 0;
        uint64_t rects = 0;
        friend bool operator==(const LookedAt&, const LookedAt&) = default;
    };
    std::optional<LookedAt> lookedAt;

    struct TrayLook {
        std::weak_ptr<engine::Material> source;  // tells a material gone from a new one at its address
        std::shared_ptr<engine::Material> tray;
    };
    std::unordered_map<const engine::Material*, TrayLook> trayLooks;
};

}  // namespace game
