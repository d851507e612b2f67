/*
 * Locates the asset folder and builds resource paths below it. The first AssetDir call searches
 * the candidates and stores the result for later calls, unless SetAssetDir has already supplied a
 * folder.
 */
#include "engine/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace engine {
namespace {
std::string& assetDir() {
    static std::string dir;
    return dir;
}

fs::path executableDir() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the empty path makes the search skip both folders relative to
    // the executable.
    return error ? fs::path() : exe.parent_path();
}

std::string findAssetDir() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("ELEMORA_ASSETS"); env && *env) candidates.emplace_back(env);
    fs::path exe = executableDir();
    if (!exe.empty()) {
        candidates.push_back(exe / "assets");
        candidates.push_back(exe / ".." / ELEMORA_INSTALL_ASSET_DIR);
    }
    candidates.emplace_back(ELEMORA_BUILD_ASSET_DIR);
    for (const auto& dir : candidates) {
        std::error_code error;
        // The error_code overloads report an unreadable candidate as no match instead of throwing.
        if (fs::is_directory(dir, error)) return fs::weakly_canonical(dir, error).string();
    }
    return ELEMORA_BUILD_ASSET_DIR;
}
} // namespace

const std::string& AssetDir() {
    // Empty means not yet found, so setting an empty folder triggers a new search.
    if (assetDir().empty()) assetDir() = findAssetDir();
    return assetDir();
}

void SetAssetDir(std::string dir) {
    assetDir() = std::move(dir);
}

std::string AssetPath(std::string_view resource, std::string_view extension) {
    std::string path = AssetDir();
    path += '/';
    path += resource;
    path += extension;
    return path;
}

} // namespace engine
