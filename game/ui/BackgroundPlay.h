#pragma once
// BackgroundPlay: a scene's music. Once the game runs smoothly (above 30 frames a second) it hands
// the sound manager its clip: the one set in the scene, the track of its `music` key, or, with
// autoClip, the music of the building being played; a track is composed beside the frames and
// handed over when it is ready. RandomBackground picks one of several keys.

#include "engine/scene/Component.h"
#include "game/ui/ISoundBackGround.h"
#include "game/ui/MusicLibrary.h"

#include <string>
#include <vector>

namespace engine {
class Routine;
}

namespace game {

class BackgroundPlay : public engine::Component, public ISoundBackGround {
public:
    /// The music waits until a frame takes less than this, so a slow start does not stutter it.
    static constexpr float SmoothFramesPerSecond = 30.0f;

    void OnStart() override;
    std::shared_ptr<const engine::AudioClip> BackGround() const override { return clip; }

    // Scene configuration
    std::string music;                              // asset key of the track when no clip is set
    std::shared_ptr<const engine::AudioClip> clip;  // shared with the sound manager's player
    bool autoClip = false;                          // play the current building's music

protected:
    void HandOver();

    MusicLibrary::PendingTrack composing;  // the track being composed beside the frames

private:
    engine::Routine Begin();
};

class RandomBackground : public BackgroundPlay {
public:
    void OnStart() override;

    // Scene configuration
    std::vector<std::string> musics;  // asset keys; one is drawn at random

private:
    engine::Routine BeginRandom();
};

}  // namespace game
