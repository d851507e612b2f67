/*
 * Composes the Hollowmere track and its preview from one arranger, compose(), which writes a
 * segment's bars into the segment's canvas. A level decides which instruments join and how bright
 * they are. Accompaniment is written bar by bar, then the flute's tune is laid over the whole
 * segment. RenderTrack and RenderLoop supply the segments.
 */
#include "Instruments.h"
#include "Music.h"
#include "Songs.h"

namespace synth {
namespace {

const Chord Dm{38, {57, 62, 65}}, C{36, {55, 60, 64}}, Bb{34, {53, 58, 62}}, F{41, {57, 60, 65}},
    Am{45, {57, 60, 64}};
const std::array<Chord, 8> progression{Dm, C, Bb, C, Dm, F, C, Dm};
// Pitch classes counted from C: 2 is D, and the closing 0 is C.
const int dDorian[] = {2, 4, 5, 7, 9, 11, 0};

// Each of the thirteen segments is one level fuller than the one before.
void compose(Segment& s, int level, uint64_t seed) {
    double brightness = 0.1 + 0.06 * level;
    for (int bar = 0; bar < s.Bars(); ++bar) {
        // The eight chords start again every eight bars, in step with the 32-beat phrases below.
        const Chord& chord = progression[static_cast<size_t>(bar) % progression.size()];
        double b = bar * 4.0;
        PadChord(s, b, 4, chord, 0.15, brightness);
        // the harp: rising broken chords, quicker from level 5
        Arpeggio(s, b, 4, chord, level >= 5 ? 0.5 : 1.0, 0.17, seed + static_cast<uint64_t>(bar) * 13);
        if (level >= 1) BassLine(s, b, 4, chord, 0.26, level >= 9 ? 1 : 0);
        for (int q = 0; q < 4; ++q) {
            double at = b + q;
            // Beat one from level 3, with beat three added at level 5.
            if (level >= 3 && (q == 0 || (q == 2 && level >= 5))) Tom(s.Out(), s.At(at), 45, 0.4);
            if (level >= 4 && q == 3) Tom(s.Out(), s.At(at + 0.5), 52, 0.25);
            if (level >= 4) Shaker(s.Out(), s.At(at + 0.5), 0.18, seed + static_cast<uint64_t>(bar * 4 + q));
            // The 999 gives the on-beat shaker different noise from the off-beat one, which shares
            // the rest of its seed.
            if (level >= 7) Shaker(s.Out(), s.At(at), 0.08, seed + static_cast<uint64_t>(bar * 4 + q) + 999);
            if (level >= 8 && q % 2 == 0) Kick(s.Out(), s.At(at), 0.45);
            if (level >= 8 && q % 2 == 1) Snare(s.Out(), s.At(at), 0.2 + 0.01 * level);
            if (level >= 11)
                Hat(s.Out(), s.At(at + 0.5), 0.08, false, seed + static_cast<uint64_t>(bar * 4 + q));
        }
        if (level >= 6 && bar % 2 == 1) Bell(s.Out(), s.At(b + 2), chord.pad[1] + 24, 0.06, 0.6, -0.5);
    }
    if (level >= 2) {
        // The flute's tune: two eight-bar phrases, in turn.
        auto first = MakePhrase(progression, dDorian, 62, 79, 9101);
        auto second = MakePhrase(progression, dDorian, 65, 81, 1213);
        // The small margin stops a rounding error in Beats() from starting an extra phrase at the
        // segment's end.
        for (int block = 0; block * 32.0 < s.Beats() - 1e-9; ++block) {
            const auto& phrase = block % 2 == 0 ? first : second;
            for (const auto& n : phrase) {
                double at = block * 32.0 + n.beat;
                // Leaving the loop here relies on the phrase's notes being in time order.
                if (at >= s.Beats() - 1e-9) break;
                double seconds = s.Seconds(n.beats * 0.95);
                // The breath noise is seeded by position in eighths of a beat: beat 4.5 gives 36.
                Flute(s.Out(), s.At(at), seconds, n.note, 0.16, 0.15, static_cast<uint64_t>(at * 8));
                if (level >= 10) Lead(s.Out(), s.At(at), seconds, n.note - 12, 0.07, 0.3, -0.3);
            }
        }
    }
}

} // namespace

Canvas Hollowmere() {
    TrackPlan plan{themes::hollowmereTempoTable, 32, 0.28, 2.4};
    return RenderTrack(plan, [](Segment& s, int index) { compose(s, index, static_cast<uint64_t>(index)); });
}

// Level 7 lets the flute and bell be heard but stops short of the kick and snare, which enter at
// level 8.
Canvas HollowmerePreview() {
    return RenderLoop(94, 32, 7, 0.28, [](Segment& s) { compose(s, 7, 77); });
}

} // namespace synth
