#pragma once
// AudioClip: a sound in memory, mono samples in -1..1 at sampleRate frames a second. A clip is
// shared (std::shared_ptr) by the players that hold it and by the sound back-end while it plays.

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    /// Length in seconds; 0 for an empty clip.
    double duration() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / static_cast<double>(sampleRate) : 0.0;
    }

    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;
};

}  // namespace engine
