#pragma once
#include <string>

namespace engine::platform {

// The sound output: a device that pulls interleaved float frames from a callback on a thread of
// its own. One device at a time.
using MixCallback = void (*)(float* out, int frames);

// Opens the default output at this rate and channel count; `bufferFrames` is the size of one pull.
// On failure returns false and sets `error` to a line a person can read.
bool OpenAudioDevice(int rate, int channels, int bufferFrames, MixCallback mix, std::string& error);
void CloseAudioDevice();
bool AudioDeviceOpen();
// A paused device stops calling back and plays silence.
void PauseAudioDevice(bool paused);

} // namespace engine::platform
