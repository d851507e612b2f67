#include "engine/Audio.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// Thirteen sources, as the game runs them: looping clips of different lengths so that the loop
// boundaries fall at different places, all playing at once with different volumes.
void BM_MixThirteenSourcesOneSecond(benchmark::State& state) {
    using engine::Audio;
    using engine::AudioClip;
    Audio::Init(true);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 13; ++i) {
        int frames = AudioClip::SampleRate / 3 + i * 1117;
        std::vector<float> samples(static_cast<size_t>(frames) * 2);
        for (int f = 0; f < frames; ++f) {
            samples[2 * f] = 0.05f * std::sin(0.01f * static_cast<float>(f * (i + 1)));
            samples[2 * f + 1] = samples[2 * f];
        }
        auto* source = Audio::CreateSource();
        source->SetClip(AudioClip::FromSamples("bench", samples));
        source->SetLoop(true);
        source->SetVolume(0.3f + 0.05f * static_cast<float>(i));
        source->Play();
        sources.push_back(source);
    }
    // The device asks for 512 frames at a time; one second is 94 such calls.
    constexpr int block = 512;
    std::vector<float> out(block * 2);
    for (auto _ : state) {
        for (int done = 0; done < AudioClip::SampleRate; done += block) {
            Audio::Mix(out.data(), std::min(block, AudioClip::SampleRate - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    Audio::Shutdown();
}
BENCHMARK(BM_MixThirteenSourcesOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
