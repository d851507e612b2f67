/*
 * Lists the recordings to be made, tying each asset path to the function that renders it and to
 * its level, encoding quality and rough length.
 */
#include "Catalogue.h"

#include "Songs.h"
#include "Sounds.h"

namespace synth {

// The list is built on the first call and the same one is returned from then on, so references
// into it stay valid. Break needs an argument and render takes none, hence the two lambdas. A
// track's length follows from its tempo table: the eleven segments of lanternfallTempoTable add up
// to about 221.6 seconds, entered as 221, so a change to the table belongs here as well.
const std::vector<Recording>& Catalogue() {
    // Peaks are set by ear against each other: the frequent move tick sits well below the drop,
    // the rewards sparkle above the music.
    static const std::vector<Recording> all{
        {"Audio/HardDrop", HardDrop, -3.0, 0.5f, false, 0.5},
        {"Audio/BlockMove", BlockMove, -10.0, 0.5f, false, 0.1},
        {"Audio/Break1", [] { return Break(1); }, -4.0, 0.5f, false, 0.75},
        {"Audio/Break2", [] { return Break(2); }, -4.0, 0.5f, false, 0.75},
        {"Audio/VoidTechBonus", VoidTechBonus, -3.0, 0.5f, false, 1.4},
        {"Audio/GemTwinkle", GemTwinkle, -5.0, 0.5f, false, 1.0},
        {"Audio/CoinTwinkle", CoinTwinkle, -7.0, 0.5f, false, 0.45},
        {"Audio/ting", Ting, -4.0, 0.5f, false, 1.8},
        {"Audio/SpinnerWhoosh", SpinnerWhoosh, -5.0, 0.5f, false, 0.8},
        {"Audio/VoidAbsorb", VoidAbsorb, -4.0, 0.5f, false, 0.8},
        {"Audio/Wind", Wind, -6.0, 0.5f, false, 0.8},
        {"Audio/Splash", Splash, -5.0, 0.5f, false, 0.7},
        {"Audio/Flame", Flame, -5.0, 0.5f, false, 0.8},
        {"Audio/Earth", Earth, -4.0, 0.5f, false, 0.6},
        {"Audio/WaterStreamLoop", WaterStreamLoop, -8.0, 0.4f, false, 4},
        {"Audio/WindAmbient", WindAmbient, -6.0, 0.3f, true, 16},
        {"AudioTracks/BlockGameTrack", BlockGameTrack, -2.0, 0.2f, true, 288},
        {"AudioTracks/BlockGameTrack_Preview", BlockGameTrackPreview, -2.0, 0.3f, true, 16},
        {"AudioTracks/Lanternfall", Lanternfall, -2.0, 0.2f, true, 221},
        {"AudioTracks/Lanternfall_Preview", LanternfallPreview, -2.0, 0.3f, true, 18},
        {"AudioTracks/Hollowmere", Hollowmere, -2.0, 0.2f, true, 260},
        {"AudioTracks/Hollowmere_Preview", HollowmerePreview, -2.0, 0.3f, true, 20},
    };
    return all;
}

} // namespace synth
