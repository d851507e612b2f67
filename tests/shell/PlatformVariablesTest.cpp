/*
 * Checks the values the shell derives from screen size and build kind. The screen ratio and panel
 * width are tested as plain functions of width and height. The table test then feeds build, device
 * model and size through PlatformVariablesFor and looks at the platform name, local flag and iPad
 * flag. The last test goes the other way, from a platform name back to a build kind.
 */
#include "shell/PlatformVariables.h"

#include <gtest/gtest.h>

using namespace shell;

TEST(ScreenRatio, CappedAt16By9) {
    // 2560 / 1080 is about 2.37, so the cap of 16 / 9 applies; narrower screens keep their own
    // ratio.
    EXPECT_FLOAT_EQ(ScreenRatioFor(2560, 1080), 1.7777778f); // 21:9
    EXPECT_NEAR(ScreenRatioFor(2048, 1536), 1.3333f, 1e-4);  // 4:3 tablet
    EXPECT_LT(ScreenRatioFor(1080, 1920), 1);                // portrait
    EXPECT_FLOAT_EQ(ScreenRatioFor(1920, 1080), 1.7777778f);
}

TEST(PanelWidth, CoversScreensWiderThanTheUsualPanel) {
    EXPECT_EQ(shell::PanelWidthFor(1280, 720), 33);
    EXPECT_EQ(shell::PanelWidthFor(720, 1280), 33);
    // A height of zero must not reach a division, so the usual width of 33 comes back.
    EXPECT_EQ(shell::PanelWidthFor(1024, 0), 33);
    // 2560x1080 shows 35.6 units of a view 15 high.
    EXPECT_GE(shell::PanelWidthFor(2560, 1080), 15.0f * 2560 / 1080);
    EXPECT_GE(shell::PanelWidthFor(3840, 1080), 15.0f * 3840 / 1080);
}

TEST(PlatformTable, NameAndLocalFlagPerBuild) {
    struct Row {
        BuildKind build;
        const char* model;
        const char* platform;
        bool isLocal;
    } rows[] = {
        {BuildKind::IPhone, "iPad13,4", "IPAD", false},
        {BuildKind::IPhone, "iPhone14,2", "IPHONE", false},
        {BuildKind::Android, "iPad13,4", "ANDROID", false},
        {BuildKind::Web, "", "WEBGL", false},
        {BuildKind::Editor, "", "EDITOR", true},
        {BuildKind::StandaloneMac, "MacBookPro18,1", "STANDALONE_MAC", true},
        {BuildKind::StandaloneWindows, "", "STANDALONE_WINDOWS", true},
        {BuildKind::StandaloneLinux, "", "STANDALONE_LINUX", true},
        {BuildKind::Other, "", "", true},
    };
    for (const Row& row : rows) {
        const PlatformVariables vars = PlatformVariablesFor(row.build, row.model, 1280, 720);
        EXPECT_EQ(vars.currentPlatform, row.platform) << row.platform << " " << row.model;
        EXPECT_EQ(vars.isLocal, row.isLocal) << row.platform;
    }
    // The iPad flag follows the model text whatever the build, while the platform name needs the
    // iPhone build too. The match is case-sensitive.
    EXPECT_TRUE(PlatformVariablesFor(BuildKind::Android, "iPad13,4", 1, 1).isIpad);
    EXPECT_FALSE(PlatformVariablesFor(BuildKind::IPhone, "ipad", 1, 1).isIpad);
}

TEST(PlatformTable, PlatformOptionNames) {
    EXPECT_EQ(BuildKindFromName("ANDROID"), BuildKind::Android);
    // iPad and iPhone share one build kind, so this name does not survive a round trip without the
    // model.
    EXPECT_EQ(BuildKindFromName("IPAD"), BuildKind::IPhone);
    EXPECT_EQ(BuildKindFromName("WEBGL"), BuildKind::Web);
    EXPECT_EQ(BuildKindFromName("STANDALONE_LINUX"), BuildKind::StandaloneLinux);
    EXPECT_EQ(BuildKindFromName("android"), BuildKind::Other);
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(NativeBuildKind(), BuildKind::StandaloneLinux);
#endif
}
