#pragma once
// The sequencer: a track is rendered segment by segment from its tempo table. Each segment is
// composed on its own looping canvas (so it repeats seamlessly while the game waits for the next
// speed milestone) and the segments are laid back to back.
#include "Canvas.h"
#include "themes/TempoTable.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace synth {

using themes::TempoSegment;

struct Chord {
    double bass;               // MIDI note of the bass root
    std::array<double, 3> pad; // voicing of the pad
};

// Where notes of one segment fall: beat positions are turned into frames by rounding each note's
// own position, so long segments never drift off the grid.
class Segment {
public:
    Segment(Canvas& canvas, double bpm, double beats, int level)
        : canvas_(canvas), bpm_(bpm), beats_(beats), level_(level) {}

    Canvas& Out() { return canvas_; }
    int64_t At(double beat) const { return std::llround(beat * 60.0 / bpm_ * sampleRate); }
    double Seconds(double beats) const { return beats * 60.0 / bpm_; }
    double Beats() const { return beats_; }
    int Bars() const { return static_cast<int>(beats_ / 4); }
    // Intensity of the segment: 0 is the calmest; every instrument enters at a level of its own.
    int Level() const { return level_; }

private:
    Canvas& canvas_;
    double bpm_;
    double beats_;
    int level_;
};

using Composer = std::function<void(Segment&, int segmentIndex)>;

struct TrackPlan {
    std::span<const TempoSegment> table;
    // How many beats of an endless last segment the recording holds.
    double endlessRecordedBeats = 32;
    double reverb = 0.2;
    double reverbRoom = 1.8;
};

// Renders every segment (in parallel) and joins them; segment i starts at the rounded frame of
// the sum of the lengths before it.
Canvas RenderTrack(const TrackPlan& plan, const Composer& compose);
// One segment alone as a looping canvas: the theme previews.
Canvas RenderLoop(double bpm, double beats, int level, double reverb,
                  const std::function<void(Segment&)>& compose);

// Parts shared by the songs.
void PadChord(Segment& s, double beat, double beats, const Chord& chord, double gain, double brightness);
void BassLine(Segment& s, double beat, double beats, const Chord& chord, double gain, int style);
void Arpeggio(Segment& s, double beat, double beats, const Chord& chord, double step, double gain,
              uint64_t seed);
// A tune over a scale: steps on weak beats, chord tones on strong beats; the same seed gives the
// same phrase, so a song's melody recurs and can be remembered.
struct MelodyNote {
    double beat, beats, note;
};
std::vector<MelodyNote> MakePhrase(std::span<const Chord> chords, std::span<const int> scale, double low,
                                   double high, uint64_t seed);

} // namespace synth
