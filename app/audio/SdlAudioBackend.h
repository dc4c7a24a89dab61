#pragma once
// SdlAudioBackend: the engine's sound back-end on the desktop. It opens the default sound device
// through SDL and mixes every voice (music and effects) in the device's callback, holding the
// device's lock whenever the main thread changes the mix.

#include "app/audio/MixingBackend.h"

#include <cstdint>
#include <memory>

namespace app {

class SdlAudioBackend final : public MixingBackend {
public:
    static constexpr int WantedRate = 48000;

    /// Opens the default sound device (SDL_AUDIODRIVER picks the driver). With none, it says so in
    /// the log and returns nothing; the engine then keeps its silent back-end.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int channels() const { return channelCount; }

private:
    SdlAudioBackend() : MixingBackend(WantedRate) {}
    void Lock() override;
    void Unlock() override;
    static void Fill(void* self, uint8_t* stream, int length);

    uint32_t device = 0;
    int channelCount = 0;
};

}  // namespace app
