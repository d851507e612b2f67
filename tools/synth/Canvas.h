#pragma once
#include "Dsp.h"

#include <cstdint>
#include <vector>

namespace synth {

// A stereo buffer that sounds are written into. A looping canvas wraps what runs past its end to
// its start, so a segment or loop repeats without a cut-off tail.
class Canvas {
public:
    Canvas(int64_t frames, bool wraps) : left_(frames, 0.0), right_(frames, 0.0), wraps_(wraps) {}

    int64_t Frames() const { return static_cast<int64_t>(left_.size()); }
    bool Wraps() const { return wraps_; }

    void Add(int64_t frame, double left, double right) {
        int64_t frames = Frames();
        if (frames == 0) return;
        if (frame < 0 || frame >= frames) {
            if (!wraps_) return;
            frame %= frames;
            if (frame < 0) frame += frames;
        }
        left_[frame] += left;
        right_[frame] += right;
    }
    // Equal-power pan: -1 left, 0 centre, 1 right.
    void AddPanned(int64_t frame, double value, double pan) {
        double angle = (pan + 1) * std::numbers::pi / 4;
        Add(frame, value * std::cos(angle) * std::numbers::sqrt2,
            value * std::sin(angle) * std::numbers::sqrt2);
    }

    void Mix(const Canvas& other, int64_t at, double gain = 1) {
        for (int64_t i = 0; i < other.Frames(); ++i)
            Add(at + i, other.left_[i] * gain, other.right_[i] * gain);
    }

    // Adds a reverb of the whole canvas. A wrapping canvas is run through the reverb twice and only
    // the second pass kept, so the tail at its end continues into its start.
    void AddReverb(double wet, double roomSeconds = 1.6) {
        Reverb reverb(roomSeconds);
        int passes = wraps_ ? 2 : 1;
        std::vector<double> wetLeft(left_.size()), wetRight(right_.size());
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t i = 0; i < left_.size(); ++i)
                reverb.Process(left_[i], right_[i], wetLeft[i], wetRight[i]);
        }
        for (size_t i = 0; i < left_.size(); ++i) {
            left_[i] += wetLeft[i] * wet;
            right_[i] += wetRight[i] * wet;
        }
    }

    // Removes any offset and rumble below about 20 Hz (a one-pole high-pass); a wrapping canvas
    // is filtered twice and the second pass kept, as with the reverb.
    void RemoveOffset() {
        constexpr double r = 0.9974; // pole for about 20 Hz at 48 kHz
        for (auto* channel : {&left_, &right_}) {
            double previousIn = 0, previousOut = 0;
            std::vector<double> out(channel->size());
            for (int pass = 0; pass < (wraps_ ? 2 : 1); ++pass) {
                for (size_t i = 0; i < channel->size(); ++i) {
                    double in = (*channel)[i];
                    previousOut = in - previousIn + r * previousOut;
                    previousIn = in;
                    out[i] = previousOut;
                }
            }
            *channel = std::move(out);
        }
    }

    double Peak() const {
        double peak = 0;
        for (size_t i = 0; i < left_.size(); ++i)
            peak = std::max({peak, std::abs(left_[i]), std::abs(right_[i])});
        return peak;
    }
    void Scale(double gain) {
        for (auto& value : left_)
            value *= gain;
        for (auto& value : right_)
            value *= gain;
    }
    // Soft saturation for busy mixes: transparent below about half scale.
    void SoftLimit(double ceiling) {
        auto limit = [ceiling](double v) {
            double knee = ceiling * 0.6;
            double a = std::abs(v);
            if (a <= knee) return v;
            double over = (a - knee) / (ceiling - knee);
            return std::copysign(knee + (ceiling - knee) * std::tanh(over), v);
        };
        for (auto& value : left_)
            value = limit(value);
        for (auto& value : right_)
            value = limit(value);
    }
    void FadeIn(double seconds) {
        int64_t n = std::min(Frames(), secondsToFrames(seconds));
        for (int64_t i = 0; i < n; ++i) {
            double g = static_cast<double>(i) / static_cast<double>(n);
            left_[i] *= g * g;
            right_[i] *= g * g;
        }
    }
    void FadeOut(double seconds) {
        int64_t n = std::min(Frames(), secondsToFrames(seconds));
        for (int64_t i = 0; i < n; ++i) {
            double g = static_cast<double>(i) / static_cast<double>(n);
            left_[Frames() - 1 - i] *= g * g;
            right_[Frames() - 1 - i] *= g * g;
        }
    }

    const std::vector<double>& Left() const { return left_; }
    const std::vector<double>& Right() const { return right_; }
    std::vector<double>& Left() { return left_; }
    std::vector<double>& Right() { return right_; }

private:
    std::vector<double> left_, right_;
    bool wraps_;
};

} // namespace synth
