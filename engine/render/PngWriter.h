#pragma once
#include "engine/Texture.h"

#include <string>

namespace engine::render {

// Writes RGBA pixels as PNG with fast compression; false (and a log line) on failure.
bool WritePng(const std::string& path, const Image& image);

} // namespace engine::render
