#pragma once
// Culture: the date conventions of one language and region, for dates the game writes as text.
// The current culture comes from the environment (LC_ALL, then LC_TIME, then LANG) until something
// sets another one, so tests and settings can choose it.

#include "engine/storage/DateTime.h"

#include <string>
#include <string_view>

namespace engine {

struct Culture {
    std::string name;              // "en-US"; empty for the invariant culture
    std::string shortDatePattern;  // d, dd, M, MM, yy, yyyy; any other character stands as it is

    static const Culture& Invariant();
    /// A culture of the built-in table by name ("en-US"); nullptr when unknown.
    static const Culture* Find(std::string_view cultureName);
    /// The culture of a POSIX locale name ("en_US.UTF-8"); invariant for "C", "POSIX", empty or
    /// unknown names.
    static const Culture& FromLocaleName(std::string_view locale);
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);

    std::string FormatShortDate(const DateTime& date) const;
};

/// The date in a pattern of the form Culture::shortDatePattern describes.
std::string FormatDate(const DateTime& date, std::string_view pattern);

}  // namespace engine
