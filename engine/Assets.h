#pragma once
#include <string>
#include <string_view>

namespace engine {

// The built asset folder: resources are loaded by paths such as "Sprites/blank_tile" below it.
// Found, in order: SetAssetDir, $ELEMORA_ASSETS, <exe>/assets, <exe>/../share/elemora/assets,
// the build tree's asset folder.
const std::string& AssetDir();
void SetAssetDir(std::string dir);

// Full path of a resource file: AssetPath("Sprites/blank_tile", ".png").
std::string AssetPath(std::string_view resource, std::string_view extension = "");

} // namespace engine
