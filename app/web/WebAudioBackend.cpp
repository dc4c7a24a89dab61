#include "app/web/WebAudioBackend.h"

#include "engine/core/Log.h"

#include <emscripten/emscripten.h>

#include <fmt/format.h>

namespace app {
namespace {

constexpr std::string_view NoSoundLine = "Audio: the browser has no Web Audio; the game runs without sound";
constexpr std::string_view OpenedLine = "Audio: Web Audio, {0} Hz, {1} channels (heard after the first touch)";

WebAudioBackend* Playing = nullptr;

// Makes the page's audio context and its pulling node; the sample rate, or 0 without Web Audio.
// Module.velmoraSound tells the tests what the page heard: the context's state and how many
// buffers held sound.
// clang-format off
EM_JS(int, OpenPageSound, (int channels, int bufferFrames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try { context = new Context(); } catch (error) { return 0; }
    const node = context.createScriptProcessor(bufferFrames, 0, channels);
    const sound = { context: context, node: node, heard: 0 };
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const frames = out.length;
        const at = Module._velmora_audio_pull(frames) >> 2;
        let loud = false;
        for (let c = 0; c < channels; ++c) {
            const data = out.getChannelData(c);
            for (let i = 0; i < frames; ++i) data[i] = HEAPF32[at + i * channels + c];
            loud = loud || data.some((v) => v !== 0);
        }
        if (loud) sound.heard += 1;
    };
    node.connect(context.destination);
    // Browsers let a page's sound start only from a player's gesture.
    const wake = () => { if (context.state === "suspended") context.resume(); };
    for (const type of ["touchend", "pointerup", "mousedown", "keydown"])
        addEventListener(type, wake, { capture: true, passive: true });
    Module.velmoraSound = sound;
    return context.sampleRate;
});

EM_JS(void, ClosePageSound, (), {
    const sound = Module.velmoraSound;
    if (!sound) return;
    sound.node.disconnect();
    sound.context.close();
    Module.velmoraSound = null;
});
// clang-format on

constexpr int BufferFrames = 2048;  // about 43 ms at 48 kHz: the game's frames are slower than that

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open() {
    const int rate = OpenPageSound(Channels, BufferFrames);
    if (rate <= 0) {
        engine::Log::Warning(std::string(NoSoundLine));
        return nullptr;
    }
    std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend(rate));
    Playing = backend.get();
    engine::Log::Info(fmt::format(OpenedLine, rate, Channels));
    return backend;
}

WebAudioBackend::~WebAudioBackend() {
    if (Playing == this) Playing = nullptr;
    ClosePageSound();
}

const float* WebAudioBackend::Pull(int frames) {
    buffer.resize(static_cast<std::size_t>(frames) * Channels);
    Render(buffer.data(), frames, Channels);
    return buffer.data();
}

}  // namespace app

/// Called by the page's audio node for every buffer it plays.
extern "C" EMSCRIPTEN_KEEPALIVE const float* velmora_audio_pull(int frames) {
    static std::vector<float> silence;
    if (app::Playing != nullptr && frames > 0) return app::Playing->Pull(frames);
    silence.assign(static_cast<std::size_t>(frames > 0 ? frames : 0) * app::WebAudioBackend::Channels, 0.0f);
    return silence.data();
}
