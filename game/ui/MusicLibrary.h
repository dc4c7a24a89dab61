#pragma once
// MusicLibrary: the game's music, found by its asset key the way the catalogue names it ("bg":
// "Music/cottage"). Every track is composed and synthesised here on the device, so nothing is
// downloaded: the menu has its own tune and each building its own, all slow and warm.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class MusicLibrary {
public:
    static constexpr std::string_view MenuKey = "Music/menu";

    /// The track of that key, built now (keep it); nullptr, with a warning in the log, for a key
    /// the game has no music for.
    static std::shared_ptr<const engine::AudioClip> Load(std::string_view key);
    /// Every key Load knows, the menu's first.
    static std::vector<std::string_view> Keys();
};

}  // namespace game
