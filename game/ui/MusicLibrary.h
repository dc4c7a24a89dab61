#pragma once
// MusicLibrary: the game's music, found by its asset key the way the catalogue names it ("bg":
// "Music/cottage"). Every track is composed and synthesised here on the device, so nothing is
// downloaded: the menu has its own tune and each building its own, all slow and warm.

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

class MusicLibrary {
public:
    static constexpr std::string_view MenuKey = "Music/menu";

    using PendingTrack = std::shared_future<std::shared_ptr<const engine::AudioClip>>;

    /// The track of that key, composed beside the frames (engine::RunAside): composing a loop
    /// takes tens of milliseconds, a pause the player would see. Its clip is nullptr, with a
    /// warning in the log, for a key the game has no music for. The two tracks asked for last are
    /// kept: going back to the menu, or opening the same building again, plays them at once.
    static PendingTrack Compose(std::string_view key);
    /// Compose, waiting for the track.
    static std::shared_ptr<const engine::AudioClip> Load(std::string_view key);
    /// How many composed tracks Load keeps (the menu's and one building's, a few MB each).
    static constexpr std::size_t KeptTracks = 2;
    /// Every key Load knows, the menu's first.
    static std::vector<std::string_view> Keys();
};

}  // namespace game
