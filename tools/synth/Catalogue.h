#pragma once
#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace synth {

// One file of the asset folder.
struct Recording {
    std::string resource; // "Audio/HardDrop" -> <assets>/Audio/HardDrop.ogg
    std::function<Canvas()> render;
    double peakDb;          // level of the loudest sample before encoding
    float quality;          // Vorbis quality, -0.1..1
    bool isMusic;           // music is soft-limited rather than only scaled
    double expectedSeconds; // rough length, to start the longest renders first
};

const std::vector<Recording>& Catalogue();

} // namespace synth
