/*
 * Runs the language picker as a player would, with simulated touches on a real canvas. The fixture
 * writes five languages to disk and loads them into the static Translation; the tests then build
 * phrase texts and a picker, tap a list entry, and read back the current language, the stored
 * preference, the picker's caption and the wording and font of the texts. Components are wired
 * while their node is inactive, so activation is the moment they first see their settings.
 * Translation and Prefs are reached statically, not through the fixture, so a test that loops over
 * stored languages puts them back itself.
 */
#include "game/localization/ChangeLanguage.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/FontDetect.h"
#include "game/localization/LoadLanguage.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/Translation.h"
#include "tests/game/localization/LocalizationFolder.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

using engine::Vec2;
using game::Translation;

// Shared by the entry template and its label. Five entries take 500 units, so before any spacing
// they fit the 720-unit list.
constexpr float EntryWidth = 100;

/// A one-pixel-per-unit canvas holding a few phrase-bound texts and the language picker, built
/// the way a scene file would wire them.
class ChangeLanguageTest : public testing::Test {
protected:
    // The tables are loaded before any node exists, so a component that looks up a phrase on
    // activation finds it. No start language is passed, so English, the first in the list, is
    // current.
    ChangeLanguageTest() {
        (void)Translation::LoadFrom(WriteLocalization(world.dataDir() / "localization", FiveLanguages()));
        canvas = &engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // Anchors and pivot all sit at zero, so corner is a plain offset from the parent's zero corner
    // and size is the real size, whatever the parent measures.
    engine::RectTransform& Box(engine::Node& parent, std::string name, Vec2 corner, Vec2 size) {
        engine::Node& node = parent.CreateChild(std::move(name));
        engine::RectTransform& rect = engine::RectTransform::Of(node);
        rect.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect.SetPivot(Vec2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
        return rect;
    }

    /// A text bound to key with the fonts of the language; a RichText when rich.
    engine::TextGraphic& PhraseText(std::string name, std::string key, bool rich, bool active = true) {
        // Every phrase text shares this rectangle, from y 600 to 660. The panel ends at 300 and
        // the current-language caption at 460, so a tap on the list does not land on a text.
        engine::Node& node = Box(*canvas, std::move(name), Vec2(0, 600), Vec2(400, 60)).node();
        // Kept inactive until key, target and fonts are set; otherwise LocalizedText could start
        // with nothing to look up or write to.
        node.SetActive(false);
        engine::TextGraphic* shown = nullptr;
        game::FontDetect& fonts = node.AddComponent<game::FontDetect>();
        // Just one of the two FontDetect fields is filled, and that decides the family expected
        // later: in Thai a RichText gets "thai-rich" and a plain Text "thai-text".
        if (rich) {
            fonts.tmp = &node.AddComponent<engine::RichText>();
            shown = fonts.tmp.Get();
        } else {
            fonts.text = &node.AddComponent<engine::Text>();
            shown = fonts.text.Get();
        }
        // A marker that matches no phrase or family, so a test can tell a text that was never
        // refreshed from one that was.
        shown->text = "authored";
        shown->font = "authored";
        game::LocalizedText& phrase = node.AddComponent<game::LocalizedText>();
        phrase.key = std::move(key);
        phrase.target = shown;
        node.SetActive(active);
        return *shown;
    }

    // Builds the panel, the list, the entry template and the caption, then the picker that ties
    // them together. Call it at most once per test, because Entries() finds the panel and list by
    // name.
    game::ChangeLanguage& Picker() {
        engine::Node& panel = Box(*canvas, "Panel", Vec2(0, 0), Vec2(720, 300)).node();
        engine::Node& list = Box(panel, "List", Vec2(0, 0), Vec2(720, 100)).node();
        auto& row = list.AddComponent<engine::HorizontalRow>();
        row.childAlignment = engine::RowAlignment::MiddleLeft;
        row.fitWidth = false;
        // The template belongs to the panel and not to the list, so Entries() returns the picker's
        // own entries and never the template.
        engine::Node& entry = Box(panel, "Entry", Vec2(0, 0), Vec2(EntryWidth, 100)).node();
        entry.SetActive(false);
        entry.AddComponent<engine::Image>();
        entry.AddComponent<engine::Button>();
        Box(entry, "Label", Vec2(0, 0), Vec2(EntryWidth, 100)).node().AddComponent<engine::Text>();
        engine::Node& current = Box(*canvas, "Current", Vec2(0, 400), Vec2(300, 60)).node();
        auto& currentText = current.AddComponent<engine::Text>();

        engine::Node& node = canvas->CreateChild("ChangeLanguage");
        node.SetActive(false);
        auto& picker = node.AddComponent<game::ChangeLanguage>();
        // The order here is the order of the entries, and the tests index by it: 0 is English, 1
        // Russian, 2 Thai, 3 Spanish, 4 Vietnamese. The first string is the language name, the
        // second what the player reads.
        picker.data = {{"English", "English"},
                       {"Russian", "Русский"},
                       {"Thai", "ไทย"},
                       {"Spanish", "Español"},
                       {"Vietnamese", "Tiếng Việt"}};
        picker.text = &currentText;
        picker.temp = &entry;
        picker.parent = &list;
        picker.panel = &panel;
        node.SetActive(true);
        world.Step();  // lays the entries out
        return picker;
    }

    /// The picker's entries as the player sees them, in order.
    std::vector<engine::Node*> Entries() {
        // Collected afresh on each call, so call it again after the list may have changed. The
        // pointers are borrowed from the scene.
        std::vector<engine::Node*> entries;
        const engine::Node* list = canvas->FindChild("Panel")->FindChild("List");
        for (std::size_t i = 0; i < list->childCount(); ++i) entries.push_back(&list->GetChild(i));
        return entries;
    }

    // Press and release each get a step of their own, so the engine sees a touch that begins in
    // one frame and ends in a later one.
    void Tap(engine::Node& target) {
        const auto corners = engine::RectTransform::Of(target).GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (0, 0) and (100,
        // 100) give (50, 50). World units serve as touch coordinates because the canvas maps one
        // pixel to one unit.
        const Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        world.engine().input().PressTouch(0, centre);
        world.Step();
        world.engine().input().ReleaseTouch(0, centre);
        world.Step();
    }

    testing_support::GameWorld world;
    engine::Node* canvas = nullptr;
};

TEST_F(ChangeLanguageTest, WithNothingStoredTheStartLanguageStaysAndNothingIsWritten) {
    engine::TextGraphic& title = PhraseText("Title", "record", false);
    game::ChangeLanguage& picker = Picker();

    EXPECT_EQ(Translation::CurrentLanguage(), "English");
    // Showing the current language must not store it; the preference appears only after a choice.
    EXPECT_FALSE(engine::Prefs::HasKey(game::ChangeLanguagePrefKey::Language));
    EXPECT_EQ(picker.text->text, "English");
    EXPECT_EQ(title.text, "Record");
    EXPECT_EQ(title.font, "english-text");
    std::vector<std::string> labels;
    for (engine::Node* entry : Entries()) {
        // The template is inactive, so this shows that the entries made from it are switched on.
        EXPECT_TRUE(entry->activeSelf());
        labels.push_back(entry->GetComponentInChildren<engine::Text>(false)->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"English", "Русский", "ไทย", "Español", "Tiếng Việt"}));
}

TEST_F(ChangeLanguageTest, ChoosingThaiRedrawsEveryEnabledTextWithItsFontsAtOnce) {
    engine::TextGraphic& title = PhraseText("Title", "record", false);
    engine::TextGraphic& banner = PhraseText("Banner", "spin", true);
    engine::TextGraphic& later = PhraseText("Later", "spin", false, /*active*/ false);
    game::ChangeLanguage& picker = Picker();
    engine::Node* panel = canvas->FindChild("Panel");

    // Entry 2 is Thai. The tap alone must change the language, store it, update the caption and
    // close the panel.
    Tap(*Entries()[2]);
    EXPECT_EQ(Translation::CurrentLanguage(), "Thai");
    EXPECT_EQ(engine::Prefs::GetString(game::ChangeLanguagePrefKey::Language), "Thai");
    EXPECT_EQ(picker.text->text, "ไทย");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(title.text, "สถิติ");
    EXPECT_EQ(title.font, "thai-text");
    EXPECT_EQ(banner.text, "หมุน");
    EXPECT_EQ(banner.font, "thai-rich");
    EXPECT_EQ(later.text, "authored") << "a disabled text waits";
    EXPECT_EQ(later.font, "authored");

    // No step follows, so the waiting text has to pick up Thai during activation itself.
    later.node().SetActive(true);
    EXPECT_EQ(later.text, "หมุน");
    EXPECT_EQ(later.font, "thai-text");

    // A disabled text no longer follows; the others do.
    title.node().SetActive(false);
    // The choice of Thai closed the panel, so it is reopened and stepped before the entries can be
    // tapped again.
    panel->SetActive(true);
    world.Step();
    Tap(*Entries()[1]);
    EXPECT_EQ(banner.text, "Крутить");
    EXPECT_EQ(banner.font, "russian-rich");
    // Enabled since the last choice, this text now follows along with the banner, while the title,
    // disabled just before, keeps its Thai wording and font.
    EXPECT_EQ(later.font, "russian-text");
    EXPECT_EQ(title.text, "สถิติ");
    EXPECT_EQ(title.font, "thai-text");
}

TEST_F(ChangeLanguageTest, EachLanguageTakesItsOwnFontsAndEveryOtherTheNormalOnes) {
    struct Row {
        std::size_t entry;
        const char* text;
        const char* font;
        const char* richFont;
    };
    // Spanish and Vietnamese have no families of their own and share the normal ones. The first
    // row taps the language that is already current, so there the texts must simply stay right.
    const Row rows[] = {
        {0, "Record", "english-text", "english-rich"}, {1, "Рекорд", "russian-text", "russian-rich"},
        {2, "สถิติ", "thai-text", "thai-rich"},          {3, "Récord", "normal-text", "normal-rich"},
        {4, "Kỷ lục", "normal-text", "normal-rich"},
    };
    engine::TextGraphic& plain = PhraseText("Plain", "record", false);
    engine::TextGraphic& rich = PhraseText("Rich", "record", true);
    Picker();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        canvas->FindChild("Panel")->SetActive(true);
        world.Step();
        Tap(*Entries()[row.entry]);
        EXPECT_EQ(plain.text, row.text);
        EXPECT_EQ(rich.text, row.text);
        EXPECT_EQ(plain.font, row.font);
        EXPECT_EQ(rich.font, row.richFont);
    }
}

TEST_F(ChangeLanguageTest, TheStoredLanguageIsCurrentOnceTheSceneIsCreated) {
    struct Row {
        const char* stored;
        const char* current;
        const char* title;
    };
    const Row rows[] = {{"Russian", "Russian", "Рекорд"}, {"Klingon", "English", "Record"}};
    // Each row begins from English. Without that, the "Klingon" row would stay on the Russian left
    // by the row before it, since an unknown language leaves the current one in place.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        (void)Translation::SetCurrentLanguage("English");
        // Stored before LoadLanguage is added: its node is already active and no step follows, so
        // the preference has to be there when the component starts.
        engine::Prefs::SetString(game::ChangeLanguagePrefKey::Language, row.stored);
        engine::Node::Create("LoadLanguage").AddComponent<game::LoadLanguage>();
        engine::TextGraphic& title = PhraseText("Title", "record", false);
        EXPECT_EQ(Translation::CurrentLanguage(), row.current);
        EXPECT_EQ(title.text, row.title);
        EXPECT_EQ(engine::Prefs::GetString(game::ChangeLanguagePrefKey::Language), row.stored) << "nothing rewritten";
    }
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "no phrase table for language 'Klingon'"));
}

TEST_F(ChangeLanguageTest, PickerWithoutAnEntryForTheCurrentLanguageShowsNoName) {
    (void)Translation::SetCurrentLanguage("Vietnamese");
    // Only data and text are wired here; there is no template, list or panel, so the picker must
    // cope without them.
    engine::Node& node = canvas->CreateChild("ChangeLanguage");
    node.SetActive(false);
    auto& picker = node.AddComponent<game::ChangeLanguage>();
    picker.data = {{"English", "English"}};
    auto& shown = node.AddComponent<engine::Text>();
    shown.text = "";
    picker.text = &shown;
    node.SetActive(true);
    EXPECT_EQ(shown.text, "");

    // Init refills data from the loaded tables: the single English entry becomes five, in table
    // order, with no display names filled in.
    picker.Init();
    std::vector<std::string> languages;
    for (const auto& entry : picker.data) {
        languages.push_back(entry.language);
        EXPECT_EQ(entry.tile, "");
    }
    EXPECT_EQ(languages, Translation::Languages());
}

}  // namespace
}  // namespace localization_test
