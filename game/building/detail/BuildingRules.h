#pragma once
// What a building file's values must be, shared by the checked reader (which reports every value
// that breaks a rule) and the quick one (which takes only files that break none).

#include "engine/core/Math.h"
#include "game/core/JsonFields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game::building_rules {

inline constexpr std::array<std::string_view, 6> Shapes = {"box", "wedge", "cylinder", "cone", "plane", "quad"};

inline bool IsShape(std::string_view shape) {
    for (std::string_view known : Shapes)
        if (shape == known) return true;
    return false;
}

/// Scales of nodes and meshes, section sizes and tray scales: far beyond these the building or its
/// thumbnails vanish or swamp the view. The shipped buildings use 0.02 to 14.
inline constexpr JsonRange ScaleRange{0.001f, 1000.0f};

inline bool InScaleRange(float value) { return value >= ScaleRange.least && value <= ScaleRange.most; }

/// "#RRGGBB" or "#RRGGBBAA" as a colour; nothing for any other text.
inline std::optional<engine::Color> ColourFromText(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    if (text.size() == 7) value = (value << 8) | 0xFF;
    return engine::Color{((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
                         ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
}

}  // namespace game::building_rules
