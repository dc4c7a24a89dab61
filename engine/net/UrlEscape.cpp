#include "engine/net/UrlEscape.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace engine {

std::string UrlEscape(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // libcurl ignores the handle here (7.82 and later); it only escapes.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string();
}

}  // namespace engine
