/*
 * Checks how a time span is written out under several languages and when the patterns for it are
 * read. GetTimeFormat is called on the class, not on an object, yet its patterns come from the
 * current translation by way of a TranslationTime component. Both tests therefore create such a
 * component and compare the output around language changes. The tables must be written and loaded
 * before a language can be selected.
 */
#include "game/localization/TranslationTime.h"

#include "engine/scene/Node.h"
#include "game/localization/Translation.h"
#include "tests/game/localization/LocalizationFolder.h"
#include "tests/game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace localization_test {
namespace {

using engine::TimeSpan;
using game::Translation;
using game::TranslationTime;

class TranslationTimeTest : public testing::Test {
protected:
    testing_support::GameWorld world;
};

TEST_F(TranslationTimeTest, EachComponentStandsUnpaddedInItsLanguagesPattern) {
    struct Row {
        const char* language;  // "": no tables, so the built-in fallbacks
        TimeSpan span;
        const char* expected;
    };
    // The row without tables has to stay first: once a later row loads them, nothing in the loop
    // unloads them again.
    const Row rows[] = {
        {"", TimeSpan(1, 5, 9), "1h::9s"},  // "minutes" has no fallback
        {"English", TimeSpan(1, 5, 9), "1h:5m:9s"},
        {"English", TimeSpan(0, 0, 0), "0h:0m:0s"},
        {"English", TimeSpan(25, 0, 1), "1h:0m:1s"},  // days are not shown
        {"English", TimeSpan(23, 59, 59) + TimeSpan::FromMilliseconds(999), "23h:59m:59s"},
        {"Russian", TimeSpan(10, 30, 5), "10ч:30м:5с"},
        {"Thai", TimeSpan(2, 3, 4), "2ชม.:3นาที:4s"},  // Thai lacks "seconds"
        {"Spanish", TimeSpan(2, 3, 4), "2h::4s"},     // nor has Spanish any pattern
    };
    engine::Node& clock = engine::Node::Create("Clock");
    clock.AddComponent<TranslationTime>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        if (*row.language != '\0') {
            // The first row that names a language loads the tables; the later ones just switch
            // between them.
            if (Translation::Languages().empty()) {
                ASSERT_TRUE(Translation::LoadFrom(WriteLocalization(world.dataDir() / "l10n", FiveLanguages())));
            }
            ASSERT_TRUE(Translation::SetCurrentLanguage(row.language));
        }
        EXPECT_EQ(TranslationTime::GetTimeFormat(row.span), row.expected);
    }
}

TEST_F(TranslationTimeTest, PatternsAreReadWhenCreatedAndOnEachChangeWhileEnabled) {
    ASSERT_TRUE(Translation::LoadFrom(WriteLocalization(world.dataDir() / "l10n", FiveLanguages(), "Russian")));
    const TimeSpan span(1, 2, 3);
    // Russian is already current here, but the fallbacks still show because no component has read
    // its patterns.
    EXPECT_EQ(TranslationTime::GetTimeFormat(span), "1h::3s") << "nothing read before a clock exists";

    engine::Node& clock = engine::Node::Create("Clock");
    TranslationTime& time = clock.AddComponent<TranslationTime>();
    EXPECT_EQ(TranslationTime::GetTimeFormat(span), "1ч:2м:3с");
    ASSERT_TRUE(Translation::SetCurrentLanguage("English"));
    EXPECT_EQ(TranslationTime::GetTimeFormat(span), "1h:2m:3s");

    // Disabling keeps the patterns read last, the English ones, and does not return to the
    // fallbacks.
    time.SetEnabled(false);
    ASSERT_TRUE(Translation::SetCurrentLanguage("Russian"));
    EXPECT_EQ(TranslationTime::GetTimeFormat(span), "1h:2m:3s") << "a disabled clock does not follow";
}

}  // namespace
}  // namespace localization_test
