#pragma once
#include "engine/Texture.h"

#include <string>

namespace engine::platform {

// Reads a PNG (or another format the platform knows) into RGBA pixels; an empty image when the
// file is missing or unreadable.
Image ReadImageFile(const std::string& path);

} // namespace engine::platform
