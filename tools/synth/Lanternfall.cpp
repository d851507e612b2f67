/*
 * Composes the Lanternfall track and its preview from two 32-beat tunes, each with a chord for
 * every bar. RenderTrack is given the tempo table and composeSegment, which picks the tune and a
 * level from the segment's index. variation then writes backing and melody into the segment,
 * adding or exchanging instruments as the level rises, so the music grows fuller along with the
 * tempo.
 */
#include "Instruments.h"
#include "Music.h"
#include "Songs.h"

namespace synth {
namespace {

struct Note {
    double note; // 0 is a rest
    double beats;
};

// Our own tune in E minor: a lilting verse (eight bars) and a broad second part (eight bars).
const std::vector<Note> verse{
    {64, 0.5}, {67, 0.5}, {71, 1},   {69, 0.5}, {67, 0.5}, {66, 1}, // bar 1
    {64, 1.5}, {71, 0.5}, {74, 1},   {72, 1},                       // bar 2
    {71, 0.5}, {72, 0.5}, {74, 0.5}, {76, 0.5}, {79, 1},   {78, 1}, // bar 3
    {76, 3},   {0, 1},                                              // bar 4
    {76, 0.5}, {74, 0.5}, {72, 1},   {71, 0.5}, {69, 0.5}, {67, 1}, // bar 5
    {69, 1.5}, {71, 0.5}, {72, 1},   {69, 1},                       // bar 6
    {67, 0.5}, {66, 0.5}, {64, 0.5}, {66, 0.5}, {67, 1},   {71, 1}, // bar 7
    {64, 3},   {0, 1},                                              // bar 8
};
// The lengths add up to 32 beats, as in the verse; a change must keep that sum, or the tune and
// its eight bars of chords drift apart.
const std::vector<Note> slowPart{
    {79, 2}, {78, 1}, {76, 1}, {74, 2}, {71, 2}, {72, 2}, {74, 1}, {76, 1}, {71, 4}, {76, 2},
    {74, 1}, {72, 1}, {71, 2}, {69, 2}, {67, 1}, {69, 1}, {71, 1}, {66, 1}, {64, 4},
};

// The first number is the chord's root in a low octave, the other three its upper voices, kept
// between 54 and 64 so that they move little from chord to chord.
const Chord Em{40, {55, 59, 64}}, G{43, {55, 59, 62}}, C{48, {55, 60, 64}}, D{38, {54, 57, 62}},
    Am{45, {57, 60, 64}}, Bm{47, {54, 59, 62}};
const std::array<Chord, 8> verseChords{Em, Em, G, C, Am, D, C, Em};
const std::array<Chord, 8> slowChords{G, Bm, C, Em, C, Am, D, Em};

// Plays 32 beats of the tune starting at `beat`; the segment's level picks the arrangement.
void variation(Segment& s, double beat, bool slow, int level) {
    const auto& tune = slow ? slowPart : verse;
    const auto& chords = slow ? slowChords : verseChords;
    // Runs from 0.15 at level 0 to 0.85 at level 10, within the 0 to 1 that Pad expects.
    double brightness = 0.15 + 0.07 * level;

    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[static_cast<size_t>(bar)];
        double b = beat + bar * 4.0;
        PadChord(s, b, 4, chord, level < 2 ? 0.16 : 0.12, brightness);
        if (level >= 1) BassLine(s, b, 4, chord, 0.28, level >= 7 ? 2 : level >= 4 ? 1 : 0);
        // Level 6 leaves the arpeggio out; from level 8 it returns in steps half as long.
        if (level >= 5 && level != 6)
            Arpeggio(s, b, 4, chord, level >= 8 ? 0.25 : 0.5, 0.12, static_cast<uint64_t>(bar));
        for (int q = 0; q < 4; ++q) {
            double at = b + q;
            // Beats one and three at first, then all four from level 6.
            if (level >= 2 && (q % 2 == 0 || level >= 6)) Kick(s.Out(), s.At(at), 0.5 + 0.02 * level);
            if (level >= 4 && q % 2 == 1) Snare(s.Out(), s.At(at), 0.26);
            if (level >= 2 && level < 5)
                Shaker(s.Out(), s.At(at + 0.5), 0.2, static_cast<uint64_t>(bar * 8 + q));
            if (level >= 5) {
                double step = level >= 8 ? 0.25 : 0.5;
                for (double h = 0; h < 1; h += step) {
                    // The steps 0.5 and 0.25 are exact in binary, so comparing h with == works.
                    // The seed differs for each hit: bar 1, q 2, h 0.5 gives 32 + 8 + 2 = 42.
                    // Steps finer than 0.25 would repeat seeds.
                    Hat(s.Out(), s.At(at + h), h == 0 ? 0.05 : 0.1, level >= 9 && h == 0.5 && q == 3,
                        static_cast<uint64_t>(bar * 32 + q * 4 + h * 4));
                }
            }
        }
        // A snare fill on the last beat of bars four and eight, swelling from 0.1 to 0.22.
        if (level >= 9 && bar % 4 == 3) {
            for (int n = 0; n < 4; ++n)
                Snare(s.Out(), s.At(b + 3 + 0.25 * n), 0.1 + 0.04 * n);
        }
    }

    // The tune: a music box at first, then a plucked string, then the lead, doubled at the top.
    double at = beat;
    for (const auto& n : tune) {
        if (n.note > 0) {
            // Sounding for 92% of the written length leaves a small gap before the next note.
            double seconds = s.Seconds(n.beats * 0.92);
            if (level <= 1) {
                Bell(s.Out(), s.At(at), n.note + 12, 0.2, 0.35, 0.1);
            } else if (level <= 3) {
                Pluck(s.Out(), s.At(at), seconds, n.note, 0.35, 0.0, static_cast<uint64_t>(at * 4));
                if (level == 3) Bell(s.Out(), s.At(at), n.note + 12, 0.06, 0.25, 0.4);
            } else {
                Lead(s.Out(), s.At(at), seconds, n.note, 0.15, 0.3 + 0.05 * level, -0.05);
                if (level >= 7) Lead(s.Out(), s.At(at), seconds, n.note - 12, 0.08, 0.4, 0.35);
                if (level >= 9) Bell(s.Out(), s.At(at), n.note + 12, 0.04, 0.2, -0.4);
            }
        }
        // Rests advance the position too, which keeps the notes after them on the beat.
        at += n.beats;
    }
}

void composeSegment(Segment& s, int index) {
    // Even segments play the verse, odd ones the slow part; the long last one plays both.
    if (s.Beats() >= 64) {
        variation(s, 0, false, 10);
        variation(s, 32, true, 10);
        return;
    }
    // The index doubles as the level: segment 7 plays the slow part at level 7. A variation fills
    // 32 beats, the length of each table segment but the last.
    variation(s, 0, index % 2 == 1, index);
}

} // namespace

Canvas Lanternfall() {
    // The table also sets the game's segment boundaries through its JSON twin, so both must change
    // together, and the recording must be rendered again.
    TrackPlan plan{themes::lanternfallTempoTable, 32, 0.2, 1.6};
    return RenderTrack(plan, composeSegment);
}

Canvas LanternfallPreview() {
    // Matches segment 6 of the full track: the verse at level 6 and 108 bpm, about 17.8 seconds
    // long.
    return RenderLoop(108, 32, 6, 0.2, [](Segment& s) { variation(s, 0, false, 6); });
}

} // namespace synth
