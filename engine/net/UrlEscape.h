#pragma once
// Percent-escaping of text that goes into a web address (a query value), the way libcurl writes
// it: every byte but the letters, digits and "-._~" becomes %XX, so blanks, "&", "=" and UTF-8
// text cannot change what the address says.

#include <string>
#include <string_view>

namespace engine {

/// The text with every byte outside A-Z, a-z, 0-9 and "-._~" written as %XX (upper-case hex).
std::string UrlEscape(std::string_view text);

}  // namespace engine
