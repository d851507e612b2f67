#pragma once
#include <array>
#include <span>
#include <string_view>

namespace themes {

// One segment of a game track: it may follow the previous one once the game speed reaches `speed`,
// and lasts beats * 60 / bpm seconds. A track holds its table's segments back to back.
struct TempoSegment {
    int speed;
    double bpm;
    double beats;

    double Length() const { return beats * 60.0 / bpm; }
};

// Beats of a segment that never ends: the recording holds a finite stretch of it, and the music
// starts that stretch again whenever the recording runs out.
inline constexpr double endlessBeats = 9999999;

inline constexpr std::array<TempoSegment, 9> defaultTempoTable{{
    {0, 120, 64},
    {3, 120, 64},
    {6, 120, 64},
    {9, 120, 64},
    {12, 120, 64},
    {15, 120, 64},
    {18, 120, 64},
    {21, 120, 64},
    {24, 120, 64},
}};

// "AudioTracks/Lanternfall": the tune quickens by 6 bpm every 5 speed levels.
inline constexpr std::array<TempoSegment, 11> lanternfallTempoTable{{
    {0, 90, 32},
    {5, 90, 32},
    {5, 96, 32},
    {10, 96, 32},
    {10, 102, 32},
    {15, 102, 32},
    {15, 108, 32},
    {20, 108, 32},
    {20, 114, 32},
    {25, 114, 32},
    {25, 120, 64},
}};

// "AudioTracks/Hollowmere", all at 94 bpm; its last segment is endless.
inline constexpr std::array<TempoSegment, 13> hollowmereTempoTable{{
    {0, 94, 64},
    {8, 94, 16},
    {10, 94, 80},
    {15, 94, 32},
    {15, 94, 32},
    {20, 94, 32},
    {25, 94, 24},
    {25, 94, 32},
    {30, 94, 16},
    {30, 94, 16},
    {32, 94, 16},
    {34, 94, 16},
    {36, 94, endlessBeats},
}};

// The same tables as the JSON text the themes hand to the audio manager.
inline constexpr std::string_view defaultTempoTableJson =
    R"([{"speed":0,"bpm":120,"beats":64},{"speed":3,"bpm":120,"beats":64},{"speed":6,"bpm":120,"beats":64},)"
    R"({"speed":9,"bpm":120,"beats":64},{"speed":12,"bpm":120,"beats":64},{"speed":15,"bpm":120,"beats":64},)"
    R"({"speed":18,"bpm":120,"beats":64},{"speed":21,"bpm":120,"beats":64},{"speed":24,"bpm":120,"beats":64}])";

inline constexpr std::string_view lanternfallTempoTableJson =
    R"([{"speed":0,"bpm":90,"beats":32},{"speed":5,"bpm":90,"beats":32},{"speed":5,"bpm":96,"beats":32},)"
    R"({"speed":10,"bpm":96,"beats":32},{"speed":10,"bpm":102,"beats":32},{"speed":15,"bpm":102,"beats":32},)"
    R"({"speed":15,"bpm":108,"beats":32},{"speed":20,"bpm":108,"beats":32},{"speed":20,"bpm":114,"beats":32},)"
    R"({"speed":25,"bpm":114,"beats":32},{"speed":25,"bpm":120,"beats":64}])";

inline constexpr std::string_view hollowmereTempoTableJson =
    R"([{"speed":0,"bpm":94,"beats":64},{"speed":8,"bpm":94,"beats":16},{"speed":10,"bpm":94,"beats":80},)"
    R"({"speed":15,"bpm":94,"beats":32},{"speed":15,"bpm":94,"beats":32},{"speed":20,"bpm":94,"beats":32},)"
    R"({"speed":25,"bpm":94,"beats":24},{"speed":25,"bpm":94,"beats":32},{"speed":30,"bpm":94,"beats":16},)"
    R"({"speed":30,"bpm":94,"beats":16},{"speed":32,"bpm":94,"beats":16},{"speed":34,"bpm":94,"beats":16},)"
    R"({"speed":36,"bpm":94,"beats":9999999}])";

} // namespace themes
