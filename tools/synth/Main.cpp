// elemora_synth: renders the game's sounds and music into the asset folder.
//   elemora_synth ASSET_DIR [--only RESOURCE]...
#include "Catalogue.h"
#include "OggWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace synth;

// Brings the render to its intended peak. Music is pushed a little past it into a soft limiter,
// so one stray transient does not make a whole track quiet.
void level(Canvas& canvas, const Recording& recording) {
    canvas.RemoveOffset();
    double peak = canvas.Peak();
    if (peak <= 0) return;
    double target = dbToGain(recording.peakDb);
    if (recording.isMusic) {
        canvas.Scale(target * 1.15 / peak);
        canvas.SoftLimit(target);
    } else {
        canvas.Scale(target / peak);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ASSET_DIR [--only RESOURCE]...\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::vector<std::string> only;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--only") only.emplace_back(argv[i + 1]);
    }

    std::vector<const Recording*> work;
    for (const auto& recording : Catalogue()) {
        if (only.empty() || std::find(only.begin(), only.end(), recording.resource) != only.end()) {
            work.push_back(&recording);
        }
    }
    // Longest first, so the long tracks do not start last and hold up the build.
    std::sort(work.begin(), work.end(),
              [](const Recording* a, const Recording* b) { return a->expectedSeconds > b->expectedSeconds; });

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printing;
    auto worker = [&] {
        for (size_t i = next++; i < work.size(); i = next++) {
            const Recording& recording = *work[i];
            try {
                auto path = out / (recording.resource + ".ogg");
                std::filesystem::create_directories(path.parent_path());
                Canvas canvas = recording.render();
                level(canvas, recording);
                WrittenFile written = WriteOgg(path.string(), canvas, recording.quality);
                std::lock_guard lock(printing);
                std::printf("%-44s %8.3f s  peak %6.2f dBFS  %7zu KB\n", recording.resource.c_str(),
                            static_cast<double>(written.frames) / sampleRate, written.peakDb,
                            written.bytes / 1024);
            } catch (const std::exception& error) {
                std::lock_guard lock(printing);
                std::fprintf(stderr, "elemora_synth: %s: %s\n", recording.resource.c_str(), error.what());
                failed = true;
            }
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& thread : pool)
        thread.join();
    std::fflush(stdout);
    return failed ? 1 : 0;
}
