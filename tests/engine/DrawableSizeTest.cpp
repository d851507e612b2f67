// The window's drawable size follows the window the window system shows, whatever SDL believes.
#include "engine/platform/DrawableSize.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

TEST(DrawableSize, IsTheRealWindowInTheRenderersPixelDensity) {
    struct Case {
        const char* what;
        // Read as three width and height pairs. The expected size is the third pair times the
        // ratio of the first to the second: 1280 * 2560 / 1280 = 2560 on the high-density screen,
        // 1280 * 1920 / 1920 = 1280 for the full screen not carried out. Where the second or third
        // pair is zero, the first is expected unchanged.
        WindowSizes sizes;
        int width, height;
    };
    const Case cases[] = {
        {"an ordinary window", {1280, 720, 1280, 720, 1280, 720}, 1280, 720},
        {"full screen that no window manager carried out", {1920, 1080, 1920, 1080, 1280, 720}, 1280, 720},
        {"full screen a window manager carried out", {1920, 1080, 1920, 1080, 1920, 1080}, 1920, 1080},
        {"a high-density screen", {2560, 1440, 1280, 720, 1280, 720}, 2560, 1440},
        {"a window system that cannot be asked", {1600, 900, 1600, 900, 0, 0}, 1600, 900},
        {"no window size yet", {800, 600, 0, 0, 1024, 768}, 800, 600},
    };
    for (const Case& c : cases) {
        const PixelSize size = DrawableSize(c.sizes);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

} // namespace
} // namespace engine::platform
