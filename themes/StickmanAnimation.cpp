/*
 * Turns a random number and the game speed into a list of sprite indexes for one dance. Liveliness
 * combines the two inputs, PickAnimation maps the result to a key through a threshold table,
 * AnimationFrames looks up that key's frames and FillAnimation stretches them to the steps to be
 * played. The functions keep no state, and randomness comes in through their arguments.
 */
#include "themes/StickmanAnimation.h"

#include "engine/Log.h"

#include <algorithm>
#include <string>

namespace themes {

namespace {
// The span points into the constant arrays below, which live as long as the program, so a caller
// may keep what AnimationFrames returns.
struct Animation {
    std::string_view key;
    std::span<const int> frames;
};

constexpr int kIdle[] = {0, 1, 2, 3};
constexpr int kWalkRight[] = {4, 5, 6, 7};
constexpr int kArmsCrossed[] = {8, 9, 8, 9};
constexpr int kComeOn[] = {10, 11, 11, 12};
constexpr int kGiveMeMore[] = {12, 13, 12, 13};
constexpr int kHandOnChin[] = {14, 15, 14, 15};
constexpr int kHandsOnHips[] = {16, 17, 16, 17};
constexpr int kScratchHead[] = {18, 19, 18, 19};
constexpr int kIdleSwish[] = {20, 21, 22, 23};
constexpr int kSwishUpAndBack[] = {22, 23, 24, 25, 24, 23, 22, 0, 22, 23, 24, 25, 24, 23, 22, 0};
constexpr int kLamePose0[] = {26, 26, 26, 26};
constexpr int kLamePose1[] = {27, 27, 27, 27};
constexpr int kGroinThrust[] = {28, 29, 28, 29};
constexpr int kDab0[] = {38, 39, 38, 39};
constexpr int kDab1[] = {36, 37, 36, 37};
constexpr int kDab2[] = {30, 31, 30, 31};
constexpr int kArmAngles[] = {40, 41, 40, 41};
constexpr int kKipUp[] = {32, 33, 34, 35, 30, 30, 31, 31, 36, 36, 37, 37, 38, 38, 39, 39};
constexpr int kWave[] = {42, 43, 44, 45, 46, 47, 48, 49, 49, 48, 47, 46, 45, 44, 43, 42};

const Animation kAnimations[] = {
    {"IDLE", kIdle},
    {"WALK_RIGHT", kWalkRight},
    {"ARMS_CROSSED", kArmsCrossed},
    {"COME_ON", kComeOn},
    {"GIVE_ME_MORE", kGiveMeMore},
    {"IDLE_HAND_ON_CHIN", kHandOnChin},
    {"IDLE_HANDS_ON_HIPS", kHandsOnHips},
    {"SCRATCH_HEAD", kScratchHead},
    {"IDLE_SWISH", kIdleSwish},
    {"SWISH_UP_AND_BACK", kSwishUpAndBack},
    {"LAME_POSE_0", kLamePose0},
    {"LAME_POSE_1", kLamePose1},
    {"GROIN_THRUST", kGroinThrust},
    {"DAB_0", kDab0},
    {"DAB_1", kDab1},
    {"DAB_2", kDab2},
    {"ARM_ANGLES", kArmAngles},
    {"KIP_UP", kKipUp},
    {"WAVE", kWave},
};

// The table must stay sorted by rising limit, because the search stops at the first limit above
// the value. The limit itself is excluded: exactly 0.5 gives ARMS_CROSSED, not IDLE.
struct Threshold {
    float below;
    std::string_view key;
};
// First match wins; anything higher waves.
constexpr Threshold kThresholds[] = {
    {0.5f, "IDLE"},
    {0.6f, "ARMS_CROSSED"},
    {0.625f, "GIVE_ME_MORE"},
    {0.65f, "COME_ON"},
    {0.675f, "SCRATCH_HEAD"},
    {0.7f, "IDLE_HAND_ON_CHIN"},
    {0.725f, "IDLE_HANDS_ON_HIPS"},
    {0.75f, "GROIN_THRUST"},
    {0.775f, "LAME_POSE_0"},
    {0.8f, "DAB_2"},
    {0.825f, "IDLE_SWISH"},
    {0.85f, "SWISH_UP_AND_BACK"},
    {0.875f, "KIP_UP"},
    {0.9f, "LAME_POSE_1"},
    {0.925f, "DAB_0"},
    {0.95f, "DAB_1"},
    {0.975f, "ARM_ANGLES"},
};

// Makes eight picks and holds each for two steps. The list must have at least four entries; the
// clamp keeps a pick outside 0 to 3 from reading past them.
AnimationSteps fillRandom(std::span<const int> frames, const std::function<int()>& random4) {
    AnimationSteps steps(kAnimationSteps);
    for (size_t i = 0; i < steps.size(); i += 2) {
        int pick = std::clamp(random4(), 0, 3);
        steps[i] = steps[i + 1] = frames[static_cast<size_t>(pick)];
    }
    return steps;
}
} // namespace

std::span<const int> AnimationFrames(std::string_view key) {
    for (const Animation& animation : kAnimations)
        if (animation.key == key) return animation.frames;
    return {};
}

float Liveliness(float random01, int gameSpeed) {
    // A random value of 0.5 at speed 20 gives 0.35 + 0.20 = 0.55, which picks ARMS_CROSSED. Speed
    // adds at most 0.30, so with random01 up to 1 the wave, from 0.975 upwards, needs a speed of
    // at least 28.
    return 0.7f * random01 + static_cast<float>(std::min(gameSpeed, 30)) / 100;
}

std::string_view PickAnimation(float liveliness) {
    for (const Threshold& threshold : kThresholds)
        if (liveliness < threshold.below) return threshold.key;
    return "WAVE";
}

AnimationSteps FillAnimation(std::string_view key, std::span<const int> frames,
                             const std::function<int()>& random4) {
    const size_t n = frames.size();
    // Tested before the general four-frame case, which would otherwise catch IDLE and give it a
    // fixed pattern.
    if (key == "IDLE" && n == 4) return fillRandom(frames, random4);
    AnimationSteps steps(kAnimationSteps);
    if (n == 4) {
        // Two steps per frame on the first two entries; the third and fourth are not used.
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i] = frames[(i / 2) % 2];
        return steps;
    }
    if (n == 2) {
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i] = frames[i % 2];
        return steps;
    }
    if (n == 1) {
        return AnimationSteps(kAnimationSteps, frames[0]);
    }
    // The check for zero matters because 0 % 16 is also 0: an unknown key would otherwise give an
    // empty dance instead of the IDLE fallback.
    if (n != 0 && n % kAnimationSteps == 0) return AnimationSteps(frames.begin(), frames.end());
    engine::Log("MALFORMED ANIMATION: " + std::string(key));
    return fillRandom(AnimationFrames("IDLE"), random4);
}

} // namespace themes
