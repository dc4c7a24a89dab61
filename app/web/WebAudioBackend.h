#pragma once
// WebAudioBackend: the engine's sound back-end in the page. The page's Web Audio context pulls the
// mix from the main thread (a script processor node), so nothing needs a lock. Browsers keep a new
// context suspended until the player first touches, clicks or presses a key; the page resumes it
// then, and the game is silent before.

#include "app/audio/MixingBackend.h"

#include <memory>
#include <vector>

namespace app {

class WebAudioBackend final : public MixingBackend {
public:
    static constexpr int Channels = 2;

    /// Opens the page's sound; nothing (and a log line) when the browser has no Web Audio.
    static std::unique_ptr<WebAudioBackend> Open();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    /// The next frames of the mix, interleaved, in a buffer the back-end keeps until the next call.
    const float* Pull(int frames);

private:
    explicit WebAudioBackend(int rate) : MixingBackend(rate) {}
    std::vector<float> buffer;
};

}  // namespace app
