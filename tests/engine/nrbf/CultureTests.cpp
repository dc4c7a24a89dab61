/*
 * Checks how dates are written per culture, how system locale names find a culture, and how the
 * current culture is swapped. The current culture is shared state, so the test that changes it
 * puts the old one back.
 */
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

namespace {

using engine::Culture;
using engine::DateTime;

TEST(CultureTest, ShortDatesFollowTheCulturesPattern) {
    struct Row {
        const char* culture;
        DateTime date;
        const char* text;
    };
    const Row rows[] = {
        {"en-US", DateTime(2024, 7, 4, 15, 0, 0), "7/4/2024"}, {"en-US", DateTime(2024, 12, 25, 0, 0, 0), "12/25/2024"},
        {"", DateTime(2024, 7, 4, 0, 0, 0), "07/04/2024"},     {"ja-JP", DateTime(2024, 7, 4, 0, 0, 0), "2024/07/04"},
        {"en-US", DateTime(1, 1, 1, 0, 0, 0), "1/1/0001"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.culture);
        const Culture* culture = Culture::Find(row.culture);
        // Find returns a pointer, so the test stops here before a null one is used.
        ASSERT_NE(culture, nullptr);
        EXPECT_EQ(culture->FormatShortDate(row.date), row.text);
    }
    // A single M is not padded while dd is, so July 4 gives "7" and "04".
    EXPECT_EQ(engine::FormatDate(DateTime(2024, 7, 4, 0, 0, 0), "yy-M-dd"), "24-7-04");
}

TEST(CultureTest, LocaleNamesMapToCulturesOrTheInvariantOne) {
    struct Row {
        const char* locale;
        const char* culture;
    };
    // Encoding and modifier are cut off and the underscore becomes a hyphen; unknown names such as
    // xx_YY fall back to the invariant culture.
    for (const Row& row : {Row{"en_US.UTF-8", "en-US"}, Row{"ja_JP", "ja-JP"}, Row{"de_DE.UTF-8@euro", "de-DE"},
                           Row{"C.UTF-8", ""}, Row{"POSIX", ""}, Row{"", ""}, Row{"xx_YY", ""}}) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(Culture::FromLocaleName(row.locale).name, row.culture);
    }
}

TEST(CultureTest, TheCurrentCultureCanBeReplaced) {
    // A copy, so the calls below cannot change what is restored.
    const Culture previous = Culture::Current();
    Culture::SetCurrent(*Culture::Find("en-US"));
    EXPECT_EQ(Culture::Current().FormatShortDate(DateTime(2024, 7, 4, 0, 0, 0)), "7/4/2024");
    Culture::SetCurrent(Culture::Invariant());
    EXPECT_EQ(Culture::Current().FormatShortDate(DateTime(2024, 7, 4, 0, 0, 0)), "07/04/2024");
    Culture::SetCurrent(previous);
}

}  // namespace
