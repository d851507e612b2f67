/*
 * Works out platform settings from a build kind, a device model and a screen size. The kind comes
 * from a platform name or from the compiler's target macros, and PlatformVariablesFor joins the
 * size helpers with a switch on that kind. The functions keep no state, so the size helpers can be
 * called again whenever the screen changes.
 */
#include "shell/PlatformVariables.h"

#include <algorithm>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace shell {

BuildKind BuildKindFromName(std::string_view name) {
    if (name == "IPHONE" || name == "IPAD") return BuildKind::IPhone;
    if (name == "ANDROID") return BuildKind::Android;
    if (name == "WEBGL") return BuildKind::Web;
    if (name == "EDITOR") return BuildKind::Editor;
    if (name == "STANDALONE_MAC") return BuildKind::StandaloneMac;
    if (name == "STANDALONE_WINDOWS") return BuildKind::StandaloneWindows;
    if (name == "STANDALONE_LINUX") return BuildKind::StandaloneLinux;
    return BuildKind::Other;
}

// Android is tested before Linux because its compilers define __linux__ too.
BuildKind NativeBuildKind() {
#if defined(__ANDROID__)
    return BuildKind::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return BuildKind::IPhone;
#else
    return BuildKind::StandaloneMac;
#endif
#elif defined(__EMSCRIPTEN__)
    return BuildKind::Web;
#elif defined(_WIN32)
    return BuildKind::StandaloneWindows;
#elif defined(__linux__)
    return BuildKind::StandaloneLinux;
#else
    return BuildKind::Other;
#endif
}

float ScreenRatioFor(int screenWidth, int screenHeight) {
    constexpr float kWidest = 1.7777778f;
    if (screenHeight <= 0) return kWidest;
    // 800 by 600 gives 1.333, while 2400 by 1080 would give 2.222 and is cut to 1.7777778.
    return std::min(static_cast<float>(screenWidth) / static_cast<float>(screenHeight), kWidest);
}

float PanelWidthFor(int screenWidth, int screenHeight) {
    constexpr float kPanelWidth = 33, kMargin = 1;
    if (screenHeight <= 0) return kPanelWidth;
    const float viewHeight = screenHeight > screenWidth ? 25.0f : 15.0f;
    const float viewWidth = viewHeight * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // The margin counts before the comparison, so the panel grows once the view is wider than 32
    // units. At 2400 by 1000 the view is 15 * 2.4 = 36 wide and the panel 37; at 1920 by 1080 it
    // is about 26.7, and the panel stays 33.
    return std::max(kPanelWidth, viewWidth + kMargin);
}

float PanelHeightFor(int screenWidth, int screenHeight) {
    // The view's height, and a margin once the view is upright (its band above and below the well).
    constexpr float kPanelHeight = 15, kUprightViewHeight = 25, kMargin = 1;
    // A square screen does not count as upright and gets 15.
    return screenHeight > screenWidth ? kUprightViewHeight + kMargin : kPanelHeight;
}

PlatformVariables PlatformVariablesFor(BuildKind build, std::string_view deviceModel, int screenWidth,
                                       int screenHeight) {
    PlatformVariables vars;
    vars.screenRatio = ScreenRatioFor(screenWidth, screenHeight);
    vars.panelWidth = PanelWidthFor(screenWidth, screenHeight);
    // The model alone sets this flag, whatever the build, but only the IPhone case lets it change
    // the platform name.
    vars.isIpad = deviceModel.find("iPad") != std::string_view::npos;
    switch (build) {
    case BuildKind::IPhone:
        vars.currentPlatform = vars.isIpad ? "IPAD" : "IPHONE";
        vars.isLocal = false;
        break;
    case BuildKind::Android:
        vars.currentPlatform = "ANDROID";
        vars.isLocal = false;
        break;
    case BuildKind::Web:
        vars.currentPlatform = "WEBGL";
        vars.isLocal = false;
        break;
    // This case and the standalone ones leave isLocal at its default, true, which makes
    // MainManager choose the development server unless an option names another.
    case BuildKind::Editor:
        vars.currentPlatform = "EDITOR";
        break;
    case BuildKind::StandaloneMac:
        vars.currentPlatform = "STANDALONE_MAC";
        break;
    case BuildKind::StandaloneWindows:
        vars.currentPlatform = "STANDALONE_WINDOWS";
        break;
    case BuildKind::StandaloneLinux:
        vars.currentPlatform = "STANDALONE_LINUX";
        break;
    case BuildKind::Other:
        break;
    }
    return vars;
}

} // namespace shell
