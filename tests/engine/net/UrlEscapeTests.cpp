/*
 * Checks percent-escaping of UTF-8 text, where each byte outside the unreserved set becomes its
 * own escape, so the two bytes of "é" give %C3%A9.
 */
#include "engine/net/UrlEscape.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlEscapeTest, OnlyLettersDigitsAndUnreservedMarksStayAsTheyAre) {
    struct Row {
        const char* text;
        const char* escaped;
    };
    const Row rows[] = {
        {"", ""},
        {"Hello-World_1.0~", "Hello-World_1.0~"},
        {"tap & hold", "tap%20%26%20hold"},
        {"a=1&q=x#y?z/+%", "a%3D1%26q%3Dx%23y%3Fz%2F%2B%25"},
        {"Café", "Caf%C3%A9"},
        {"สวัสดี", "%E0%B8%AA%E0%B8%A7%E0%B8%B1%E0%B8%AA%E0%B8%94%E0%B8%B5"},
    };
    for (const Row& row : rows) EXPECT_EQ(engine::UrlEscape(row.text), row.escaped) << row.text;
    // The length is given because a plain C string would end at the zero.
    EXPECT_EQ(engine::UrlEscape(std::string_view("a\0b", 3)), "a%00b") << "a zero byte is text too";
}

}  // namespace
