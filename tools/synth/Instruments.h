#pragma once
// The instruments: each writes one note (or hit) into a canvas at a frame. Gains are linear;
// pans run from -1 (left) to 1 (right); notes are MIDI numbers (60 = middle C).
#include "Canvas.h"

#include <span>

namespace synth {

void Kick(Canvas& canvas, int64_t at, double gain);
void Snare(Canvas& canvas, int64_t at, double gain);
void Hat(Canvas& canvas, int64_t at, double gain, bool open, uint64_t seed);
void Shaker(Canvas& canvas, int64_t at, double gain, uint64_t seed);
// A soft hand drum, tuned to a note.
void Tom(Canvas& canvas, int64_t at, double note, double gain);

void Bass(Canvas& canvas, int64_t at, double seconds, double note, double gain, double brightness);
// Detuned saws through a slow low-pass; brightness 0..1 opens the filter.
void Pad(Canvas& canvas, int64_t at, double seconds, std::span<const double> notes, double gain,
         double brightness);
void Lead(Canvas& canvas, int64_t at, double seconds, double note, double gain, double brightness,
          double pan);
// Plucked string (Karplus-Strong).
void Pluck(Canvas& canvas, int64_t at, double seconds, double note, double gain, double pan, uint64_t seed);
// Two-operator FM bell.
void Bell(Canvas& canvas, int64_t at, double note, double gain, double decaySeconds, double pan);
// Breathy flute: sine and a little filtered noise, with a late vibrato.
void Flute(Canvas& canvas, int64_t at, double seconds, double note, double gain, double pan, uint64_t seed);

} // namespace synth
