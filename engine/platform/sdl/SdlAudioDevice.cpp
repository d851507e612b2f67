/*
 * Connects the engine's mix callback to a single SDL output device held in file-level state. A
 * device handle of 0 means closed, and SDL opens devices paused, so no sound is pulled until
 * PauseAudioDevice(false).
 */
#include "engine/platform/AudioDevice.h"

#include <SDL.h>

namespace engine::platform {
namespace {
SDL_AudioDeviceID device = 0;
MixCallback mixer = nullptr;
int channelCount = 2;

void pull(void*, Uint8* stream, int bytes) {
    // SDL counts bytes and the mixer counts frames: 4096 bytes of stereo floats are 512 frames.
    mixer(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)) / channelCount);
}
} // namespace

bool OpenAudioDevice(int rate, int channels, int bufferFrames, MixCallback mix, std::string& error) {
    // A second open succeeds without looking at its arguments; the first callback and format stay
    // in force.
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver (") + SDL_GetError() + ")";
        return false;
    }
    mixer = mix;
    channelCount = channels;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = pull;
    SDL_AudioSpec have{};
    // SDL converts rate and format if the device wants others; the callback always sees ours.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("cannot open an output device (") + SDL_GetError() + ")";
        // Balances the successful init above, so a failed open leaves no subsystem reference
        // behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void CloseAudioDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDeviceOpen() {
    return device != 0;
}

void PauseAudioDevice(bool paused) {
    if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

} // namespace engine::platform
