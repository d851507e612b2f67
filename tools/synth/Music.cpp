/*
 * Renders music from a tempo table and supplies the pad, bass, arpeggio and melody helpers that
 * songs are composed with. RenderTrack works out where each segment starts, composes the segments
 * in parallel on canvases of their own, then mixes them in table order into one track. RenderLoop
 * does the same work for a single segment on the calling thread. The drawing helpers reach the
 * canvas through a Segment, which turns beats into frames and seconds, while MakePhrase draws
 * nothing and returns notes for the caller to play.
 */
#include "Music.h"

#include "Instruments.h"

#include <algorithm>
#include <future>

namespace synth {

Canvas RenderTrack(const TrackPlan& plan, const Composer& compose) {
    std::vector<double> beats;
    // Holds one entry more than the table: segment i spans starts[i] to starts[i + 1], and the
    // last entry is the length of the whole track.
    std::vector<int64_t> starts{0};
    double seconds = 0;
    for (const auto& entry : plan.table) {
        double b = entry.beats >= themes::endlessBeats ? plan.endlessRecordedBeats : entry.beats;
        beats.push_back(b);
        // The sum is kept in seconds and converted afresh for each boundary, so rounding errors
        // don't build up. 32 beats at 120 bpm add 16 s.
        seconds += b * 60.0 / entry.bpm;
        starts.push_back(secondsToFrames(seconds));
    }
    std::vector<std::future<Canvas>> parts;
    for (size_t i = 0; i < plan.table.size(); ++i) {
        // The tasks read plan, beats, starts and compose by reference, which holds because each
        // future is waited for before this function returns. compose runs on several threads at
        // once, so it must not change shared state without a lock. The index is captured by value
        // because the loop variable moves on.
        parts.push_back(std::async(std::launch::async, [&, i] {
            Canvas canvas(starts[i + 1] - starts[i], true);
            Segment segment(canvas, plan.table[i].bpm, beats[i], static_cast<int>(i));
            compose(segment, static_cast<int>(i));
            canvas.AddReverb(plan.reverb, plan.reverbRoom);
            canvas.RemoveOffset();
            return canvas;
        }));
    }
    Canvas track(starts.back(), false);
    for (size_t i = 0; i < parts.size(); ++i)
        track.Mix(parts[i].get(), starts[i]);
    return track;
}

Canvas RenderLoop(double bpm, double beats, int level, double reverb,
                  const std::function<void(Segment&)>& compose) {
    Canvas canvas(secondsToFrames(beats * 60.0 / bpm), true);
    Segment segment(canvas, bpm, beats, level);
    compose(segment);
    canvas.AddReverb(reverb, 1.8);
    canvas.RemoveOffset();
    return canvas;
}

void PadChord(Segment& s, double beat, double beats, const Chord& chord, double gain, double brightness) {
    // The pad stops 0.05 s early to leave a small gap before the next chord, so the span must last
    // longer than that.
    Pad(s.Out(), s.At(beat), s.Seconds(beats) - 0.05, chord.pad, gain, brightness);
}

void BassLine(Segment& s, double beat, double beats, const Chord& chord, double gain, int style) {
    // Higher segments get a brighter bass: 0.25 at level 0, 0.45 at level 4.
    double brightness = 0.25 + 0.05 * s.Level();
    if (style == 0) {
        Bass(s.Out(), s.At(beat), s.Seconds(beats * 0.9), chord.bass, gain, brightness);
        return;
    }
    // style 1: driving eighths; style 2: eighths with an octave jump on the off-beats
    for (double b = 0; b < beats; b += 0.5) {
        // Steps of 0.5 are exact in binary, so the remainder is exactly 0 or 0.5 and can be
        // compared with zero.
        bool offBeat = std::fmod(b, 1.0) != 0;
        double note = chord.bass + (style == 2 && offBeat ? 12 : 0);
        Bass(s.Out(), s.At(beat + b), s.Seconds(0.4), note, gain * (offBeat ? 0.8 : 1.0), brightness);
    }
}

void Arpeggio(Segment& s, double beat, double beats, const Chord& chord, double step, double gain,
              uint64_t seed) {
    const double pattern[] = {chord.pad[0] + 12, chord.pad[1] + 12, chord.pad[2] + 12, chord.pad[1] + 12,
                              chord.pad[0] + 24, chord.pad[2] + 12, chord.pad[1] + 12, chord.pad[2] + 12};
    int n = 0;
    // The small tolerance drops an extra note when rounding leaves the summed steps just short of
    // the end. step must be positive or the loop never finishes.
    for (double b = 0; b < beats - 1e-9; b += step, ++n) {
        double pan = (n % 2 == 0 ? -0.4 : 0.4);
        // Each pluck lasts one and a half steps, so it overlaps the next, and takes its own seed.
        Pluck(s.Out(), s.At(beat + b), s.Seconds(step * 1.5), pattern[n % 8],
              gain * (n % 4 == 0 ? 1.0 : 0.75), pan, seed + static_cast<uint64_t>(n));
    }
}

// Each chord covers one bar of four beats. At least one scale note must lie between low and high,
// because the tune starts from the middle of the list of pitches.
std::vector<MelodyNote> MakePhrase(std::span<const Chord> chords, std::span<const int> scale, double low,
                                   double high, uint64_t seed) {
    // Rhythms of one bar, in beats.
    static const std::vector<std::vector<double>> rhythms = {
        {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {1, 0.5, 0.5, 2}, {0.5, 0.5, 1, 2},
        {2, 1, 1},    {1, 1, 2},        {3, 1},           {1.5, 1.5, 1},
    };
    Rng rng(seed);
    std::vector<double> pitches; // every scale note in range
    for (int octave = 0; octave < 10; ++octave) {
        for (int degree : scale) {
            double note = octave * 12 + degree;
            if (note >= low && note <= high) pitches.push_back(note);
        }
    }
    // steps of the tune move along the scale, so the notes must be in order of pitch
    std::sort(pitches.begin(), pitches.end());
    // Compares pitches modulo the octave; adding 120 keeps the remainder from going negative. From
    // 69 with chord tones 60, 64 and 67, the candidates 67 and 72 are 2 and 3 away, so 67 wins. On
    // a tie the lower pitch stays, and without a match the starting note is returned.
    auto nearestChordTone = [&](double from, const Chord& chord) {
        double best = from;
        double distance = 1e9;
        for (double p : pitches) {
            for (double tone : chord.pad) {
                if (std::fmod(p - tone + 120, 12.0) != 0) continue;
                if (std::abs(p - from) < distance) {
                    distance = std::abs(p - from);
                    best = p;
                }
            }
        }
        return best;
    };
    std::vector<MelodyNote> phrase;
    size_t at = pitches.size() / 2;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        // The last bar takes the {3, 1} rhythm, so the phrase settles on a long chord tone.
        const auto& rhythm =
            bar + 1 == chords.size() ? rhythms[6] : rhythms[static_cast<size_t>(rng.Below(8))];
        double beat = 0;
        for (size_t n = 0; n < rhythm.size(); ++n) {
            double note;
            if (n == 0) {
                note = nearestChordTone(pitches[at], chords[bar]);
            } else {
                int step = rng.Below(5) - 2; // -2..2 scale steps
                at = static_cast<size_t>(
                    std::clamp<int>(static_cast<int>(at) + step, 0, static_cast<int>(pitches.size()) - 1));
                note = pitches[at];
            }
            // The chord tone was chosen by pitch, so its index is looked up again for the next
            // step to start from it.
            at = static_cast<size_t>(std::find(pitches.begin(), pitches.end(), note) - pitches.begin());
            // an occasional rest on a weak beat lets the tune breathe
            if (n > 0 && rng.Uniform() < 0.12) {
                beat += rhythm[n];
                continue;
            }
            phrase.push_back({static_cast<double>(bar) * 4 + beat, rhythm[n], note});
            beat += rhythm[n];
        }
    }
    return phrase;
}

} // namespace synth
