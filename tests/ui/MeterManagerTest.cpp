/*
 * Exercises meters as canvas objects inside the booted game. The layout tests set a percentage and
 * measure the mask's box, because the mask decides how much of the fill can be seen. The others
 * let frames pass while a meter slides, and follow a meter with its text into the pool and back
 * out.
 */
#include "WidgetFixture.h"

#include "ui/MeterManager.h"

using ui::Meter;
using ui::MeterManager;

namespace {
class Meters : public WidgetWorld {
protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        // Boot comes after the base SetUp, which installs the log listener, so a line logged
        // during startup would also end up in the captured log.
        Boot();
    }
    // The part of the meter that shows: the mask's box, in canvas units.
    static engine::CanvasRect Shown(Meter* meter) { return meter->meterMaskObject()->rect()->canvasRect(); }
};
} // namespace

TEST_F(Meters, PercentageIsClampedAndBarShowsFromTheLeft) {
    Meter* bar =
        MeterManager::CreateMeter("xpMeter", 100, 100, 200, 20, "BAR", "LL", engine::Color{0, 1, 0, 1});
    const engine::CanvasRect box = Box(bar);
    bar->SetPercentage(1.4f);
    EXPECT_FLOAT_EQ(bar->percentage(), 1);
    EXPECT_NEAR(Shown(bar).w, 200, 1e-3);
    bar->SetPercentage(-0.2f);
    EXPECT_NEAR(Shown(bar).w, 0, 1e-3);
    bar->SetPercentage(0.25f);
    EXPECT_NEAR(Shown(bar).x, box.x, 1e-3);
    // A quarter of the 200 units is 50, measured from the meter's own left edge, which the mask
    // must not leave as it shrinks.
    EXPECT_NEAR(Shown(bar).w, 50, 1e-3);
    EXPECT_EQ(bar->background()->color, (engine::Color{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_EQ(bar->meterObject()->color, (engine::Color{0, 1, 0, 1}));
}

TEST_F(Meters, RoundMeterShowsItsLowestPart) {
    Meter* round =
        MeterManager::CreateMeter("waterMeter", 0, 0, 80, 80, "CIRCLE", "CENTER", engine::Color{0, 0, 1, 1});
    round->SetPercentage(0.25f);
    const engine::CanvasRect box = Box(round);
    const engine::CanvasRect mask = Shown(round);
    // Canvas y runs upward, so y + h is the top edge: a quarter of the height of 80 puts it 20
    // above the meter's bottom.
    EXPECT_NEAR(mask.y + mask.h, box.y + 20, 1e-3); // the top of what shows: a quarter up
    // the fill stays where the meter is
    EXPECT_NEAR(round->meterObject()->rect()->canvasRect().y, box.y, 1e-3);
    EXPECT_EQ(round->background()->color, engine::Color::Black());
}

TEST_F(Meters, SlideReachesTheTargetInAboutHalfASecond) {
    Meter* meter =
        MeterManager::CreateMeter("slideMeter", 0, 0, 100, 10, "BAR", "CENTER", engine::Color::White());
    // At speed 2 the way from 0 to 1 takes half a second. After 15 frames the meter must be around
    // the middle, and after 35 exactly at the target.
    meter->SlidePercentage(1, 2);
    Frames(15);
    EXPECT_GT(meter->percentage(), 0.3f);
    EXPECT_LT(meter->percentage(), 0.7f);
    Frames(20);
    EXPECT_EQ(meter->percentage(), 1.0f);
    // A speed of 0 jumps at once, so no frame has to pass before the check.
    meter->SlidePercentage(0.5f, 0);
    EXPECT_FLOAT_EQ(meter->percentage(), 0.5f);
}

TEST_F(Meters, TextRidesOnTheMeterAndIsPooledWithIt) {
    EXPECT_EQ(MeterManager::AddTextToMeter("ghostMeter", 20, engine::Color::White()), nullptr);
    // The comparison covers the whole log, so startup itself must not have logged a line either.
    EXPECT_EQ(log, (std::vector<std::string>{"Error adding text to meter: meter does not exist"}));
    Meter* meter =
        MeterManager::CreateMeter("coinMeter", 0, 0, 200, 40, "BAR", "CENTER", engine::Color::White());
    engine::UiText* text = MeterManager::AddTextToMeter("coinMeter", 20, engine::Color{1, 1, 0, 1});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().name(), "coinMeterText");
    EXPECT_EQ(text->transform().parent(), &meter->transform());
    EXPECT_EQ(text->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(text->color, (engine::Color{1, 1, 0, 1}));
    EXPECT_NEAR(Box(text).center().x, Box(meter).center().x, 1e-3);
    // Pooling the meter has to take its text along: the text loses its key and is renamed like any
    // pooled text.
    EXPECT_EQ(MeterManager::DestroyAndPool(meter), nullptr);
    EXPECT_EQ(ui::TextManager::GetText("coinMeterText"), nullptr);
    EXPECT_EQ(text->gameObject().name(), "PooledText");
    EXPECT_EQ(meter->gameObject().name(), "PooledMeter");
    EXPECT_EQ(MeterManager::CreateMeter("again", 0, 0, 10, 10, "BAR", "CENTER", engine::Color::White()),
              meter);
}
