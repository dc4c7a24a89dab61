// Every text a player reads fits its box, in every language and on a small and a tall phone: the
// game is played off-screen through the window (the start-up consent, the menu's five tabs with
// every age's header and world card, a level with its tray and settings, the offer to light the
// finished building up and the reward panel, and any advertisement on the way), and on each
// screen every text the interface draws is laid out as the renderer lays it out and measured
// against its rectangle.

#include "app/ui/TextFit.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/building/BuildingKeys.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ListWorld.h"
#include "game/levels/SharedState.h"
#include "game/levels/WorldTreeList.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MenuPlay.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/services/HouseAdPresenter.h"
#include "game/services/OutsideServices.h"
#include "tests/app/window/GlTestWorld.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace app_test {
namespace {

struct FitCase {
    std::string language;
    int width = 0;
    int height = 0;
};

std::string NameOf(const testing::TestParamInfo<FitCase>& info) {
    return info.param.language + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

/// The languages of content/localization/, in their authored order (the test checks the list).
const std::vector<std::string>& Languages() {
    static const std::vector<std::string> languages = {"English", "Russian",    "Thai",
                                                       "Spanish", "Portuguese", "Vietnamese"};
    return languages;
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> cases;
    for (const std::string& language : Languages())
        for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}}) cases.push_back({language, w, h});
    return cases;
}

std::string PathOf(const engine::Node& node) {
    std::string path = node.name;
    for (const engine::Node* n = node.parent(); n != nullptr; n = n->parent()) path = n->name + "/" + path;
    return path;
}

class TextFitScreenTest : public GlTest, public testing::WithParamInterface<FitCase> {
protected:
    // Animations are played at a coarse frame time: what is measured is where they come to rest.
    static constexpr double FrameSeconds = 1.0 / 10.0;
    static constexpr double AdSeconds = 0.5;

    void SetUp() override {
        game::ResetSharedState();
        world.frameSeconds = FrameSeconds;
        OpenWindow(GetParam().width, GetParam().height);
        if (!window) return;
        world.engine().sdk().ads =
            std::make_unique<engine::SimulatedAdNetwork>(engine::SimulatedAdOptions{.adSeconds = AdSeconds});
        world.engine().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
            game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Draw();
        const std::filesystem::path content = game::FindContentFolder();
        ASSERT_TRUE(game::Translation::LoadFrom(content / "localization"));
        ASSERT_EQ(game::Translation::Languages(), Languages()) << "every language is played";
        engine::Prefs::SetString(game::ChangeLanguagePrefKey::Language, GetParam().language);
        ASSERT_TRUE(game::Translation::SetCurrentLanguage(GetParam().language));
        const game::CatalogueScenesResult catalogue = game::RegisterGameScenes(content);
        ASSERT_THAT(catalogue.problems, testing::IsEmpty());
        worlds = catalogue.worlds;
    }
    void TearDown() override {
        game::MoveObject::ResetShared();
        game::ResetSharedState();
    }

    /// Every text drawn now fits its box; what was measured is kept for the checks at the end.
    void ExpectTextsFit(const std::string& screen) {
        Draw();
        std::vector<engine::InterfaceDrawItem> items;
        world.engine().ui().CollectDrawList(items);
        int measured = 0;
        for (const engine::InterfaceDrawItem& item : items) {
            const auto* label = dynamic_cast<const engine::TextGraphic*>(item.graphic);
            if (label == nullptr || item.culled) continue;
            const std::string plain = label->PlainText();
            if (plain.find_first_not_of(" \n") == std::string::npos) continue;
            const app::TextFit fit = app::MeasureTextInBox(window->text(), item, *label);
            ++measured;
            shown.insert(plain);
            EXPECT_TRUE(fit.Fits()) << screen << ": " << PathOf(label->node()) << " \"" << plain << "\" needs "
                                    << fit.width << " x " << fit.height << " px, ink from " << fit.inkTop << " to "
                                    << fit.inkBottom << " px, in " << fit.lines << " line(s)"
                                    << (fit.cutsWord ? ", a word cut," : "") << " in its " << fit.boxWidth << " x "
                                    << fit.boxHeight << " box";
        }
        EXPECT_GT(measured, 0) << screen << " shows texts";
    }

    /// Plays the script; an advertisement it brought up is measured and closed.
    void Play(const std::string& text) {
        RunScript(text);
        CloseAdvertisement();
    }
    void RunScript(const std::string& text) {
        engine::ScriptCommands commands = game::PlayCommands();
        commands.merge(game::MenuCommands());
        engine::ScriptedInput& script = world.Touch();
        const auto error = script.Append(text, "fit.txt", commands);
        ASSERT_FALSE(error.has_value()) << *error;
        for (int i = 0; i < 4000 && !script.finished(); ++i) Draw();
        ASSERT_TRUE(script.finished());
    }
    void Settle() {
        for (int i = 0; i < 200 && !game::LaunchSettled(); ++i) Draw();
        ASSERT_TRUE(game::LaunchSettled());
        Draw(5);
        CloseAdvertisement();
    }
    /// A full-screen advertisement that came up is measured too, then closed once it may be.
    void CloseAdvertisement() {
        const engine::Node* ad = engine::SceneManager::FindNode(game::HouseAdPanel::NodeName);
        if (ad == nullptr || !ad->activeInHierarchy()) return;
        ExpectTextsFit("advertisement");
        RunScript("wait " + std::to_string(AdSeconds + 0.2) + "\ntap Close\nwait 0.5\n");
        ASSERT_EQ(engine::SceneManager::FindNode(game::HouseAdPanel::NodeName), nullptr);
    }

    void OpenLevel(const game::World& level) {
        game::LevelManager::Instance()->OpenScene(level, true);
        Draw();
        Settle();
        ASSERT_NE(engine::SceneManager::FindAny<game::Inventory>(), nullptr);
    }

    static engine::ScrollRect& ScrollOf(const game::WorldTreeList& tree) {
        return *tree.mLoopListView->node().GetComponent<engine::ScrollRect>();
    }
    static bool LastRowShown(const game::WorldTreeList& tree) {
        const engine::ListView& list = *tree.mLoopListView.Get();
        const std::vector<engine::ShownRow> rows = list.ShownRows();
        return !rows.empty() && rows.back().index + 1 == list.rowCount();
    }
    /// A finger drags the list up by most of its view, bringing the rows below into sight.
    void DragListUp(const game::WorldTreeList& tree) {
        const engine::RectTransform& view = *ScrollOf(tree).viewport.Get();
        const engine::Vec2 low = view.LocalToScreen(view.rect().min);
        const engine::Vec2 high = view.LocalToScreen(view.rect().max);
        const engine::Vec2 from((low.x + high.x) / 2, low.y + (high.y - low.y) * 0.25f);
        // Held still before it lifts, so the list stops where the finger left it.
        const engine::Vec2 to = from + engine::Vec2(0, (high.y - low.y) * 0.6f);
        engine::ScriptedInput& script = world.Touch();
        script.Press(0, from).MoveTo(0, to, 6).MoveTo(0, to, 4).Release(0);
        for (int i = 0; i < 60 && !script.finished(); ++i) Draw();
        Draw(2);
        for (int i = 0; i < 60 && ScrollOf(tree).velocity() != engine::Vec2(0.0f); ++i) Draw();
    }

    std::vector<game::World> worlds;
    std::set<std::string> shown;
};

TEST_P(TextFitScreenTest, TheStartUpAndMenuTextsFitTheirBoxes) {
    // The start-up consent of a first launch.
    engine::SceneManager::LoadScene(std::string(game::StartupScene::Name));
    Settle();
    ExpectTextsFit("consent");

    // The menu of a later launch: every age open and the world list dragged through from the top
    // to the bottom, then the other four tabs.
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    engine::SceneManager::LoadScene(std::string(game::MenuScene::Name));
    Settle();
    auto* tree = engine::SceneManager::FindAny<game::WorldTreeList>();
    ASSERT_NE(tree, nullptr);
    tree->OnExpandAllBtnClicked();
    Draw(5);
    ExpectTextsFit("MyWorld");
    int stuck = 0;  // drags in a row that moved nothing: the list goes no further
    for (int drag = 0; drag < 12 && !LastRowShown(*tree) && stuck < 2; ++drag) {
        const float before = ScrollOf(*tree).verticalNormalizedPosition();
        DragListUp(*tree);
        ExpectTextsFit("MyWorld, dragged " + std::to_string(drag + 1) + " times");
        const float after = ScrollOf(*tree).verticalNormalizedPosition();
        stuck = std::abs(after - before) < 1e-4f ? stuck + 1 : 0;
    }
    // Every age folded up: each age's header in sight, the coming-soon one too.
    tree->OnCollapseAllBtnClicked();
    Draw(5);
    ExpectTextsFit("MyWorld, every age folded");
    for (const char* tab : {"Gift", "Journey", "House", "Shop"}) {
        Play(std::string("menu-tab ") + tab + "\nwait 0.5\n");
        ExpectTextsFit(tab);
    }
    const game::ListWorld* catalogue = tree->listWorld.Get();
    ASSERT_NE(catalogue, nullptr);
    for (const game::Age& age : catalogue->ages)
        for (const game::Level& level : age.levelTable.worlds) {
            const std::string name = game::Translation::Get(level.world.tile, level.world.nameOfWorld);
            EXPECT_TRUE(shown.contains(name)) << "the card of " << level.world.iD << " was measured";
        }
    for (const game::Age& age : catalogue->ages) {
        const std::string header = game::WorldTreeList::HeaderText(age);
        EXPECT_TRUE(shown.contains(header)) << "the header of " << age.name << " was measured";
    }
}

TEST_P(TextFitScreenTest, ALevelsTextsFitTheirBoxesToItsEnd) {
    // A level one part short of finished: its tray, its settings panel, then the last part placed,
    // the offer to light the building up and the reward panel.
    engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
    const game::World* cottage = game::FindWorld(worlds, "cottage");
    ASSERT_NE(cottage, nullptr);
    OpenLevel(*cottage);
    const std::vector<int> ids = game::ReadPlayState().ids;
    ASSERT_FALSE(ids.empty());
    game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts(cottage->iD),
                           std::vector<int32_t>(ids.begin(), ids.end() - 1));
    OpenLevel(*cottage);
    ExpectTextsFit("level");
    Play("tap Settings\nwait 0.6\n");
    ExpectTextsFit("settings");
    Play("tap CloseSettings\nwait 0.6\ndrag-part " + std::to_string(ids.back()) + "\nwait 3.3\n");
    ExpectTextsFit("light-up offer");
    Play("tap LightItUp\nwait 2.5\n");
    ExpectTextsFit("reward panel");
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitScreenTest, testing::ValuesIn(Cases()), NameOf);

}  // namespace
}  // namespace app_test
