/*
 * Picks the build's platform name at compile time; any other target counts as Linux.
 */
#include "engine/Device.h"

namespace engine {

std::string Device::BuildPlatform() {
#if defined(__APPLE__)
    return "STANDALONE_MAC";
#elif defined(_WIN32)
    return "STANDALONE_WINDOWS";
#else
    return "STANDALONE_LINUX";
#endif
}

} // namespace engine
