/*
 * Synthesizes the game's effects and ambient loops from oscillators, filtered noise and struck
 * notes. A typical effect makes a canvas of fixed length, fills it frame by frame through
 * forFrames, adds bells, toms or bubbles on top and returns it. Noise comes from generators with
 * constant seeds, and oscillators and filters keep state from frame to frame, so frames must be
 * visited in order and each voice needs its own filter. The two ambient sounds instead build on
 * noise and modulation that repeat with the loop's period.
 */
#include "Sounds.h"

#include "Instruments.h"

namespace synth {
namespace {

Canvas shortSound(double seconds) {
    return Canvas(secondsToFrames(seconds), false);
}

// Calls body once per frame in rising order with the time in seconds and the frame index. The
// order matters because the bodies advance oscillators, filters and random generators.
template <typename Body> void forFrames(Canvas& canvas, Body body) {
    for (int64_t i = 0; i < canvas.Frames(); ++i)
        body(static_cast<double>(i) / sampleRate, i);
}

// A rising-pitch sine blip: the sound of a bubble.
void bubble(Canvas& canvas, int64_t at, double hz, double seconds, double gain, double pan) {
    Oscillator osc;
    for (int64_t i = 0; i < secondsToFrames(seconds); ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // The pitch climbs in a straight line to 2.6 times its start: 500 Hz ends near 1300 Hz.
        double f = hz * (1 + 1.6 * t / seconds);
        // The 3 ms ramp keeps the start from clicking, and the decay scales with the length, so
        // short and long bubbles have the same shape.
        double env = std::min(1.0, t / 0.003) * expDecay(t, seconds * 0.35);
        canvas.AddPanned(at + i, osc.Sine(f) * env * gain, pan);
    }
}

// Periodic noise: the same random sequence repeats every `period` frames.
class LoopNoise {
public:
    // The whole period is drawn up front, so later reads are repeatable. period must be above
    // zero, since At divides by the size.
    LoopNoise(int64_t period, uint64_t seed) : values_(static_cast<size_t>(period)) {
        Rng rng(seed);
        for (auto& value : values_)
            value = rng.Bipolar();
    }
    double At(int64_t frame) const { return values_[static_cast<size_t>(frame) % values_.size()]; }

private:
    std::vector<double> values_;
};

} // namespace

Canvas HardDrop() {
    Canvas canvas = shortSound(0.5);
    Oscillator body;
    Rng rng(11);
    Filter low;
    forFrames(canvas, [&](double t, int64_t i) {
        // The sine drops quickly from well above 48 Hz to 48 Hz, which gives the hit its punch
        // before the low body takes over.
        double thump = body.Sine(48 + 150 * expDecay(t, 0.025)) * expDecay(t, 0.12);
        double grit = low.Process(rng.Bipolar(), 900 + 2500 * expDecay(t, 0.01)) * expDecay(t, 0.035) * 0.5;
        double v = thump + grit;
        canvas.Add(i, v, v);
    });
    return canvas;
}

Canvas BlockMove() {
    Canvas canvas = shortSound(0.09);
    Oscillator tone;
    Rng rng(3);
    Filter band(Filter::Kind::BandPass);
    forFrames(canvas, [&](double t, int64_t i) {
        double env = std::min(1.0, t / 0.001) * expDecay(t, 0.014);
        // The tone slides from 1350 Hz to 1170 Hz over the 0.09 s. The linear slide would reach
        // zero at 0.675 s, so a much longer sound needs another curve.
        double v = (tone.Sine(1350 - 2000 * t) * 0.7 + band.Process(rng.Bipolar(), 3200, 2) * 0.5) * env;
        canvas.Add(i, v, v);
    });
    return canvas;
}

Canvas Break(int variant) {
    Canvas canvas = shortSound(0.75);
    // Any variant other than 1 gives the second sound, with its own seed, base note and side.
    Rng rng(variant == 1 ? 101 : 202);
    // Glassy partials: a crisp crack over a short, bright chord that rings out.
    const double base = variant == 1 ? 76 : 79; // E5 or G5
    // Semitones above the base: from 76 the chord is 76, 83, 88, 92, 95 and 100.
    const double partials[] = {0, 7, 12, 16, 19, 24};
    for (int p = 0; p < 6; ++p) {
        double note = base + partials[p] + rng.Bipolar() * 0.08;
        // Starts are staggered by 4 ms plus up to 10 ms of chance, so the sixth note begins within
        // about 30 ms and the chord still sounds like one crack.
        int64_t at = secondsToFrames(0.004 * p + rng.Uniform() * 0.01);
        Bell(canvas, at, note, 0.16 / (1 + 0.25 * p), 0.09 + 0.03 * rng.Uniform(), rng.Bipolar() * 0.6);
    }
    Filter high(Filter::Kind::HighPass), band(Filter::Kind::BandPass);
    forFrames(canvas, [&](double t, int64_t i) {
        double crack = high.Process(rng.Bipolar(), 3000) * expDecay(t, 0.03) * 0.45;
        // The band falls from 7000 to 3000 Hz over 0.4 s and then stays there, because the ratio
        // is capped at 1.
        double shimmer =
            band.Process(rng.Bipolar(), 7000 - 4000 * std::min(1.0, t / 0.4), 3) * expDecay(t, 0.12) * 0.35;
        canvas.AddPanned(i, crack + shimmer, variant == 1 ? -0.15 : 0.15);
    });
    return canvas;
}

Canvas VoidTechBonus() {
    Canvas canvas = shortSound(1.4);
    const double notes[] = {69, 73, 76, 81, 85, 88};
    for (int n = 0; n < 6; ++n) {
        // Six notes 60 ms apart move across the stereo field from -0.6 to 0.6.
        Bell(canvas, secondsToFrames(0.06 * n), notes[n], 0.35, 0.25, -0.6 + 0.24 * n);
    }
    Oscillator sweep;
    Filter low;
    forFrames(canvas, [&](double t, int64_t i) {
        // Half a sine wave over the first 0.5 s. The cap then holds it at sin(pi), practically
        // zero, so the sweep is gone while the bells ring on.
        double swell = std::sin(std::numbers::pi * std::min(1.0, t / 0.5)) * 0.2;
        double v = low.Process(sweep.Saw(110 + 330 * t), 400 + 2000 * t) * swell;
        canvas.Add(i, v, v);
    });
    canvas.AddReverb(0.35, 1.2);
    // Fading after the reverb takes the tail down too; in the other order the tail would be cut
    // off at the end of the canvas.
    canvas.FadeOut(0.3);
    return canvas;
}

Canvas GemTwinkle() {
    Canvas canvas = shortSound(1.0);
    Bell(canvas, 0, 88, 0.45, 0.16, -0.3);                     // E7
    Bell(canvas, secondsToFrames(0.07), 95, 0.35, 0.2, 0.3);   // B7
    Bell(canvas, secondsToFrames(0.14), 100, 0.25, 0.25, 0.0); // E8
    canvas.AddReverb(0.3, 1.0);
    canvas.FadeOut(0.25);
    return canvas;
}

Canvas CoinTwinkle() {
    Canvas canvas = shortSound(0.45);
    Oscillator square;
    Filter low;
    forFrames(canvas, [&](double t, int64_t i) {
        // One oscillator plays both notes, so the pitch changes at 0.07 s without restarting the
        // wave.
        double hz = t < 0.07 ? midiToHz(83) : midiToHz(88); // B5 then E6
        // The first note is held and the decay counts from 0.07 s, so the level has no jump where
        // the second note begins. The bell below enters at the same moment.
        double env = std::min(1.0, t / 0.002) * (t < 0.07 ? 1.0 : expDecay(t - 0.07, 0.11));
        double v = low.Process(square.Pulse(hz, 0.5), 5000) * env * 0.5;
        canvas.Add(i, v, v);
    });
    Bell(canvas, secondsToFrames(0.07), 100, 0.1, 0.08, 0.2);
    return canvas;
}

Canvas Ting() {
    Canvas canvas = shortSound(1.8);
    Bell(canvas, 0, 81, 0.5, 0.45, 0);    // A5
    Bell(canvas, 0, 93, 0.12, 0.25, 0.2); // a bright overtone an octave up
    canvas.AddReverb(0.25, 1.4);
    canvas.FadeOut(0.4);
    return canvas;
}

Canvas SpinnerWhoosh() {
    Canvas canvas = shortSound(0.8);
    Rng rng(41);
    Filter band(Filter::Kind::BandPass);
    forFrames(canvas, [&](double t, int64_t i) {
        double u = t / 0.8;
        double cutoff = 300 + 3500 * std::sin(std::numbers::pi * u);
        // The power moves the loudest point forward: u to the 0.7 reaches one half at u = 0.37,
        // about 0.3 s, while the filter is highest at 0.4 s. The swoosh therefore peaks before it
        // is brightest.
        double env = std::sin(std::numbers::pi * std::pow(u, 0.7));
        double v = band.Process(rng.Bipolar(), cutoff, 1.6) * env * env;
        canvas.AddPanned(i, v, -0.8 + 1.6 * u);
    });
    return canvas;
}

Canvas VoidAbsorb() {
    Canvas canvas = shortSound(0.8);
    Oscillator a, b;
    Rng rng(5);
    Filter low;
    forFrames(canvas, [&](double t, int64_t i) {
        double u = t / 0.8;
        // Rises to full level at u = 0.8, which is 0.64 s of the 0.8 s, then drops sharply. The
        // 0.64 must follow if the length or the turning point changes, or the level will jump
        // there.
        double swell = u < 0.8 ? std::pow(u / 0.8, 2) : expDecay(t - 0.64, 0.025);
        // Falls two octaves at an even musical rate: 660 Hz, 330 Hz halfway, 165 Hz at the end.
        double hz = 660 * std::pow(0.25, u);
        double tone = a.Sine(hz) * 0.6 + b.Triangle(hz * 1.5) * 0.25;
        double suck = low.Process(rng.Bipolar(), 500 + 3000 * (1 - u)) * 0.4;
        double v = (tone + suck) * swell;
        canvas.Add(i, v, v);
    });
    return canvas;
}

Canvas Wind() {
    Canvas canvas = shortSound(0.8);
    Rng rng(77);
    Filter band(Filter::Kind::BandPass), band2(Filter::Kind::BandPass);
    forFrames(canvas, [&](double t, int64_t i) {
        double u = t / 0.8;
        double env = std::sin(std::numbers::pi * u);
        // Both filters take the same noise value, so whistle and breath sound like one gust rather
        // than two sources.
        double noise = rng.Bipolar();
        double whistle = band.Process(noise, 900 + 700 * std::sin(twoPi * u), 4.0);
        double breath = band2.Process(noise, 2400, 0.8) * 0.5;
        canvas.AddPanned(i, (whistle + breath) * env * env, 0.6 * std::sin(twoPi * u));
    });
    return canvas;
}

Canvas Splash() {
    Canvas canvas = shortSound(0.7);
    Rng rng(13);
    Filter band(Filter::Kind::BandPass);
    forFrames(canvas, [&](double t, int64_t i) {
        double env = std::min(1.0, t / 0.004) * expDecay(t, 0.07);
        double v = band.Process(rng.Bipolar(), 2500 - 1500 * std::min(1.0, t / 0.3), 1.0) * env;
        canvas.Add(i, v, v);
    });
    for (int b = 0; b < 9; ++b) {
        // Later bubbles are quieter. Each starts by 0.37 s and lasts at most 0.1 s, so all of them
        // end inside the 0.7 s canvas. They share the generator with the noise above, so a new
        // canvas length also changes the bubbles.
        double at = 0.02 + rng.Uniform() * 0.35;
        bubble(canvas, secondsToFrames(at), 500 + rng.Uniform() * 900, 0.05 + rng.Uniform() * 0.05,
               0.25 * (1 - at), rng.Bipolar() * 0.7);
    }
    return canvas;
}

Canvas Flame() {
    Canvas canvas = shortSound(0.8);
    Rng rng(29);
    Filter low, band(Filter::Kind::BandPass);
    forFrames(canvas, [&](double t, int64_t i) {
        double u = t / 0.8;
        // Swells over 0.12 s and dies away with the square of the remaining time. It drives the
        // roar's cutoff as well, so the fire is brightest when loudest.
        double env = std::min(1.0, t / 0.12) * (1 - u) * (1 - u);
        double roar = low.Process(rng.Bipolar(), 400 + 900 * env) * 1.2;
        double hiss = band.Process(rng.Bipolar(), 5000, 0.7) * 0.15;
        // Each frame has a 0.0015 chance of a pop, about 15 in 10000 frames. Pops skip the swell
        // and follow only the fade, so they can occur from the start.
        double crackle = rng.Uniform() < 0.0015 ? rng.Bipolar() * 0.8 : 0;
        canvas.AddPanned(i, (roar + hiss) * env + crackle * (1 - u), 0.15 * std::sin(twoPi * 3 * u));
    });
    return canvas;
}

Canvas Earth() {
    Canvas canvas = shortSound(0.6);
    Oscillator body;
    Rng rng(17);
    Filter low;
    forFrames(canvas, [&](double t, int64_t i) {
        double thud = body.Sine(70 + 40 * expDecay(t, 0.03)) * expDecay(t, 0.14);
        double gravel = low.Process(rng.Bipolar(), 1500) * expDecay(t, 0.08) * 0.5;
        // The right side gets slightly less gravel, which sets the noise a little off centre while
        // the thud stays in the middle.
        canvas.Add(i, thud + gravel, thud + gravel * 0.9);
    });
    // a few pebbles settling after the thud
    for (int p = 0; p < 5; ++p) {
        int64_t at = secondsToFrames(0.08 + rng.Uniform() * 0.3);
        Tom(canvas, at, 70 + rng.Uniform() * 12, 0.08);
    }
    return canvas;
}

Canvas WaterStreamLoop() {
    // The noise, the modulations and the canvas must share this length; if one differed, the loop
    // point would be heard.
    const int64_t period = secondsToFrames(4.0);
    Canvas canvas(period, true);
    // Separate seeds make the two sides independent, which gives the stream its width.
    LoopNoise noiseLeft(period, 61), noiseRight(period, 62);
    Filter lowLeft, lowRight, bandLeft(Filter::Kind::BandPass), bandRight(Filter::Kind::BandPass);
    Rng rng(63);
    // Two passes over the period; only the second is written, with every filter settled.
    for (int pass = 0; pass < 2; ++pass) {
        for (int64_t i = 0; i < period; ++i) {
            double u = static_cast<double>(i) / static_cast<double>(period);
            // Modulations complete whole cycles in the period, so they meet at the loop point.
            double flow = 0.8 + 0.2 * std::sin(twoPi * 2 * u) * std::sin(twoPi * 3 * u + 1);
            // Sweeps between 1200 and 2400 Hz, with the right band a tenth higher.
            double rush = 1800 + 600 * std::sin(twoPi * 5 * u);
            double l = lowLeft.Process(noiseLeft.At(i), 900) * 0.9 +
                       bandLeft.Process(noiseLeft.At(i), rush, 1.5) * 0.5;
            double r = lowRight.Process(noiseRight.At(i), 900) * 0.9 +
                       bandRight.Process(noiseRight.At(i), rush * 1.1, 1.5) * 0.5;
            // Filters start empty, so the beginning of the first pass would not match its end.
            // After one full period they carry the state that the end of the loop leaves behind.
            if (pass == 1) canvas.Add(i, l * flow, r * flow);
        }
    }
    // Droplets, wrapped around the loop point like everything else.
    for (int d = 0; d < 14; ++d) {
        // A droplet may start close to the end; the looping canvas carries the rest of it to the
        // beginning.
        bubble(canvas, static_cast<int64_t>(rng.Uniform() * static_cast<double>(period)),
               700 + rng.Uniform() * 1200, 0.04 + rng.Uniform() * 0.04, 0.12, rng.Bipolar() * 0.8);
    }
    return canvas;
}

Canvas WindAmbient() {
    // Intro and loop end at 14.75 s, so 1.25 s of the loop's beginning follows the jump point.
    constexpr double introSeconds = 6.75, loopSeconds = 8.0, totalSeconds = 16.0;
    const int64_t period = secondsToFrames(loopSeconds);
    Canvas loop(period, true);
    LoopNoise noiseLeft(period, 71), noiseRight(period, 72);
    Filter lowLeft, lowRight, bandLeft(Filter::Kind::BandPass), bandRight(Filter::Kind::BandPass);
    for (int pass = 0; pass < 2; ++pass) {
        for (int64_t i = 0; i < period; ++i) {
            double u = static_cast<double>(i) / static_cast<double>(period);
            double gust = 0.55 + 0.3 * std::sin(twoPi * u + 0.5) + 0.15 * std::sin(twoPi * 3 * u);
            double pitch = 500 + 350 * std::sin(twoPi * 2 * u) + 150 * std::sin(twoPi * 5 * u + 2);
            double l = lowLeft.Process(noiseLeft.At(i), 350) * 0.8 +
                       bandLeft.Process(noiseLeft.At(i), pitch, 3) * 0.35;
            double r = lowRight.Process(noiseRight.At(i), 350) * 0.8 +
                       bandRight.Process(noiseRight.At(i), pitch * 1.08, 3) * 0.35;
            if (pass == 1) loop.Add(i, l * gust, r * gust * (0.9 + 0.1 * std::sin(twoPi * u)));
        }
    }
    // A distant, very soft chord under the wind, ringing across the loop point.
    const double chord[] = {50, 57, 62, 64};
    // Ends 0.6 s before the loop does, leaving the release and the reverb to bridge the gap. The
    // reverb is added here, on the looping canvas, so that its tail repeats as well.
    Pad(loop, 0, loopSeconds - 0.6, chord, 0.05, 0.1);
    loop.AddReverb(0.25, 2.5);

    // The track: the loop's last 6.75 s fade in, then the loop runs from its start onward, so the
    // stretch from 6.75 s to 14.75 s is exactly one period and the jump back is seamless.
    Canvas track(secondsToFrames(totalSeconds), false);
    const int64_t intro = secondsToFrames(introSeconds);
    for (int64_t i = 0; i < track.Frames(); ++i) {
        // The remainder of a negative number is negative in C++, so the period is added and the
        // remainder taken again. Frame 0 lies 6.75 s before the loop starts and maps to 1.25 s
        // into it; the frame at the end of the intro maps to 0.
        int64_t phase = ((i - intro) % period + period) % period;
        // The curve starts gently: halfway through the intro the level is about 0.35.
        double fade = i < intro ? std::pow(static_cast<double>(i) / static_cast<double>(intro), 1.5) : 1.0;
        track.Add(i, loop.Left()[phase] * fade, loop.Right()[phase] * fade);
    }
    return track;
}

} // namespace synth
