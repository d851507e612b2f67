#pragma once
// Per-operation timings for benchmarks that must report a median and a tail, not only a mean.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

class Percentiles {
public:
    explicit Percentiles(std::size_t expected) { nanoseconds_.reserve(expected); }

    template <typename Operation> void Time(Operation&& operation) {
        auto start = std::chrono::steady_clock::now();
        operation();
        auto end = std::chrono::steady_clock::now();
        nanoseconds_.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }

    // Adds p50, p99 and max (in microseconds) to the benchmark's counters.
    void Report(benchmark::State& state) {
        if (nanoseconds_.empty()) return;
        std::sort(nanoseconds_.begin(), nanoseconds_.end());
        auto at = [&](double fraction) {
            return nanoseconds_[static_cast<std::size_t>(fraction *
                                                         static_cast<double>(nanoseconds_.size() - 1))] /
                   1000;
        };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = nanoseconds_.back() / 1000;
    }

private:
    std::vector<double> nanoseconds_;
};
