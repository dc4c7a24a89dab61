/*
 * Connects the mixer to an SDL device: Open sets up the subsystem, the back-end and the device in
 * that order, and SDL then pulls sound through Fill. The main thread's changes take the device
 * lock through Lock and Unlock. SDL holds that same lock while it runs the callback, so Fill does
 * not take it.
 */
#include "app/audio/SdlAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace app {
namespace {

constexpr std::string_view NoDeviceLine = "Audio: no sound device ({0}); the game runs without sound";
constexpr std::string_view OpenedLine = "Audio: {0} driver, {1} Hz, {2} channels";
constexpr int WantedChannels = 2;
constexpr int BufferFrames = 1024;  // about 21 ms at 48 kHz

/// Holds the audio subsystem for the scope of one Open; Release keeps it for the back-end.
class AudioSubsystem {
public:
    AudioSubsystem() : ready(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
    ~AudioSubsystem() {
        // SDL counts subsystem starts, so each successful one needs a single quit: here when Open
        // fails, or in the back-end's destructor once kept is set.
        if (ready && !kept) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    bool ready;
    bool kept = false;
};

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    AudioSubsystem subsystem;
    if (!subsystem.ready) {
        engine::Log::Warning(fmt::format(NoDeviceLine, SDL_GetError()));
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec wanted{};
    wanted.freq = WantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = WantedChannels;
    wanted.samples = BufferFrames;
    wanted.callback = &SdlAudioBackend::Fill;
    // The callback gets a raw pointer, which stays valid when the unique_ptr is returned because
    // the object itself does not move.
    wanted.userdata = backend.get();
    SDL_AudioSpec obtained{};
    // The device may choose its own rate and channel count; SDL converts the sample format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        engine::Log::Warning(fmt::format(NoDeviceLine, SDL_GetError()));
        // The back-end still has device 0, so its destructor does nothing and the local guard
        // quits the subsystem.
        return nullptr;
    }
    backend->device = device;
    backend->channelCount = obtained.channels;
    backend->SetOutputRate(obtained.freq);  // the device is still paused: nothing mixes yet
    subsystem.kept = true;
    engine::Log::Info(fmt::format(OpenedLine, SDL_GetCurrentAudioDriver(), obtained.freq, obtained.channels));
    // Unpausing comes last because Fill divides by channelCount and mixes at the rate set above.
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device == 0) return;
    // Closing the device ends the callbacks before the mixer in the base class is destroyed.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Lock() { SDL_LockAudioDevice(device); }

void SdlAudioBackend::Unlock() { SDL_UnlockAudioDevice(device); }

void SdlAudioBackend::Fill(void* self, uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // The length is in bytes: 8192 bytes of 4-byte floats in 2 channels are 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / backend->channelCount;
    backend->Render(reinterpret_cast<float*>(stream), frames, backend->channelCount);
}

}  // namespace app
