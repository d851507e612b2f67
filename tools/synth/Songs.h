#pragma once
#include "Canvas.h"

namespace synth {

// "AudioTracks/BlockGameTrack": nine segments of 32 s at 120 bpm in A minor. Each segment adds an
// instrument or a busier pattern, so a player hears the game speed up.
Canvas BlockGameTrack();
Canvas BlockGameTrackPreview();

// "AudioTracks/Lanternfall": a tune of our own in E minor, its verse and its broad part in turn,
// quicker and fuller with every pair of segments.
Canvas Lanternfall();
Canvas LanternfallPreview();

// "AudioTracks/Hollowmere": a misty lake tune in D dorian at 94 bpm, from a lone harp to the full band.
Canvas Hollowmere();
Canvas HollowmerePreview();

} // namespace synth
