/*
 * Shows element counts as icons with numbers in a row at the upper left of the screen. Show works
 * out the icon size and text offset, makes the four basic counters and fills them in;
 * UpdateElementCountText adds the void and gem counters once there is something to count.
 * FollowScreen moves existing widgets to fit the current screen ratio, and Hide hands them back to
 * the pool. Canvas and world places both come from GetElementCounterPosition, so they agree.
 */
#include "puzzle/ElementCounters.h"

#include "puzzle/ControlLayout.h"

#include "economy/ElementTrailManager.h"
#include "engine/Store.h"
#include "engine/UiImage.h"
#include "engine/UiOutline.h"
#include "engine/UiText.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameTextColors.h"
#include "puzzle/PlayColors.h"
#include "puzzle/ScoreText.h"
#include "shell/MainManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <string>

namespace puzzle {

namespace {

struct Slot {
    std::string_view name;
    float wideX, narrowX;
};
// Offsets from the upper left corner, 60 apart on a wide screen and 30 on a narrow one; earth
// starts at 25 on both.
constexpr Slot slots[] = {{"earth", 25, 25}, {"water", 85, 55},  {"fire", 145, 85},
                          {"air", 205, 115}, {"void", 265, 145}, {"gem", 325, 175}};
constexpr float counterY = -125;
// Upright: in the band over the well, under the score.
constexpr float uprightCounterY = -72;
constexpr float gemIconDrop = 6;

// The theme's colours: a magenta fire block is counted in magenta.
engine::Color colorOf(std::string_view element) {
    return PlayColor(element);
}

int earned(Element element) {
    return GameManager::instance ? GameManager::Progress().Earned(element) : 0;
}

void show(engine::UiText* text, const std::string& content) {
    if (text) text->SetText(content);
}

// The element colours are bright and dark alike (fire on the grey well reads at 1:1): each icon
// and count gets a black or white outline that stands out from its colour on any theme.
void outline(engine::Component* widget, engine::Color color) {
    if (!widget) return;
    engine::GameObject& object = widget->gameObject();
    // A widget from the pool may still carry a disabled outline from earlier use; that one is
    // enabled again instead of adding a second.
    auto* rim = object.GetComponent<engine::UiOutline>();
    if (!rim) rim = object.AddComponent<engine::UiOutline>();
    rim->effectColor = ReadableOutlineFor(color);
    rim->effectDistance = {ElementCounters::outlineWidth, ElementCounters::outlineWidth};
    rim->SetEnabled(true);
}

// Pooled widgets serve other keys later, without an outline.
void dropOutline(engine::Component* widget) {
    if (!widget) return;
    if (auto* rim = widget->gameObject().GetComponent<engine::UiOutline>()) rim->SetEnabled(false);
}

} // namespace

// Two separate thresholds: narrowRatio picks the column, and a ratio below 1 picks the row. An
// unknown name gives {0, 0}.
engine::Vec2 ElementCounters::GetElementCounterPosition(std::string_view elementName, float screenRatio) {
    const bool narrow = screenRatio < narrowRatio;
    const float y = screenRatio < 1 ? uprightCounterY : counterY;
    for (const Slot& slot : slots)
        if (slot.name == elementName) return {narrow ? slot.narrowX : slot.wideX, y};
    return {0, 0};
}

engine::Vec3 ElementCounters::GetElementCounterWorldPosition(std::string_view elementName,
                                                             float screenRatio) {
    const engine::Vec2 p = GetElementCounterPosition(elementName, screenRatio);
    // Canvas units per world unit follow the game view's height (40 on a landscape screen).
    const float halfHeight = screenRatio < 1 ? kUprightViewHalfHeight : 7.5f;
    // The view's height spans 600 canvas units, so landscape gives 600 / 15 = 40 per world unit.
    // At ratio 2, earth at (25, -125) lands at x = 2.5 - 15 + 45 / 40 = -11.375 and y =
    // kViewCentreY + 7.5 - 145 / 40 = kViewCentreY + 3.875. The 20s aim right of and below the
    // counter's corner.
    const float perUnit = 600 / (2 * halfHeight);
    return {2.5f - halfHeight * screenRatio + (p.x + 20) / perUnit,
            kViewCentreY + halfHeight + (p.y - 20) / perUnit, 0};
}

// Elements still in streams are held back: 12 earned with 3 in streams shows 9.
std::string ElementCounters::CountText(int earnedAmount, int inStreams) {
    return FormatAmount(earnedAmount - inStreams);
}

// Can run again for a counter already shown: its widgets are kept and recoloured, not moved. It
// reads iconSize and textOffset, so Show sets those before calling it.
void ElementCounters::create(Counter& counter, std::string_view element) {
    const std::string name(element);
    const engine::Vec2 position = GetElementCounterPosition(element, shell::MainManager::ScreenRatio);
    const float size = static_cast<float>(iconSize);
    const engine::Color color = colorOf(element);
    // Shown counters take the colours again: the theme may have changed since.
    if (!counter.icon)
        counter.icon = ui::ImageManager::CreateImage(name + "IconGame", name + "_icon", position.x,
                                                     position.y, size, size, "UL");
    if (counter.icon) {
        counter.icon->color = color;
        outline(counter.icon, color);
    }
    if (!counter.text) {
        const engine::Vec2 at = position + textOffset;
        counter.text = ui::TextManager::CreateText(name + "CountGame", at, {100, 40},
                                                   engine::TextAlignment::UpperCenter, "UL", 24, true);
    }
    if (counter.text) {
        counter.text->color = color;
        outline(counter.text, color);
    }
}

// The gem count is white whatever the theme, so unlike in create its colour and outline are set
// just once, when the text is made. The icon gets no outline and sits 6 units below its slot.
void ElementCounters::createGem() {
    const engine::Vec2 position = GetElementCounterPosition("gem", shell::MainManager::ScreenRatio);
    if (!gem_.icon)
        gem_.icon = ui::ImageManager::CreateImage("gemIconGame", "gem_sprites", position.x,
                                                  position.y - gemIconDrop, 35, 28, "UL");
    if (!gem_.text) {
        gem_.text = ui::TextManager::CreateText("gemCountGame", position + textOffset, {100, 40},
                                                engine::TextAlignment::UpperCenter, "UL", 24, true);
        if (gem_.text) gem_.text->color = engine::Color::White();
        outline(gem_.text, engine::Color::White());
    }
}

void ElementCounters::pool(Counter& counter) {
    dropOutline(counter.icon);
    dropOutline(counter.text);
    counter.icon = ui::ImageManager::DestroyAndPool(counter.icon);
    counter.text = ui::TextManager::DestroyAndPool(counter.text);
}

void ElementCounters::Show() {
    iconSize = shell::MainManager::ScreenRatio < narrowRatio ? narrowIconSize : wideIconSize;
    // Centres the 100 wide text box under the icon: at size 40 the offset is {-30, -40}, so
    // earth's box runs from -5 to 95 and its middle, 45, is that of an icon from 25 to 65.
    textOffset = {static_cast<float>(iconSize / 2 - 50), static_cast<float>(-iconSize)};
    create(air_, "air");
    create(fire_, "fire");
    create(water_, "water");
    create(earth_, "earth");
    UpdateElementCountText();
}

void ElementCounters::Hide() {
    pool(air_);
    pool(fire_);
    pool(water_);
    pool(earth_);
    pool(void_);
    pool(gem_);
}

// Absent widgets are skipped, so FollowScreen can name void and gem whether or not they were made.
// The boxes have to match those in create and createGem.
void ElementCounters::place(Counter& counter, std::string_view element, float iconDrop,
                            engine::Vec2 iconBox) const {
    const engine::Vec2 position = GetElementCounterPosition(element, shell::MainManager::ScreenRatio);
    const float gutter = ui::TextManager::gutterOffset();
    if (counter.icon)
        ui::ApplyPlacement(*counter.icon->rect(),
                           ui::PlaceByAnchor("UL", {position.x, position.y - iconDrop}, iconBox, gutter));
    if (counter.text)
        ui::ApplyPlacement(*counter.text->rect(),
                           ui::PlaceByAnchor("UL", position + textOffset, {100, 40}, gutter));
}

void ElementCounters::FollowScreen() {
    if (!air_.icon) return; // not shown
    iconSize = shell::MainManager::ScreenRatio < narrowRatio ? narrowIconSize : wideIconSize;
    textOffset = {static_cast<float>(iconSize / 2 - 50), static_cast<float>(-iconSize)};
    const float size = static_cast<float>(iconSize);
    place(air_, "air", 0, {size, size});
    place(fire_, "fire", 0, {size, size});
    place(water_, "water", 0, {size, size});
    place(earth_, "earth", 0, {size, size});
    place(void_, "void", 0, {size, size});
    place(gem_, "gem", gemIconDrop, {35, 28});
}

void ElementCounters::UpdateElementCountText() {
    using economy::ElementTrailManager;
    const int clears = GameManager::instance ? GameManager::clears() : 0;
    // The gem and void counters first appear here and then stay until Hide. The gem shows clears
    // in full, while elements leave out what is in streams.
    if (clears > 0) {
        createGem();
        show(gem_.text, FormatAmount(clears));
    }
    if (earned(Element::Void) > 0) {
        create(void_, "void");
        show(void_.text, CountText(earned(Element::Void), ElementTrailManager::InStreams("void")));
    }
    show(air_.text, CountText(earned(Element::Air), ElementTrailManager::InStreams("air")));
    show(fire_.text, CountText(earned(Element::Fire), ElementTrailManager::InStreams("fire")));
    show(water_.text, CountText(earned(Element::Water), ElementTrailManager::InStreams("water")));
    show(earth_.text, CountText(earned(Element::Earth), ElementTrailManager::InStreams("earth")));
}

// Counts from the stored totals, not from this game's earnings: 500 stored with an offset of 120
// shows 380. A missing void counter is not made here. All five offsets are ints, so swapped
// arguments would still compile; the order is earth, water, fire, air, void.
void ElementCounters::UpdateElementCountTextWithOffsets(int earthOffset, int waterOffset, int fireOffset,
                                                        int airOffset, int voidOffset) {
    using engine::Store;
    if (void_.text) show(void_.text, FormatAmount(Store::GetInt("stored_void") - voidOffset));
    show(air_.text, FormatAmount(Store::GetInt("stored_air") - airOffset));
    show(fire_.text, FormatAmount(Store::GetInt("stored_fire") - fireOffset));
    show(water_.text, FormatAmount(Store::GetInt("stored_water") - waterOffset));
    show(earth_.text, FormatAmount(Store::GetInt("stored_earth") - earthOffset));
}

} // namespace puzzle
