#pragma once
#include <string>

namespace engine {

// Facts about the machine the game runs on. The runner's options may set them for tests.
class Device {
public:
    static int ScreenWidth() { return width_; }
    static int ScreenHeight() { return height_; }
    static const std::string& Model() { return model_; }
    // The game's platform name ("STANDALONE_LINUX", "ANDROID", ...).
    static const std::string& Platform() { return platform_; }
    static bool InternetReachable() { return reachable_; }
    // The platform of this build.
    static std::string BuildPlatform();

    static void SetScreenSize(int width, int height) { width_ = width, height_ = height; }
    static void SetModel(std::string model) { model_ = std::move(model); }
    static void SetPlatform(std::string platform) { platform_ = std::move(platform); }
    static void SetInternetReachable(bool reachable) { reachable_ = reachable; }

private:
    static inline int width_ = 1280, height_ = 720;
    static inline std::string model_ = "PC";
    static inline std::string platform_ = BuildPlatform();
    static inline bool reachable_ = true;
};

} // namespace engine
