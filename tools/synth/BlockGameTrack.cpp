/*
 * Composes the default game track and its preview from synthesized instruments. Both go through
 * composeSegment, which lays chords, bass, arpeggio, drums and melody over a segment, so a change
 * to the arrangement reaches both recordings. The segment's level decides which layers play and
 * how busy they are.
 */
#include "Instruments.h"
#include "Music.h"
#include "Songs.h"

namespace synth {
namespace {

// MIDI note numbers: a low root, then three pad notes. The pads stay between 55 and 65, so chords
// change by small steps; Am to F moves only 64 to 65.
const Chord Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}},
    Em{40, {55, 59, 64}};
// Sixteen bars: the verse twice, then the answer twice.
const std::array<Chord, 16> progression{Am, F, C, G, Am, F, C, G, F, G, Em, Am, F, G, Em, Am};
// Pitch classes counted from C = 0, listed from A upwards.
const int aMinor[] = {9, 11, 0, 2, 4, 5, 7};

// Layers build up with the level: silence at 0, kicks on beats 0 and 2 from 1, off-beat hats from
// 2, snares from 3, a kick on every beat from 4.
void drums(Segment& s) {
    const int level = s.Level();
    for (int bar = 0; bar < s.Bars(); ++bar) {
        double b0 = bar * 4.0;
        bool lastOfFour = bar % 4 == 3;
        for (int beat = 0; beat < 4; ++beat) {
            double b = b0 + beat;
            if (level >= 4 || (level >= 1 && beat % 2 == 0)) Kick(s.Out(), s.At(b), 0.55 + 0.02 * level);
            if (level >= 3 && beat % 2 == 1) Snare(s.Out(), s.At(b), 0.28 + 0.01 * level);
            if (level >= 6 && beat == 3) Snare(s.Out(), s.At(b + 0.75), 0.08); // ghost note
        }
        if (level >= 7 && bar % 2 == 1) Kick(s.Out(), s.At(b0 + 3.5), 0.4);
        if (level >= 2) {
            double step = level >= 5 ? 0.25 : 0.5;
            for (double h = 0; h < 4; h += step) {
                // The exact comparison works because steps of 0.25 and 0.5 have no rounding error
                // in binary.
                bool offBeat = std::fmod(h, 1.0) == 0.5;
                if (level < 5 && !offBeat) continue;
                bool open = level >= 7 && offBeat && std::fmod(h, 2.0) == 1.5;
                double accent = offBeat ? 1.0 : 0.6;
                // The last argument differs for every hit: h * 16 stays below 64, so bar 1 at h
                // 0.25 gives 68 and no bar overlaps the next.
                Hat(s.Out(), s.At(b0 + h), 0.1 * accent, open, static_cast<uint64_t>(bar * 64 + h * 16));
            }
        }
        // a snare run into every fourth bar at the top level
        if (level >= 8 && lastOfFour) {
            // Four hits across the bar's last beat, swelling from 0.1 to 0.25.
            for (int n = 0; n < 4; ++n)
                Snare(s.Out(), s.At(b0 + 3 + n * 0.25), 0.1 + 0.05 * n);
        }
    }
}

void composeSegment(Segment& s) {
    const int level = s.Level();
    double brightness = 0.15 + 0.08 * level;
    for (int bar = 0; bar < s.Bars(); ++bar) {
        // Wraps after sixteen bars, so bar 16 starts on Am again.
        const Chord& chord = progression[static_cast<size_t>(bar) % progression.size()];
        double b = bar * 4.0;
        // The pad gives way as layers join: 0.26 alone, 0.136 at level 8.
        PadChord(s, b, 4, chord, level == 0 ? 0.26 : 0.2 - 0.008 * level, brightness);
        if (level >= 1) BassLine(s, b, 4, chord, 0.3, level >= 6 ? 2 : level >= 3 ? 1 : 0);
        // the plucked arpeggio runs from the first segment, quicker as the game speeds up
        double step = level >= 6 ? 0.25 : level >= 4 ? 0.5 : 1.0;
        Arpeggio(s, b, 4, chord, step, level < 4 ? 0.2 : 0.16, static_cast<uint64_t>(bar * 31));
        // a chime on every other bar's downbeat gives the early segments a little sparkle
        if (level >= 2 && level < 6 && bar % 2 == 0)
            Bell(s.Out(), s.At(b), chord.pad[2] + 24, 0.07, 0.5, 0.5);
    }
    drums(s);
    if (level >= 5) {
        // The melody: an eight-bar phrase over the verse, its answer over the answer's chords.
        std::span<const Chord> verse(progression.data(), 8), answer(progression.data() + 8, 8);
        auto first = MakePhrase(verse, aMinor, 69, 84, 1234);
        auto second = MakePhrase(answer, aMinor, 69, 86, 5678);
        // Only whole 32-beat blocks get a melody, and the small margin absorbs rounding: 64 beats
        // hold two blocks, 48 hold one. Even blocks fall on the verse chords and odd ones on the
        // answer's, matching the progression.
        for (int block = 0; (block + 1) * 32.0 <= s.Beats() + 1e-9; ++block) {
            const auto& phrase = block % 2 == 0 ? first : second;
            for (const auto& n : phrase) {
                double at = block * 32.0 + n.beat;
                // Held for nine tenths of its length to separate it from the next note. Higher
                // levels double it an octave up (+12) and, in answer blocks, add a bell a fifth up
                // (+7).
                Lead(s.Out(), s.At(at), s.Seconds(n.beats * 0.9), n.note, 0.16, 0.3 + 0.06 * level, -0.1);
                if (level >= 7)
                    Lead(s.Out(), s.At(at), s.Seconds(n.beats * 0.9), n.note + 12, 0.06, 0.5, 0.3);
                if (level >= 8 && block % 2 == 1) Bell(s.Out(), s.At(at), n.note + 7, 0.05, 0.3, -0.5);
            }
        }
    }
}

} // namespace

Canvas BlockGameTrack() {
    // Uses the game's own table, so segment boundaries agree with it: 64 beats at 120 bpm make 32
    // seconds each. Changing that table means rendering the track again.
    TrackPlan plan{themes::defaultTempoTable, 32, 0.18, 1.8};
    return RenderTrack(plan, [](Segment& s, int) { composeSegment(s); });
}

Canvas BlockGameTrackPreview() {
    return RenderLoop(120, 32, 5, 0.18, [](Segment& s) { composeSegment(s); });
}

} // namespace synth
