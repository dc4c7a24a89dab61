/*
 * Drives the menu through scripted touches and reports the game's state as JSON. The command
 * handlers check their arguments at once and leave the tapping to callbacks given to script.Call,
 * so nodes are looked up when the callback runs. Opening a world is a loop: NextWorldMove reads
 * the live menu and picks one gesture, OpenWorldStep performs it and schedules itself again until
 * the card is tapped, no move is found or the steps run out. Only the world's iD and the step
 * number pass from one round to the next; everything else is read afresh from the scene.
 */
#include "game/scenes/MenuPlay.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/Inventory.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ListWorld.h"
#include "game/levels/MenuTabs.h"
#include "game/levels/WorldButton.h"
#include "game/levels/WorldTreeList.h"
#include "game/scenes/DownloadPlay.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

constexpr std::string_view NoButtonLine = "{0}: there is no '{1}' to tap";
constexpr std::string_view NoWorldLine = "open-world {0}: no world '{0}' in the menu";
constexpr std::string_view NotReachedLine = "open-world {0}: its card could not be brought into view";
// Bounds the open-world loop, so a card that never comes into view ends in an error instead of
// dragging forever. Steps 0 to 15 may act; step 16 gives up.
constexpr int MaxSteps = 16;
constexpr int SettleFrames = 40;
constexpr int DragFrames = 10;
constexpr int MyWorldPage = 3;         // the tab controller's pages count from 1
constexpr double SlideSeconds = 0.45;  // a little more than a page slide

// The cast is there because RectTransform::Of takes a non-const node; the element is only read.
engine::Vec2 CentreOnScreen(const engine::Node& element) {
    const engine::RectTransform& rect = engine::RectTransform::Of(const_cast<engine::Node&>(element));
    return rect.LocalToScreen(rect.rect().center());
}

void Tap(engine::ScriptedInput& script, engine::Vec2 point) {
    script.Press(0, point);
    script.Release(0);
    script.WaitFrames(2);
}

// Looks the node up by name at the moment of the call and refuses one that is missing or inactive,
// logging the command's name. The result tells the caller whether a tap was scripted, so it can
// skip the wait that would follow.
bool TapNamed(engine::ScriptedInput& script, std::string_view command, const std::string& name) {
    engine::Node* node = engine::SceneManager::FindNode(name);
    if (node == nullptr || !node->activeInHierarchy()) {
        engine::Log::Error(fmt::format(NoButtonLine, command, name));
        return false;
    }
    Tap(script, CentreOnScreen(*node));
    return true;
}

// Zero-based position of a world in the catalogue: the index of its age, then its index within
// that age's worlds.
struct WorldPlace {
    int age = 0;
    int level = 0;
};

// Linear search in catalogue order; if an iD occurs twice, the first one wins. An unknown iD gives
// nullopt, which NextWorldMove turns into a None move.
std::optional<WorldPlace> FindPlace(const ListWorld& catalogue, const std::string& iD) {
    for (std::size_t a = 0; a < catalogue.ages.size(); ++a) {
        const std::vector<Level>& levels = catalogue.ages[a].levelTable.worlds;
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i].world.iD == iD) return WorldPlace{static_cast<int>(a), static_cast<int>(i)};
    }
    return std::nullopt;
}

/// The shown list row at a flat position, or nullptr.
engine::ListRow* ShownRow(const engine::ListView& list, int index) {
    for (const engine::ShownRow& shown : list.ShownRows())
        if (shown.index == index) return shown.row;
    return nullptr;
}

// Tests two opposite corners, each pulled in by one local unit so that an element lying exactly
// along the view's edge still counts as inside. Without a viewport nothing can clip the element,
// so it passes.
bool InsideView(const engine::ScrollRect& scroll, const engine::Node& element) {
    const engine::RectTransform* view = scroll.viewport.Get();
    if (view == nullptr) return true;
    const engine::RectTransform& rect = engine::RectTransform::Of(const_cast<engine::Node&>(element));
    const engine::Rect r = rect.rect();
    const engine::Vec2 inset(1.0f);
    return view->ContainsScreenPoint(rect.LocalToScreen(r.min + inset)) &&
           view->ContainsScreenPoint(rect.LocalToScreen(r.max - inset));
}

/// The finger drag on the list that moves `toward` to the middle of the view (as far as a single
/// drag reaches).
WorldMove ListDrag(const engine::ScrollRect& scroll, engine::Vec2 toward) {
    const engine::RectTransform& view = *scroll.viewport.Get();
    const engine::Vec2 middle = view.LocalToScreen(view.rect().center());
    const float screenHeight =
        std::abs(view.LocalToScreen({0, view.rect().max.y}).y - view.LocalToScreen({0, view.rect().min.y}).y);
    // One drag covers at most 35% of the view's height, which keeps the finger inside the view
    // since it starts in the middle. With a view 1000 pixels high and a target 600 away, this drag
    // moves 350 and a later step does the remaining 250.
    const float reach = screenHeight * 0.35f;
    // The finger moves opposite to the target's offset from the middle, because the content
    // follows the finger.
    const float shift = std::clamp(middle.y - toward.y, -reach, reach);
    return {.kind = WorldMove::Kind::Drag, .from = middle, .to = middle + engine::Vec2(0, shift)};
}

// Performs one move and, unless it was the final tap on the card, schedules the next step. The
// move is worked out before the step limit is checked, so a world that cannot be found is reported
// as such even on the last step.
void OpenWorldStep(const std::string& iD, int step, engine::ScriptedInput& script) {
    const WorldMove move = NextWorldMove(iD);
    if (move.kind == WorldMove::Kind::None) {
        engine::Log::Error(fmt::format(NoWorldLine, iD));
        return;
    }
    if (step >= MaxSteps) {
        engine::Log::Error(fmt::format(NotReachedLine, iD));
        return;
    }
    // Captures the iD by value because the callback can run after this call, and the string its
    // reference names, are gone.
    auto again = [iD, step](engine::ScriptedInput& s) { OpenWorldStep(iD, step + 1, s); };
    switch (move.kind) {
        case WorldMove::Kind::None:
            return;
        // The page slide has to finish before the next step, which measures where rows are on the
        // screen.
        case WorldMove::Kind::Tab:
            Tap(script, move.from);
            script.WaitSeconds(SlideSeconds);
            script.Call(again);
            return;
        case WorldMove::Kind::OpenAge:
            Tap(script, move.from);
            script.Call(again);
            return;
        case WorldMove::Kind::Card:
            Tap(script, move.from);
            return;
        case WorldMove::Kind::Drag:
            SlideAndSettle(script, move.from, move.to, DragFrames, SettleFrames);
            script.Call(again);
            return;
    }
}

std::string MenuTabName() {
    const LevelManager* levels = LevelManager::Existing();
    return std::string(MenuTab::Name(levels ? levels->menuIndex : -1));
}

}  // namespace

// Decides the next gesture from what the menu shows now, in a fixed order: switch to the list's
// page, then bring the target row into view by dragging, then open a closed age or tap the card.
// It touches nothing itself. A None move means the world, the list or the tab button could not be
// found.
WorldMove NextWorldMove(const std::string& iD) {
    auto* tree = engine::SceneManager::FindAny<WorldTreeList>();
    ListWorld* catalogue = tree ? tree->listWorld.Get() : nullptr;
    engine::ListView* list = tree ? tree->mLoopListView.Get() : nullptr;
    auto* scroll = list ? list->node().GetComponent<engine::ScrollRect>() : nullptr;
    const std::optional<WorldPlace> place = catalogue ? FindPlace(*catalogue, iD) : std::nullopt;
    if (!place || scroll == nullptr) return {};
    // The list is on the 'MyWorld' page.
    const TabController* tabs = TabController::Existing();
    // Both conditions matter: the list's node may be active while the controller is on another
    // page. Without a controller, the node's active state alone decides.
    if (!list->node().activeInHierarchy() || (tabs != nullptr && tabs->currentTab != MyWorldPage)) {
        const engine::Node* tab = engine::SceneManager::FindNode(std::string(MenuScene::TabNodePrefix) + "MyWorld");
        if (tab == nullptr || !tab->activeInHierarchy()) return {};
        const engine::Vec2 at = CentreOnScreen(*tab);
        return {.kind = WorldMove::Kind::Tab, .from = at, .to = at};
    }
    // The age's index doubles as the tree item's index, so the tree must hold its items in the
    // same order as the catalogue's ages.
    const TreeItemCounter::Item* item = tree->mTreeItemCountMgr.Get(place->age);
    if (item == nullptr) return {};
    const engine::RectTransform& view = *scroll->viewport.Get();
    const std::vector<engine::ShownRow> shown = list->ShownRows();
    // Bring the age's header into view and open it when it is closed.
    const int target = item->expanded ? item->beginIndex + 1 + place->level / 2 : item->beginIndex;
    engine::ListRow* row = ShownRow(*list, target);
    engine::Node* element = nullptr;
    if (row != nullptr && item->expanded) {
        const auto* pair = row->node().GetComponent<WorldExpand>();
        const WorldButton* card = pair ? (place->level % 2 == 0 ? pair->button1.Get() : pair->button2.Get()) : nullptr;
        if (card != nullptr) element = &const_cast<WorldButton*>(card)->node();
    } else if (row != nullptr) {
        element = &row->node();
    }
    if (element != nullptr && InsideView(*scroll, *element)) {
        const engine::Vec2 at = CentreOnScreen(*element);
        return {.kind = item->expanded ? WorldMove::Kind::Card : WorldMove::Kind::OpenAge, .from = at, .to = at};
    }
    if (element != nullptr) return ListDrag(*scroll, CentreOnScreen(*element));
    // The target has no element to measure, so only the direction is known: down if its index lies
    // past the last shown row or nothing is shown, otherwise up.
    const bool below = shown.empty() || target > shown.back().index;
    const engine::Rect r = view.rect();
    const engine::Vec2 edge = view.LocalToScreen({r.center().x, below ? r.min.y : r.max.y});
    const engine::Vec2 middle = view.LocalToScreen(r.center());
    // The view's edge is half a height from the middle, so three times that is 1.5 heights. This
    // is well beyond the limit in ListDrag, which therefore makes its longest drag.
    return ListDrag(*scroll, middle + (edge - middle) * 3.0f);
}

// Each handler returns an empty string when the line is accepted and the expected usage when it is
// not. Failures found later, such as a missing button, can only be logged, since the handler has
// already returned.
engine::ScriptCommands MenuCommands() {
    engine::ScriptCommands commands;
    commands["accept-terms"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        if (!line.args.empty()) return "expected accept-terms";
        script.Call([](engine::ScriptedInput& s) {
            TapNamed(s, "accept-terms", std::string(StartupScene::AcceptButton));
            s.WaitFrames(3);
        });
        return {};
    };
    commands["menu-tab"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        if (line.args.size() != 1) return "expected menu-tab NAME (Gift, Journey, MyWorld, House or Shop)";
        const std::string name = line.args[0];
        if (std::find(MenuTab::Names.begin(), MenuTab::Names.end(), name) == MenuTab::Names.end())
            return "expected menu-tab NAME (Gift, Journey, MyWorld, House or Shop)";
        script.Call([name](engine::ScriptedInput& s) {
            // The wait for the page slide is added only when the tab was really tapped.
            if (TapNamed(s, "menu-tab", std::string(MenuScene::TabNodePrefix) + name)) s.WaitSeconds(SlideSeconds);
        });
        return {};
    };
    commands["open-world"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        if (line.args.size() != 1) return "expected open-world ID";
        script.Call([iD = line.args[0]](engine::ScriptedInput& s) { OpenWorldStep(iD, 0, s); });
        return {};
    };
    return commands;
}

// True once the launch has reached a point where a script can act: a started level tray, a started
// world list, or the consent window on display. The first two must have started, not merely exist.
bool LaunchSettled() {
    if (const auto* tray = engine::SceneManager::FindAny<Inventory>(); tray && tray->hasStarted()) return true;
    if (const auto* tree = engine::SceneManager::FindAny<WorldTreeList>(); tree && tree->hasStarted()) return true;
    const engine::Node* window = engine::SceneManager::FindNode(StartupScene::ConsentWindow);
    return window != nullptr && window->activeInHierarchy();
}

// In a level, recognised by an Inventory in the scene, the play state's own JSON is the base and
// the function returns early. Elsewhere the line is built here, and the tab and world list are
// added only when the first loaded scene is the menu. The ordered JSON type keeps keys in the
// order they are set.
std::string StateLine() {
    if (engine::SceneManager::FindAny<Inventory>() != nullptr) {
        nlohmann::ordered_json level = nlohmann::ordered_json::parse(ToJson(ReadPlayState()));
        AddDownloadState(level);
        return level.dump();
    }
    nlohmann::ordered_json json;
    const std::string scene =
        engine::SceneManager::sceneCount() > 0 ? engine::SceneManager::GetSceneAt(0).name : std::string();
    json["scene"] = scene;
    if (scene == MenuScene::Name) {
        json["menu_tab"] = MenuTabName();
        nlohmann::ordered_json worlds = nlohmann::ordered_json::array();
        if (const auto* catalogue = engine::SceneManager::FindAny<ListWorld>()) {
            for (const Age& age : catalogue->ages) {
                for (const Level& level : age.levelTable.worlds) {
                    const World& w = level.world;
                    const bool opened = engine::Prefs::HasKey(LevelManagerPrefKey::FirstTime(w.iD));
                    nlohmann::ordered_json entry;
                    entry["iD"] = w.iD;
                    entry["priceType"] = PriceTypeName(w.priceType);
                    // Any one of three things unlocks a world: being finished, having its
                    // first-time key stored, or being free. Only the key's presence counts, not
                    // its value, so a priced world with no key that is not done reports false.
                    entry["unlocked"] = w.isDone || opened || w.priceType == PriceType::Free;
                    entry["completed"] = w.isDone;
                    worlds.push_back(entry);
                }
            }
        }
        json["worlds"] = worlds;
    }
    // What the player holds and could tap is part of every state line, in a level or not.
    const PlayState shared = ReadPlayState();
    json["wallet"] = {{"coin", shared.wallet.coin},
                      {"diamond", shared.wallet.diamond},
                      {"tip", shared.wallet.tip},
                      {"time", shared.wallet.time}};
    json["panels"] = shared.panels;
    json["buttons"] = shared.buttons;
    json["language"] = shared.language;
    json["ads_removed"] = shared.adsRemoved;
    AddDownloadState(json);
    return json.dump();
}

}  // namespace game
