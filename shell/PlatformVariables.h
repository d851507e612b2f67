#pragma once
#include <string>
#include <string_view>

namespace shell {

// What kind of build is running; decides the platform name and whether the client talks to the
// development server on this machine.
enum class BuildKind {
    IPhone, // iPhone and iPad builds
    Android,
    Web,
    Editor,
    StandaloneMac,
    StandaloneWindows,
    StandaloneLinux,
    Other,
};

// Names accepted by --platform: "IPHONE", "ANDROID", "WEBGL", "EDITOR", "STANDALONE_MAC",
// "STANDALONE_WINDOWS", "STANDALONE_LINUX" (and "IPAD", the same build as "IPHONE"). Anything
// else is Other.
BuildKind BuildKindFromName(std::string_view name);
// The build this binary is.
BuildKind NativeBuildKind();

// Screen width ÷ height, capped at 16:9.
float ScreenRatioFor(int screenWidth, int screenHeight);
// The full-screen panels are 15 units high, as high as the game view, and 33 wide, which covers
// screens up to 2.2:1; a wider screen widens them (plus a margin) so no bare background shows.
float PanelWidthFor(int screenWidth, int screenHeight);
// 15 world units, and upright the taller view's 25 with a margin.
float PanelHeightFor(int screenWidth, int screenHeight);

struct PlatformVariables {
    float screenRatio = 0;
    float panelWidth = 33;
    bool isIpad = false;
    std::string currentPlatform; // empty: left unset
    bool isLocal = true;
};

PlatformVariables PlatformVariablesFor(BuildKind build, std::string_view deviceModel, int screenWidth,
                                       int screenHeight);

} // namespace shell
