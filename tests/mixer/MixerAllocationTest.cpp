/*
 * Replaces the program's global operator new with one that counts while a flag is set, then mixes
 * thirteen sources and expects a count of zero. Everything that may allocate, such as clips,
 * sources and the output buffer, is made before the flag goes up.
 */
#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Atomic because operator new can be called from any thread.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
    // requested.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to use free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using engine::Audio;
using engine::AudioClip;

// The device thread must never wait on the allocator: mixing, looping, ending, seeking and
// volume changes allocate nothing.
TEST(Mixer, MixingAllocatesNothing) {
    Audio::Init(true);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 13; ++i) {
        // Two samples a frame, with lengths from 4000 to 15724 frames. The 200 blocks of 512 make
        // 102400, so clips end or wrap while the count runs.
        std::vector<float> samples(static_cast<size_t>(2 * (4000 + 977 * i)), 0.1f);
        auto* source = Audio::CreateSource();
        source->SetClip(AudioClip::FromSamples("mix", samples));
        source->SetLoop(i % 2 == 0);
        source->Play();
        sources.push_back(source);
    }
    std::vector<float> out(2 * 512);
    counting = true;
    for (int block = 0; block < 200; ++block) {
        Audio::Mix(out.data(), 512);
        sources[static_cast<size_t>(block % 13)]->SetVolume(static_cast<float>(block % 10) / 10);
        sources[static_cast<size_t>(block % 7)]->SetMute(block % 3 == 0);
        if (block % 17 == 0) sources[3]->SetTime(0.01);
        if (block % 23 == 0) sources[4]->Play();
    }
    Audio::Advance(1.0);
    // Stopped before the expectation, so that allocations by the test library are not counted.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    Audio::Shutdown();
}

} // namespace
