#pragma once
#include "Canvas.h"

#include <string>

namespace synth {

struct WrittenFile {
    int64_t frames = 0; // as decoded back from the file
    double peakDb = 0;  // highest sample of the decoded file, dBFS
    size_t bytes = 0;
};

// Encodes the canvas as Ogg Vorbis at `path` (written beside it, then renamed into place), decodes
// it back and checks its length and peak. Vorbis can overshoot the source's peak slightly; if the
// decoded peak reaches `ceilingDb`, the canvas is encoded again a little quieter.
// Throws std::runtime_error on failure.
WrittenFile WriteOgg(const std::string& path, Canvas& canvas, float quality, double ceilingDb = -1.0);

} // namespace synth
