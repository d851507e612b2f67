/*
 * Synthesises single notes and hits, adding them to whatever the canvas already holds. Each call
 * creates its own oscillators, filters and noise, computes one sample per frame from the time
 * since the note began, and hands it to the canvas, which wraps or drops frames beyond its end. No
 * state outlives a call, so the same arguments give the same sound. Notes with an envelope run
 * past `seconds` by their release time.
 */
#include "Instruments.h"

namespace synth {
namespace {

// Runs body(t, i) for every frame of a note that lasts `seconds`.
template <typename Body> void forFrames(int64_t frames, Body body) {
    // Time is derived from the frame number rather than summed, so no rounding error builds up.
    for (int64_t i = 0; i < frames; ++i)
        body(static_cast<double>(i) / sampleRate, i);
}

} // namespace

void Kick(Canvas& canvas, int64_t at, double gain) {
    Oscillator osc;
    forFrames(secondsToFrames(0.45), [&](double t, int64_t i) {
        // The pitch drops from 155 Hz towards 45 Hz; after 0.03 s it is near 85 Hz. This fall
        // gives the drum its thump.
        double hz = 45 + 110 * expDecay(t, 0.03);
        double body = osc.Sine(hz) * expDecay(t, 0.16);
        // A 4 ms ramp from 0.3 to zero sharpens the start.
        double click = t < 0.004 ? (1 - t / 0.004) * 0.3 : 0;
        double v = (body + click) * gain;
        canvas.Add(at + i, v, v);
    });
}

void Snare(Canvas& canvas, int64_t at, double gain) {
    Oscillator osc;
    // Seeding from the frame gives hits at different places different noise, yet repeats it
    // exactly on the next render.
    Rng rng(static_cast<uint64_t>(at) + 7);
    Filter high(Filter::Kind::HighPass), low(Filter::Kind::LowPass);
    forFrames(secondsToFrames(0.3), [&](double t, int64_t i) {
        double tone = osc.Sine(185 - 30 * t) * expDecay(t, 0.05) * 0.6;
        // The two filters in series leave a band of noise between roughly 1400 and 9000 Hz.
        double noise = low.Process(high.Process(rng.Bipolar(), 1400), 9000) * expDecay(t, 0.09);
        double v = (tone + noise) * gain;
        canvas.AddPanned(at + i, v, -0.05);
    });
}

void Hat(Canvas& canvas, int64_t at, double gain, bool open, uint64_t seed) {
    Rng rng(seed);
    Filter high(Filter::Kind::HighPass);
    // Open and closed hats share their noise and filter; they differ only in decay and length.
    double decay = open ? 0.16 : 0.025;
    forFrames(secondsToFrames(open ? 0.5 : 0.12), [&](double t, int64_t i) {
        double v = high.Process(rng.Bipolar(), 7500) * expDecay(t, decay) * gain;
        canvas.AddPanned(at + i, v, 0.3);
    });
}

void Shaker(Canvas& canvas, int64_t at, double gain, uint64_t seed) {
    Rng rng(seed);
    Filter band(Filter::Kind::BandPass);
    forFrames(secondsToFrames(0.12), [&](double t, int64_t i) {
        // The 15 ms rise softens the onset. Decay is already running, so the envelope peaks at
        // about 0.65, not 1.
        double envelope = std::min(1.0, t / 0.015) * expDecay(t, 0.035);
        double v = band.Process(rng.Bipolar(), 6000, 1.2) * envelope * gain;
        canvas.AddPanned(at + i, v, -0.35);
    });
}

void Tom(Canvas& canvas, int64_t at, double note, double gain) {
    Oscillator osc;
    double hz = midiToHz(note);
    Rng rng(static_cast<uint64_t>(at));
    Filter low(Filter::Kind::LowPass);
    forFrames(secondsToFrames(0.6), [&](double t, int64_t i) {
        // The pitch starts 40% high and settles within a few hundredths of a second: note 45
        // begins at 154 Hz and falls to 110 Hz.
        double body = osc.Sine(hz * (1 + 0.4 * expDecay(t, 0.02))) * expDecay(t, 0.22);
        double skin = low.Process(rng.Bipolar(), 1200) * expDecay(t, 0.02) * 0.4;
        double v = (body + skin) * gain;
        canvas.AddPanned(at + i, v, 0.1);
    });
}

void Bass(Canvas& canvas, int64_t at, double seconds, double note, double gain, double brightness) {
    Oscillator saw, sub;
    Filter low;
    Adsr envelope{0.006, 0.15, 0.75, 0.08};
    double hz = midiToHz(note);
    forFrames(secondsToFrames(envelope.Length(seconds)), [&](double t, int64_t i) {
        // The cutoff follows the note, so low and high notes keep a similar tone. At brightness
        // 0.5 it starts at 7 times the pitch and sinks towards 4 times.
        double cutoff = hz * (2 + 10 * brightness * (0.4 + 0.6 * expDecay(t, 0.12)));
        // The sine runs at the note's own pitch, not an octave lower, and bypasses the filter to
        // keep the fundamental firm.
        double tone = low.Process(saw.Saw(hz), cutoff, 0.9) * 0.7 + sub.Sine(hz) * 0.6;
        double v = tone * envelope.At(t, seconds) * gain;
        canvas.Add(at + i, v, v);
    });
}

void Pad(Canvas& canvas, int64_t at, double seconds, std::span<const double> notes, double gain,
         double brightness) {
    Adsr envelope{0.35, 0.5, 0.85, 0.6};
    int64_t frames = secondsToFrames(envelope.Length(seconds));
    // Dividing by the root of the note count keeps big chords from growing much louder: three
    // notes get 0.58 each. The floor of 1 avoids dividing by zero for an empty chord.
    double voiceGain = gain / std::sqrt(static_cast<double>(std::max<size_t>(1, notes.size())));
    for (size_t n = 0; n < notes.size(); ++n) {
        double hz = midiToHz(notes[n]);
        // Spread starting phases keep the saws from all jumping on the same frame.
        Oscillator left1(0.1 * n), left2(0.37 + 0.1 * n), right1(0.61 + 0.1 * n), right2(0.83 + 0.1 * n);
        Filter lowLeft, lowRight;
        forFrames(frames, [&](double t, int64_t i) {
            double env = envelope.At(t, seconds);
            double cutoff = hz * 1.5 + 2500 * brightness * env;
            // Each side mixes a slightly flat and a slightly sharp saw. At 220 Hz the left pair
            // beats about 1.5 times a second; the right uses other offsets, which widens the
            // sound.
            double l = left1.Saw(hz * 0.996) + left2.Saw(hz * 1.003);
            double r = right1.Saw(hz * 1.004) + right2.Saw(hz * 0.997);
            double g = env * voiceGain * 0.5;
            canvas.Add(at + i, lowLeft.Process(l, cutoff) * g, lowRight.Process(r, cutoff) * g);
        });
    }
}

void Lead(Canvas& canvas, int64_t at, double seconds, double note, double gain, double brightness,
          double pan) {
    Oscillator pulse, saw, vibrato;
    Filter low;
    Adsr envelope{0.01, 0.12, 0.7, 0.12};
    double hz = midiToHz(note);
    forFrames(secondsToFrames(envelope.Length(seconds)), [&](double t, int64_t i) {
        // Vibrato waits 0.25 s, then grows over 0.3 s to 0.6% of the pitch, so short notes stay
        // steady.
        double depth = std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * 0.006;
        double f = hz * (1 + depth * vibrato.Sine(5.5));
        double env = envelope.At(t, seconds);
        // a narrow pulse sits off centre: take its mean out so the mix keeps no offset
        double tone = (pulse.Pulse(f, 0.32) - (2 * 0.32 - 1)) * 0.5 + saw.Saw(f * 1.002) * 0.35;
        double v = low.Process(tone, f * (2 + 8 * brightness * (0.5 + 0.5 * env)), 0.8) * env * gain;
        canvas.AddPanned(at + i, v, pan);
    });
}

void Pluck(Canvas& canvas, int64_t at, double seconds, double note, double gain, double pan, uint64_t seed) {
    // The loop's delay is its whole samples, half a sample for the averaging filter, and the
    // fraction left over in a first-order all-pass, so every note is in tune with the pads.
    double period = std::max(3.0, sampleRate / midiToHz(note));
    // The extra 0.1 keeps the fraction at 0.1 or more, holding the all-pass coefficient well below
    // 1. For note 69 the period is 109.09, so whole is 108, fraction 0.59 and tuning 0.26. The
    // shortest period, 3, still leaves a line of two samples.
    auto whole = static_cast<size_t>(std::floor(period - 0.5 - 0.1));
    double fraction = period - 0.5 - static_cast<double>(whole);
    double tuning = (1 - fraction) / (1 + fraction);
    std::vector<double> line(whole);
    Rng rng(seed);
    Filter shape;
    for (auto& value : line)
        value = shape.Process(rng.Bipolar(), 4000);
    size_t index = 0;
    double previous = 0, allPassIn = 0, allPassOut = 0;
    double ring = std::max(seconds, 0.4);
    int64_t frames = secondsToFrames(ring + 0.6);
    forFrames(frames, [&](double t, int64_t i) {
        double current = line[index];
        // Averaging neighbours wears down high frequencies faster than low ones, as on a real
        // string; 0.998 makes the whole loop lose energy.
        double averaged = 0.5 * (current + previous) * 0.998;
        previous = current;
        // Uses the all-pass input and output of the previous frame, so allPassIn may only be
        // updated afterwards.
        allPassOut = tuning * averaged + allPassIn - tuning * allPassOut;
        allPassIn = averaged;
        line[index] = allPassOut;
        index = (index + 1) % whole;
        // The string rings for at least 0.4 s however short the note, then fades; the 0.6 s tail
        // brings it below 1%.
        double damp = t < ring ? 1.0 : expDecay(t - ring, 0.12);
        canvas.AddPanned(at + i, current * gain * damp, pan);
    });
}

void Bell(Canvas& canvas, int64_t at, double note, double gain, double decaySeconds, double pan) {
    Oscillator modulator;
    double hz = midiToHz(note);
    forFrames(secondsToFrames(decaySeconds * 5), [&](double t, int64_t i) {
        // The modulation fades faster than the loudness, so the strike is rich in overtones and
        // the tail is nearly a pure sine.
        double index = 2.2 * expDecay(t, decaySeconds * 0.4);
        // A ratio of 3.5 puts partials between the harmonics, which gives the metallic colour.
        double phaseMod = index * modulator.Sine(hz * 3.5);
        double tone = std::sin(twoPi * hz * t + phaseMod);
        // A 2 ms rise avoids a click at the start.
        double attack = std::min(1.0, t / 0.002);
        canvas.AddPanned(at + i, tone * attack * expDecay(t, decaySeconds) * gain, pan);
    });
}

void Flute(Canvas& canvas, int64_t at, double seconds, double note, double gain, double pan, uint64_t seed) {
    Oscillator tone, overtone, vibrato;
    Rng rng(seed);
    Filter breath(Filter::Kind::BandPass);
    Adsr envelope{0.06, 0.1, 0.85, 0.15};
    double hz = midiToHz(note);
    forFrames(secondsToFrames(envelope.Length(seconds)), [&](double t, int64_t i) {
        double depth = std::min(1.0, std::max(0.0, t - 0.3) / 0.4) * 0.005;
        double f = hz * (1 + depth * vibrato.Sine(5));
        double env = envelope.At(t, seconds);
        // The breath is noise in a band around the octave above the note, and it follows the
        // vibrato.
        double air = breath.Process(rng.Bipolar(), f * 2, 2.0) * 0.15;
        double v = (tone.Sine(f) + 0.18 * overtone.Sine(f * 2) + air) * env * gain;
        canvas.AddPanned(at + i, v, pan);
    });
}

} // namespace synth
