/*
 * Checks which addresses IsOpenableUrl accepts, one table row per case.
 */
#include "app/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlOpenerTest, OnlyPlainWebAddressesGoToTheDesktopOpener) {
    struct Row {
        std::string url;
        bool openable;
    };
    // The refused rows cover a leading dash, which a command line could read as an option, schemes
    // other than http and https, an embedded space or newline, and empty text.
    for (const Row& r :
         {Row{"https://play.google.com/store/apps/details?id=com.velmora.game", true}, Row{"http://example.org/", true},
          Row{"--help", false}, Row{"-x https://example.org", false}, Row{"file:///etc/passwd", false},
          Row{"https://example.org/a b", false}, Row{"https://example.org/\n--new-window", false}, Row{"", false},
          Row{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(r.url);
        EXPECT_EQ(app::IsOpenableUrl(r.url), r.openable);
    }
}

}  // namespace
