/*
 * Supplies the signal blocks that the instruments and the canvas are built from, all working at
 * one fixed sample rate. Sources and filters are small objects that carry their state from one
 * sample to the next, so a voice needs its own instances and must call them once per frame, in
 * order. Envelopes are the opposite: pure functions of the time since the note began. Noise comes
 * from seeded generators, so equal seeds give equal sound.
 */
#pragma once
// Small building blocks of the synthesiser: noise, oscillators, envelopes, filters, reverb.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace synth {

constexpr int sampleRate = 48000;
constexpr double twoPi = 2 * std::numbers::pi;

// Equal temperament around note 69 at 440 Hz: twelve notes double the pitch, so note 57 gives 220
// Hz. Fractional notes work too.
inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
// Decibels of amplitude, not power: -20 dB gives 0.1.
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
// Rounds to the nearest frame rather than down: 0.45 s gives 21600.
inline int64_t secondsToFrames(double seconds) {
    return std::llround(seconds * sampleRate);
}

// Deterministic noise and choices: every render of a file gives the same bytes.
class Rng {
public:
    // The + 1 turns seed 0 into state 1; from an all-zero state the shifts in Next() could never
    // escape.
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double Bipolar() { return Uniform() * 2 - 1; }
    // Uniform() stays below 1, so a positive n gives 0 to n - 1.
    int Below(int n) { return static_cast<int>(Uniform() * n); }

private:
    uint64_t state_;
};

// Band-limited saw and pulse by polyBLEP: bright without the aliasing whistle of naive ramps.
inline double polyBlep(double t, double dt) {
    // Just after the jump. At t = 0 this gives -1, so Saw() yields 2 * 0 - 1 + 1 = 0, the middle
    // of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // Just before the jump, the correction climbs towards +1 and pulls the saw's top down to the
    // same middle.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Phase is counted in cycles, not radians. The waveform methods all step the same phase, so
// calling two of them per frame on one oscillator would double its pitch.
class Oscillator {
public:
    explicit Oscillator(double phase = 0) : phase_(phase) {}
    double Sine(double hz) { return std::sin(twoPi * advance(hz)); }
    double Saw(double hz) {
        double dt = hz / sampleRate;
        double t = advance(hz);
        return 2 * t - 1 - polyBlep(t, dt);
    }
    double Pulse(double hz, double width = 0.5) {
        double dt = hz / sampleRate;
        double t = advance(hz);
        double value = t < width ? 1.0 : -1.0;
        value += polyBlep(t, dt);
        // The pulse also jumps at t = width. Shifting the phase makes that point wrap to 0, so the
        // same correction fits there, with its sign reversed because this jump goes down.
        double shifted = t + (1 - width);
        shifted -= std::floor(shifted);
        return value - polyBlep(shifted, dt);
    }
    // Runs from -1 at t = 0 to 1 at t = 0.5 and back. It has corners but no jumps, so it needs no
    // polyBLEP.
    double Triangle(double hz) {
        double t = advance(hz);
        return 1 - 4 * std::abs(t - 0.5);
    }

private:
    // Returns the phase before stepping, in [0, 1).
    double advance(double hz) {
        double t = phase_;
        phase_ += hz / sampleRate;
        // Wrapping on every step keeps the phase small, so precision does not fade over a long
        // note.
        phase_ -= std::floor(phase_);
        return t;
    }
    double phase_;
};

// Attack, decay, sustain, release in seconds; the gate closes at `hold` seconds after the start.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.2;

    // Zero-length stages are skipped by the comparisons before they could divide by zero.
    double At(double t, double hold) const {
        if (t < 0) return 0;
        auto gated = [&](double u) {
            if (u < attack) return u / attack;
            if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < hold) return gated(t);
        double r = t - hold;
        if (r >= release) return 0;
        // The release starts from the level reached when the gate closed. With the default 0.005 s
        // attack, a hold of 0.0025 s releases from 0.5 instead of jumping to the sustain level.
        return gated(hold) * (1 - r / release);
    }
    double Length(double hold) const { return hold + release; }
};

// `seconds` is the time to fall to 1/e, about 0.37, not to silence; after five times as long about
// 0.007 is left.
inline double expDecay(double t, double seconds) {
    return std::exp(-t / seconds);
}

// State-variable filter (Chamberlin, two passes per sample for stability at high cutoffs).
class Filter {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    explicit Filter(Kind kind = Kind::LowPass) : kind_(kind) {}

    double Process(double in, double cutoffHz, double resonance = 0.7) {
        // The 2.0 accounts for the two passes per sample. Cutoffs are capped at 9600 Hz, which
        // holds f to about 0.62. The cutoff may change on each call, as the state is independent
        // of it.
        double f = 2 * std::sin(std::numbers::pi * std::min(cutoffHz, sampleRate * 0.2) / (2.0 * sampleRate));
        double q = 1.0 / std::max(resonance, 0.5);
        double out = 0;
        for (int pass = 0; pass < 2; ++pass) {
            low_ += f * band_;
            double high = in - low_ - q * band_;
            band_ += f * high;
            out = kind_ == Kind::LowPass ? low_ : kind_ == Kind::HighPass ? high : band_;
        }
        return out;
    }

private:
    Kind kind_;
    double low_ = 0, band_ = 0;
};

// A small Schroeder reverb: four combs and two all-passes per side, slightly different per side.
class Reverb {
public:
    explicit Reverb(double roomSeconds = 1.6, double damping = 0.35) {
        static constexpr int combLengths[4] = {1557, 1617, 1491, 1422};
        static constexpr int allPassLengths[2] = {556, 441};
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 4; ++i) {
                int length = combLengths[i] + side * 23;
                double delaySeconds = static_cast<double>(length) / sampleRate;
                combs_[side][i].line.assign(static_cast<size_t>(length), 0.0);
                // Chosen so that the trips made in roomSeconds multiply to 0.001, or -60 dB. For
                // 1557 frames and 1.6 s the feedback is about 0.87. roomSeconds must be above
                // zero.
                combs_[side][i].feedback = std::pow(10.0, -3.0 * delaySeconds / roomSeconds);
                combs_[side][i].damping = damping;
            }
            for (int i = 0; i < 2; ++i)
                allPasses_[side][i].line.assign(allPassLengths[i] + side * 23, 0.0);
        }
    }

    // Wet signal only.
    void Process(double inLeft, double inRight, double& outLeft, double& outRight) {
        double in[2] = {inLeft, inRight};
        double out[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            // Both sides hear the same mono sum; the stereo width comes from the right side's
            // lines being 23 frames longer. The 0.25 offsets the summing of four combs.
            double mono = (in[0] + in[1]) * 0.5 * 0.25;
            for (auto& comb : combs_[side]) {
                double delayed = comb.line[comb.at];
                // A one-pole low-pass inside the loop, so high frequencies die away sooner than
                // low ones.
                comb.store = delayed * (1 - comb.damping) + comb.store * comb.damping;
                comb.line[comb.at] = mono + comb.store * comb.feedback;
                comb.at = (comb.at + 1) % comb.line.size();
                out[side] += delayed;
            }
            for (auto& pass : allPasses_[side]) {
                double delayed = pass.line[pass.at];
                double value = -out[side] + delayed;
                // Must run before out[side] is replaced, since the line stores this stage's input
                // and the next stage takes its output.
                pass.line[pass.at] = out[side] + delayed * 0.5;
                pass.at = (pass.at + 1) % pass.line.size();
                out[side] = value;
            }
        }
        outLeft = out[0];
        outRight = out[1];
    }

private:
    struct Comb {
        std::vector<double> line;
        size_t at = 0;
        double feedback = 0.8, damping = 0.3, store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        size_t at = 0;
    };
    Comb combs_[2][4];
    AllPass allPasses_[2][2];
};

} // namespace synth
