/*
 * Plays a level from script lines and reads back what a player would see of it, without a screen.
 * The commands check their arguments when the line is read and queue calls that look at the scene
 * when they run. Dragging a part is a loop: NextDragMove picks one gesture from the scene as it
 * stands, and DragStep queues that gesture and then itself, until the part is dragged or cannot be
 * found. ReadPlayState gathers the tray, the building, the wallet, the open panels and the
 * buttons, and ToJson turns them into one line of text.
 */
#include "game/scenes/HeadlessPlay.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tappable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/building/SaveNotice.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/SaveSystem.h"
#include "game/economy/Storage.h"
#include "game/levels/DownloadPanel.h"
#include "game/levels/UIManager.h"
#include "game/localization/LocalizationKeys.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/LuckyBox.h"
#include "game/rewards/NotiPanel.h"
#include "game/rewards/Rate.h"
#include "game/rewards/RewardPanel.h"
#include "game/rewards/UpdatePanel.h"
#include "game/services/ServiceKeys.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

constexpr std::string_view NoThumbnailLine = "drag-part {0}: part {0} has no thumbnail in the tray";
constexpr std::string_view NoTabLine = "tab {0}: the tray has {1} tabs";
constexpr std::string_view NoElementLine = "tap {0}: nothing shown and enabled is called that; tappable: {1}";
constexpr std::string_view NoNoticeLine = "notice: the level has no notice to show it";
constexpr std::string_view ClockUsage =
    "expected clock +DURATION (a whole number and s, m, h or d: +90s, +45m, +25h, +3d)";
constexpr std::string_view NoFixedClockLine = "clock: the run's wall clock cannot be moved";
constexpr std::string_view RewardUsage = "expected reward coin|diamond|tip|time N";
constexpr int LiftFrames = 3;
constexpr int DragFrames = 12;
// The finger first goes straight up, across the direction in which the tray slides, and only then
// heads for the spot.
constexpr float LiftPixels = 80.0f;
// With the limits on turns and scrolls a part that never comes to the right facing or into view is
// still dragged in the end, instead of being retried forever.
constexpr int MaxTurns = 4;
constexpr int MaxScrolls = 6;
constexpr int ScrollFrames = 8;
// Time for the list to come to rest, since the next step measures where the thumbnail is.
constexpr int SettleFrames = 40;
constexpr float SwipePixels = 200.0f;
constexpr int SwipeFrames = 5;
constexpr double LandingSeconds = 0.35;  // a little more than the part's flight

// Text of nothing but blanks gives an empty string, which the tap command then refuses.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

Inventory* FindTray() { return engine::SceneManager::FindAny<Inventory>(); }
// The generator hides its own node while another section is shown, so it is reached through its instance.
HouseGenerator* FindGenerator() { return HouseGenerator::Existing(); }

// Looks through the lists of all tabs, not just the selected one. A thumbnail whose part was
// already put does not count, so dragging the same part again ends in the "no thumbnail" error.
MoveObject* FindThumbnail(int partId) {
    Inventory* tray = FindTray();
    if (tray == nullptr) return nullptr;
    for (const engine::Handle<engine::Node>& list : tray->parents) {
        if (!list) continue;
        for (MoveObject* thumbnail : list->GetComponentsInChildren<MoveObject>(true))
            if (thumbnail->objectId && thumbnail->objectId->iD == partId && !thumbnail->wasPut) return thumbnail;
    }
    return nullptr;
}

/// The 1-based tab whose list holds the thumbnail.
int TabOf(const MoveObject& thumbnail) {
    const Inventory* tray = FindTray();
    // Climbs from the thumbnail to the root for each list, so it does not matter how deep in the
    // list the thumbnail sits.
    for (std::size_t i = 0; tray && i < tray->parents.size(); ++i)
        for (const engine::Node* n = &thumbnail.node(); n != nullptr; n = n->parent())
            if (n == tray->parents[i].Get()) return static_cast<int>(i) + 1;
    // In none of the lists; NextDragMove then skips the tab tap.
    return 0;
}

ObjectID* FindSpot(int partId) {
    HouseGenerator* generator = FindGenerator();
    if (generator == nullptr) return nullptr;
    for (const engine::Handle<ObjectID>& identity : generator->ids)
        if (identity && identity->iD == partId) return identity.Get();
    return nullptr;
}

// Takes the middle of the rectangle rather than the node's position, so a tap lands inside the
// element wherever its pivot is.
engine::Vec2 CentreOnScreen(engine::Node& element) {
    const engine::RectTransform& rect = engine::RectTransform::Of(element);
    return rect.LocalToScreen(rect.rect().center());
}

// Counts from 1 like TabOf, so the two can be compared; 0 means no tray or no tab switched on.
int SelectedTab() {
    const Inventory* tray = FindTray();
    if (tray == nullptr) return 0;
    for (std::size_t i = 0; i < tray->_toggles.size(); ++i)
        if (tray->_toggles[i] && tray->_toggles[i]->isOn()) return static_cast<int>(i) + 1;
    return 0;
}

/// Yaw in degrees of a right axis (cos y, 0, -sin y).
float YawOfRight(const engine::Vec3& right) { return glm::degrees(std::atan2(-right.z, right.x)); }

/// Quarter turns (positive: finger to the left) that bring the spot to the copy's facing.
int TurnsNeeded(const MoveObject& thumbnail, const ObjectID& spot) {
    const CardIdentity* identity = thumbnail.objectId ? &*thumbnail.objectId : nullptr;
    const engine::Node* copy = thumbnail.target.Get();
    // A part that fits in all directions needs no turn, and without an identity or a copy there is
    // no facing to compare.
    if (identity == nullptr || copy == nullptr || identity->allDirection) return 0;
    float delta = YawOfRight(copy->right()) - YawOfRight(spot.node().right());
    // Brings the difference to the shorter way round; 540 is added because fmod keeps the sign of
    // a negative operand. With the copy at -170 and the spot at 100 degrees, -270 becomes 270,
    // then 90: one quarter turn instead of three the other way.
    delta = std::fmod(delta + 540.0f, 360.0f) - 180.0f;  // (-180, 180]
    // Rounding to the nearest quarter absorbs small float errors: 89.7 degrees is still one turn.
    const int turns = static_cast<int>(std::lround(delta / 90.0f));
    // Such a part may also stand the other way round, so a half turn, counted as 2 or -2, is not
    // needed.
    if (identity->oppositeDirection && std::abs(turns) == 2) return 0;
    return turns;
}

// Without a controller nothing can be turning, so that counts as settled and the wait after a
// swipe can end.
bool TurnSettled() {
    const HouseController* control = HouseController::Instance();
    return control == nullptr || (control->finishRotate && control->isDone);
}

// The callers wait two frames after it, so that the tap has taken effect before the scene is
// looked at again.
void AddTap(engine::ScriptedInput& script, engine::Vec2 point) {
    script.Press(0, point);
    script.Release(0);
}

// A thumbnail outside a scrolling list counts as in view. NextDragMove relies on this: once the
// answer is false, the thumbnail does have a scroll list.
bool InsideViewport(const MoveObject& thumbnail, engine::Vec2 point) {
    const engine::ScrollRect* list = thumbnail.scroll.Get();
    return list == nullptr || list->viewRect().ContainsScreenPoint(point);
}

// Does one gesture a run and then queues itself with the counts so far, because each gesture
// changes what the next look at the scene finds. A tab tap raises neither count, a swipe raises
// the turns and a slide the scrolls.
void DragStep(int partId, int turnsDone, int scrollsDone, engine::ScriptedInput& script) {
    const DragMove move = NextDragMove(partId, turnsDone, scrollsDone);
    // Captures by value, since the queued call runs after this function has returned.
    auto again = [partId](int turns, int scrolls) {
        return [partId, turns, scrolls](engine::ScriptedInput& s) { DragStep(partId, turns, scrolls, s); };
    };
    switch (move.kind) {
        case DragMove::Kind::None:
            engine::Log::Error(fmt::format(NoThumbnailLine, partId));
            return;
        case DragMove::Kind::Tab:
            AddTap(script, move.from);
            script.WaitFrames(2);
            script.Call(again(turnsDone, scrollsDone));
            return;
        case DragMove::Kind::Swipe:
            script.Swipe(0, move.from, move.to, SwipeFrames);
            // Looking again in the middle of a turn would compare a half-turned facing and count
            // the turns wrongly.
            script.WaitUntil(TurnSettled);
            script.Call(again(turnsDone + 1, scrollsDone));
            return;
        case DragMove::Kind::Scroll:
            SlideAndSettle(script, move.from, move.to, ScrollFrames, SettleFrames);
            script.Call(again(turnsDone, scrollsDone + 1));
            return;
        // The last move: nothing is queued to look again. The closing wait holds back the script's
        // next line until the part has had time to land.
        case DragMove::Kind::Drag:
            script.Press(0, move.from);
            script.MoveTo(0, move.from + engine::Vec2(0, LiftPixels), LiftFrames);
            script.MoveTo(0, move.to, DragFrames);
            script.Release(0);
            script.WaitSeconds(LandingSeconds);
            return;
    }
}

std::vector<std::string> TappableNames() {
    std::vector<std::string> names;
    for (const engine::TappableElement& element : engine::FindTappable(engine::EventSystem::current()))
        names.push_back(element.node->name);
    return names;
}

// Looks for the name when the step runs, so it can be a button on a panel that an earlier script
// line opened. The error lists the names that would have worked.
void TapStep(const std::string& name, engine::ScriptedInput& script) {
    const engine::TappableElement element = engine::FindTappable(engine::EventSystem::current(), name);
    if (!element.node) {
        engine::Log::Error(fmt::format(NoElementLine, name, fmt::join(TappableNames(), ", ")));
        return;
    }
    AddTap(script, element.centre);
    script.WaitFrames(2);
}

/// Every component of type T on a node active in the hierarchy, across the loaded scenes.
template <class T>
std::vector<T*> FindAllActive() {
    // The cast also matches types derived from T, and the visitor's false keeps the walk going to
    // the end.
    std::vector<T*> found;
    engine::SceneManager::system().VisitActiveComponents([&found](engine::Component& component) {
        if (auto* match = dynamic_cast<T*>(&component)) found.push_back(match);
        return false;
    });
    return found;
}

/// The front-most drawn position of anything inside the node; -1 when nothing of it is drawn.
int DrawDepth(const engine::Node& panel, const std::vector<engine::InterfaceDrawItem>& drawn) {
    // Goes from the end of the draw list, where the front-most items are, so the first hit is the
    // answer. A panel with graphics at 3 and 7 gives 7.
    for (std::size_t i = drawn.size(); i-- > 0;)
        for (const engine::Node* n = &drawn[i].graphic->node(); n != nullptr; n = n->parent())
            if (n == &panel) return static_cast<int>(i);
    return -1;
}

// Panels a component does not have, and panels hidden by a parent, are left out.
void AddIfOpen(std::vector<const engine::Node*>& open, const engine::Node* panel) {
    if (panel != nullptr && panel->activeInHierarchy()) open.push_back(panel);
}

// What is missing from the save counts as zero coins and diamonds, but tips and time have starting
// values of their own.
WalletState ReadWallet() {
    // Every change is stored at once, so the save store is what the player owns.
    return {.coin = SaveSystem::LoadInt(Storage::PathCoin, 0),
            .diamond = SaveSystem::LoadInt(Storage::PathDiamond, 0),
            .tip = SaveSystem::LoadInt(Storage::PathTip, StorageSaveKey::TipWhenMissing),
            .time = SaveSystem::LoadInt(Storage::PathTimer, StorageSaveKey::StorageTimerWhenMissing)};
}

engine::ScriptCommand RewardCommand() {
    return [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        const std::optional<int> amount = line.Integer(1);
        if (line.args.size() != 2 || !amount) return std::string(RewardUsage);
        const std::string kind = line.args[0];
        // The kind is settled here, while the script is being read, so the queued call needs no
        // case for an unknown one.
        if (kind != "coin" && kind != "diamond" && kind != "tip" && kind != "time") return std::string(RewardUsage);
        script.Call([kind, n = *amount](engine::ScriptedInput&) {
            Storage& wallet = Storage::Ensure();
            if (kind == "coin") wallet.AddFlyingCoin(n, nullptr);
            if (kind == "diamond") wallet.AddFlyingDiamond(n, nullptr);
            if (kind == "tip") wallet.AddTip(n);
            if (kind == "time") wallet.AddTimer(n);
        });
        return {};
    };
}

}  // namespace

// Names the open panels, front-most first. Components on active nodes are asked for the panels
// they own, as a panel may be hidden while its component is active; the draw list then gives the
// order.
std::vector<std::string> OpenPanels() {
    std::vector<const engine::Node*> open;
    for (const AniNoti* notice : FindAllActive<AniNoti>()) {
        AddIfOpen(open, notice->target.Get());
        AddIfOpen(open, notice->loadingPanel.Get());
    }
    // This notice is asked whether it is shown, as its node being active is not taken as proof.
    for (const SaveNotice* notice : FindAllActive<SaveNotice>())
        if (notice->IsShown()) open.push_back(&notice->node());
    for (const Rate* request : FindAllActive<Rate>()) AddIfOpen(open, request->ratePanel.Get());
    for (const UpdatePanel* gate : FindAllActive<UpdatePanel>()) AddIfOpen(open, gate->panel.Get());
    for (const NotiPanel* bought : FindAllActive<NotiPanel>()) AddIfOpen(open, bought->panel.Get());
    for (const RewardPanel* reward : FindAllActive<RewardPanel>()) {
        AddIfOpen(open, &reward->node());
        AddIfOpen(open, reward->capturePanel.Get());
    }
    for (const LuckyBox* lucky : FindAllActive<LuckyBox>()) {
        AddIfOpen(open, lucky->dialog.Get());
        AddIfOpen(open, lucky->dialogRewarded.Get());
    }
    for (const DownloadPanel* download : FindAllActive<DownloadPanel>()) AddIfOpen(open, &download->node());
    for (const UIManager* ui : FindAllActive<UIManager>()) {
        AddIfOpen(open, ui->failChallengePanel.Get());
        AddIfOpen(open, ui->completeChallengePanel.Get());
    }
    // Collected once and used for all the panels, so their depths are positions in the same list.
    std::vector<engine::InterfaceDrawItem> drawn;
    engine::EventSystem::current().CollectDrawList(drawn);
    std::vector<std::pair<int, const engine::Node*>> ordered;
    for (const engine::Node* panel : open) ordered.emplace_back(DrawDepth(*panel, drawn), panel);
    // Depths 4, -1 and 9 come out as 9, 4, -1. The sort is stable so that panels of equal depth,
    // such as several of which nothing is drawn, keep the order they were gathered in.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (const auto& [depth, panel] : ordered) names.push_back(panel->name);
    return names;
}

// Decides the next gesture from the scene as it stands and performs nothing itself. The order
// matters: the tab must be open before the thumbnail's place on screen means anything, and turning
// comes before scrolling and dragging so that the spot is aimed at in its final place.
DragMove NextDragMove(int partId, int turnsDone, int scrollsDone) {
    MoveObject* thumbnail = FindThumbnail(partId);
    ObjectID* spot = FindSpot(partId);
    if (thumbnail == nullptr || spot == nullptr) return {};
    const int tab = TabOf(*thumbnail);
    // Tab numbers start at 1 and the toggles at 0, hence the step down by one below.
    if (tab != 0 && tab != SelectedTab()) {
        const Inventory* tray = FindTray();
        const engine::Vec2 at = CentreOnScreen(tray->_toggles[static_cast<std::size_t>(tab - 1)]->node());
        return {.kind = DragMove::Kind::Tab, .from = at, .to = at};
    }
    const int turns = TurnsNeeded(*thumbnail, *spot);
    if (turns != 0 && turnsDone < MaxTurns) {
        // Across the middle of the screen: a finger to the left turns the building +90 degrees.
        const engine::Vec2 centre(static_cast<float>(engine::Screen::width()) * 0.5f,
                                  static_cast<float>(engine::Screen::height()) * 0.5f);
        // On a screen of 800 by 600, one positive turn swipes from (400, 300) to (200, 300).
        return {.kind = DragMove::Kind::Swipe,
                .from = centre,
                .to = centre + engine::Vec2(turns > 0 ? -SwipePixels : SwipePixels, 0.0f)};
    }
    const engine::Vec2 from = CentreOnScreen(thumbnail->node());
    if (!InsideViewport(*thumbnail, from) && scrollsDone < MaxScrolls) {
        // The tray slides sideways under a finger from its middle until the thumbnail is in view.
        const engine::RectTransform& view = thumbnail->scroll.Get()->viewRect();
        const engine::Vec2 middle = view.LocalToScreen(view.rect().center());
        // About a third of the view's width, in screen pixels: the last factor measures how many
        // pixels one unit of the view covers. A view 400 units wide at 2 pixels a unit gives 280.
        const float reach = view.rect().width() * 0.35f * (view.LocalToScreen({1, 0}).x - view.LocalToScreen({0, 0}).x);
        // The finger moves opposite to where the thumbnail lies, as the list follows it. With the
        // middle at 400, the thumbnail at 900 and a reach of 280, the shift is -280, and the next
        // look slides the rest.
        const float shift = std::clamp(middle.x - from.x, -reach, reach);
        return {.kind = DragMove::Kind::Scroll, .from = middle, .to = middle + engine::Vec2(shift, 0)};
    }
    // Without a camera there is no spot to aim at, and the part is let go where it was picked up.
    return {.kind = DragMove::Kind::Drag, .from = from, .to = SpotPoint(partId).value_or(from)};
}

// Slides in two parts: a quarter of the way in 2 frames, then the rest in the given number. From
// 400 to 120 the finger is at 330 after the first part. The wait at the end lets the list stop
// before anything is measured or tapped.
void SlideAndSettle(engine::ScriptedInput& script, engine::Vec2 from, engine::Vec2 to, int frames, int settleFrames) {
    script.Press(0, from);
    script.MoveTo(0, from + (to - from) * 0.25f, 2);
    script.MoveTo(0, to, frames);
    script.Release(0);
    script.WaitFrames(settleFrames);
}

// Gives nothing once the part is put. The point may lie outside the tray's view or belong to a tab
// that is not open; NextDragMove is what checks for that.
std::optional<engine::Vec2> ThumbnailPoint(int partId) {
    MoveObject* thumbnail = FindThumbnail(partId);
    if (thumbnail == nullptr) return std::nullopt;
    return CentreOnScreen(thumbnail->node());
}

// Where the finger has to let go for the part to land on its spot, in screen pixels; nothing
// without the spot or a main camera.
std::optional<engine::Vec2> SpotPoint(int partId) {
    const ObjectID* spot = FindSpot(partId);
    const engine::Camera* camera = engine::Camera::main();
    if (spot == nullptr || camera == nullptr) return std::nullopt;
    const engine::Node& node = spot->node();
    const auto* box = node.GetComponent<engine::BoxCollider>();
    // The collider's centre is in the node's own space and has to be brought into the world. A
    // spot without a collider is aimed at by its position.
    const engine::Vec3 centre = box ? node.TransformPoint(box->center()) : node.position();
    // The dragged copy rides above the finger; the finger goes that much below the spot.
    const MoveObject* thumbnail = FindThumbnail(partId);
    // The lift grows with the scale the copy is dragged at; a part no longer in the tray is taken
    // at scale 1.
    const float lift = (thumbnail ? thumbnail->sizeOverScale : 1.0f) * MoveObject::LiftAboveFinger;
    // Goes down along the camera's own up axis, so the offset is downwards in the picture however
    // the camera is tilted.
    const engine::Vec3 screen = camera->WorldToScreenPoint(centre - lift * camera->node().up());
    return engine::Vec2(screen.x, screen.y);
}

// What the scene does not have keeps its default in the state, so this also works in scenes
// without a tray or a building.
PlayState ReadPlayState() {
    PlayState state;
    if (const HouseGenerator* generator = FindGenerator()) {
        for (const engine::Handle<ObjectID>& identity : generator->ids)
            if (identity) state.ids.push_back(identity->iD);
        // The placed parts come from what the generator has saved, not from which thumbnails are
        // gone.
        const std::vector<int32_t> saved = generator->SavedParts();
        state.placed.assign(saved.begin(), saved.end());
    }
    if (const Inventory* tray = FindTray()) {
        if (tray->amount) state.counter = tray->amount->text;
        state.complete = tray->isComplete;
    }
    state.tab = SelectedTab();
    if (const HouseController* control = HouseController::Instance())
        state.facing = static_cast<int>(control->currentDirection);
    state.wallet = ReadWallet();
    state.panels = OpenPanels();
    state.buttons = TappableNames();
    state.language = engine::Prefs::GetString(ChangeLanguagePrefKey::Language);
    state.adsRemoved = engine::Prefs::GetInt(AdManagerPrefKey::RemoveAds, 0) == 1;
    state.scene = engine::SceneManager::GetActiveScene().name;
    return state;
}

// The ordered JSON type keeps the keys in the order they are set here, and a dump without
// indentation stays on one line, so the lines of two runs can be compared as text.
std::string ToJson(const PlayState& state) {
    nlohmann::ordered_json json;
    json["ids"] = state.ids;
    json["placed"] = state.placed;
    json["counter"] = state.counter;
    json["tab"] = state.tab;
    json["facing"] = state.facing;
    json["complete"] = state.complete;
    json["wallet"] = {{"coin", state.wallet.coin},
                      {"diamond", state.wallet.diamond},
                      {"tip", state.wallet.tip},
                      {"time", state.wallet.time}};
    json["panels"] = state.panels;
    json["buttons"] = state.buttons;
    json["language"] = state.language;
    json["ads_removed"] = state.adsRemoved;
    json["scene"] = state.scene;
    return json.dump();
}

// Seconds to move the clock by, or nothing when the text is malformed. "+45m" has the digits "45"
// and the unit m, giving 2700; "+25h" gives 90000.
std::optional<double> ClockStep(std::string_view text) {
    // A sign, at least one digit and a unit make three characters, so the digits below are never
    // empty.
    if (text.size() < 3 || text.front() != '+') return std::nullopt;
    const char unit = text.back();
    const std::string_view digits = text.substr(1, text.size() - 2);
    // Both checks keep the conversion below from throwing: it gets plain digits, at most nine of
    // them.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const double count = std::stod(std::string(digits));
    switch (unit) {
        case 's':
            return count;
        case 'm':
            return count * 60;
        case 'h':
            return count * 3600;
        case 'd':
            return count * 86400;
        default:
            return std::nullopt;
    }
}

// A handler returns the error text for a bad line and an empty string for an accepted one. What
// depends on the scene is checked in the queued call and logged, since the scene at that moment is
// not known while the script is read.
engine::ScriptCommands PlayCommands() {
    engine::ScriptCommands commands;
    commands["drag-part"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        const std::optional<int> id = line.Integer(0);
        if (!id || line.args.size() != 1) return "expected drag-part ID";
        script.Call([partId = *id](engine::ScriptedInput& s) { DragStep(partId, 0, 0, s); });
        return {};
    };
    commands["tab"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        const std::optional<int> number = line.Integer(0);
        if (!number || *number < 1 || line.args.size() != 1) return "expected tab N (1 or more)";
        script.Call([n = *number](engine::ScriptedInput& s) {
            const Inventory* tray = FindTray();
            const std::size_t count = tray ? tray->_toggles.size() : 0;
            // Without a tray the count is 0 and n is at least 1, so the first test already stops
            // here and the tray is not touched.
            if (static_cast<std::size_t>(n) > count || !tray->_toggles[static_cast<std::size_t>(n - 1)]) {
                engine::Log::Error(fmt::format(NoTabLine, n, count));
                return;
            }
            AddTap(s, CentreOnScreen(tray->_toggles[static_cast<std::size_t>(n - 1)]->node()));
            s.WaitFrames(2);
        });
        return {};
    };
    commands["tap"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        // Takes the rest of the line instead of the arguments, so names with spaces work.
        const std::string name = Trimmed(line.rest);
        if (name.empty()) return "expected tap NAME (a button's node name or its text)";
        script.Call([name](engine::ScriptedInput& s) { TapStep(name, s); });
        return {};
    };
    commands["notice"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        script.Call([message = Trimmed(line.rest)](engine::ScriptedInput&) {
            AniNoti* notice = AniNoti::Instance();
            if (notice == nullptr) {
                engine::Log::Error(std::string(NoNoticeLine));
                return;
            }
            notice->Push(message);
        });
        return {};
    };
    commands["reward"] = RewardCommand();
    commands["clock"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        const std::optional<double> seconds = line.args.size() == 1 ? ClockStep(line.args[0]) : std::nullopt;
        if (!seconds) return std::string(ClockUsage);
        script.Call([by = *seconds](engine::ScriptedInput&) {
            // The clock can be moved only in runs that were given a fixed one; with another clock
            // the line is logged as an error and the script goes on.
            auto* clock = dynamic_cast<engine::FixedClock*>(&engine::Engine::Current().clock());
            if (clock == nullptr) {
                engine::Log::Error(std::string(NoFixedClockLine));
                return;
            }
            clock->AdvanceSeconds(by);
        });
        return {};
    };
    return commands;
}

}  // namespace game
