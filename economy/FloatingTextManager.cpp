#include "economy/FloatingTextManager.h"

#include "economy/FloatingText.h"
#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/UiOutline.h"
#include "puzzle/AccessibilityOptions.h"
#include "puzzle/GameTextColors.h"
#include "puzzle/PlayColors.h"
#include "shell/MainManager.h"
#include "ui/CameraManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

#include <algorithm>

namespace economy {

namespace {
using engine::TextAlignment;
using engine::UiText;

constexpr engine::Vec2 kStartPosition{0, 60};
constexpr engine::Vec2 kGeneralBox{300, 50};
constexpr engine::Vec2 kElementBox{200, 40};
constexpr engine::Vec2 kMenuMessagePosition{0, 150};
constexpr int kFontSize = 30;
constexpr float kMessageMargin = 20;
constexpr int kSmallestFitFont = 12;
constexpr engine::Vec2 kChainBannerBox{400, 70};
// In the well's upper half: no pair falls while a chain runs, and the next pair waits above.
constexpr engine::Vec2 kChainBannerWorld{2.5f, 9};
// White in a black rim: the pair stands out from every theme's well and blocks, gold would not
// over theme 4's brown earth.
constexpr engine::Color kChainBannerColor{1, 1, 1, 1};
constexpr float kOutlineWidth = 2;
constexpr float kPointsGap = 4; // canvas units between stacked points texts

// The theme's colours, as the counters take them.
engine::Color elementColor(FloatingElement element) {
    return puzzle::PlayColor(FloatingElementName(element));
}

std::string elementKey(FloatingElement element, std::string_view suffix) {
    return std::string(FloatingElementName(element)) + std::string(suffix);
}

FloatingText* floatOf(UiText& text) {
    auto* floating = text.gameObject().GetComponent<FloatingText>();
    return floating ? floating : text.gameObject().AddComponent<FloatingText>();
}

void placeAtWorldPoint(UiText& text, engine::Vec2 world) {
    if (engine::UiRect* box = text.rect())
        box->anchoredPosition = ui::CameraManager::WorldToCanvasCoordinates({world.x, world.y, 0});
}

// Shrinks the font until the text's one line fits the width (canvas units).
void fitWithin(UiText& text, float width) {
    // For example, 400 units of text at size 40 in a width of 300 start again at 40 * 300 / 400 =
    // 30. A width of 0 or less leaves the font alone.
    const float wide = text.preferredWidth();
    if (width <= 0 || wide <= width) return;
    text.fontSize =
        std::max(kSmallestFitFont, static_cast<int>(static_cast<float>(text.fontSize) * width / wide));
    // Text width need not shrink exactly with the font size, so the estimate is lowered point by
    // point until it fits. At size 12 the loop stops, and the text may then still be wider than
    // asked.
    while (text.fontSize > kSmallestFitFont && text.preferredWidth() > width)
        --text.fontSize;
}

// Texts of a game in play are drawn bold inside a rim of black or white, whichever stands out
// from their colour, so they read over every theme's well and blocks; menu messages stay plain.
void setGameLook(UiText& text, bool bold) {
    auto* rim = text.gameObject().GetComponent<engine::UiOutline>();
    if (!rim) rim = text.gameObject().AddComponent<engine::UiOutline>();
    rim->effectColor = puzzle::ReadableOutlineFor(text.color);
    rim->effectDistance = {kOutlineWidth, kOutlineWidth};
    rim->useGraphicAlpha = true;
    rim->SetEnabled(true);
    text.fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
}

void setMenuLook(UiText& text) {
    if (auto* rim = text.gameObject().GetComponent<engine::UiOutline>()) rim->SetEnabled(false);
    text.fontStyle = engine::FontStyle::Normal;
}

bool overlaps(const engine::CanvasRect& a, const engine::CanvasRect& b) {
    const engine::CanvasRect common = engine::CanvasRect::Intersect(a, b);
    return common.w > 0 && common.h > 0;
}

UiText* makeText(const std::string& key, engine::Vec2 box, TextAlignment alignment) {
    UiText* text =
        ui::TextManager::CreateText(key, kStartPosition, box, alignment, "CENTER", kFontSize, false);
    if (!text) return nullptr;
    // A message wider than its box runs past it instead of breaking into lines.
    text->horizontalOverflow = engine::HorizontalOverflow::Overflow;
    floatOf(*text);
    // Made hidden, because DestroyAndPool and the element totals read activeSelf as the sign that
    // a text is in use.
    text->gameObject().SetActive(false);
    return text;
}
} // namespace

FloatingTextManager::State& FloatingTextManager::state() {
    static State s;
    return s;
}

UiText* FloatingTextManager::ElementText(FloatingElement element) {
    return state().elementTexts[static_cast<size_t>(element)].Get();
}

void FloatingTextManager::Initialize() {
    State& s = state();
    s = State{};
    for (int i = 0; i < kFloatingElementCount; ++i) {
        const auto element = static_cast<FloatingElement>(i);
        UiText* text = makeText(elementKey(element, "FloatingText"), kElementBox, TextAlignment::MiddleRight);
        if (!text) continue;
        s.elementTexts[static_cast<size_t>(i)] = text;
        engine::UiImage* icon = ui::ImageManager::CreateImage(
            elementKey(element, "FloatingIcon"), elementKey(element, "_icon"), 125, 0, 40, 40, "CENTER");
        if (icon) {
            icon->gameObject().transform().SetParent(&text->gameObject().transform(), false);
            if (engine::UiRect* box = icon->rect()) box->anchoredPosition = {125, 0};
            icon->raycastTarget = false;
            floatOf(*text)->floatingIcon = icon;
        }
    }
    for (int i = 0; i < kInitialTexts; ++i)
        if (UiText* text = makeGeneralText()) s.unusedTexts.push_back(text);
    s.menuFloatingText = makeText("menuFloatingText", kGeneralBox, TextAlignment::UpperCenter);
    s.chainBanner = makeText("chainBannerText", kChainBannerBox, TextAlignment::MiddleCenter);
}

UiText* FloatingTextManager::makeGeneralText() {
    State& s = state();
    // The count gives each general text its own name. It grows only on success and does not fall
    // when a text is queued, so it counts the texts made, not those waiting.
    UiText* text =
        makeText("floatingText" + std::to_string(s.numTexts), kGeneralBox, TextAlignment::UpperCenter);
    if (text) ++s.numTexts;
    return text;
}

UiText* FloatingTextManager::takeIdleText() {
    State& s = state();
    // Entries are weak, so one whose text is gone gives null and is dropped; the search goes on to
    // the next before a new text is made.
    while (!s.unusedTexts.empty()) {
        UiText* text = s.unusedTexts.front().Get();
        s.unusedTexts.pop_front();
        if (text) return text;
    }
    return makeGeneralText();
}

UiText* FloatingTextManager::spawnFloatingText(std::string_view str, int size, engine::Vec2 worldPosition,
                                               bool isMenu) {
    UiText* text = takeIdleText();
    if (!text) return nullptr;
    // Handed out again: whatever it flashed before has ended.
    const auto same = [text](const engine::Weak<UiText>& shown) { return shown.Get() == text; };
    std::erase_if(state().flashes, same);
    std::erase_if(state().points, same);
    text->SetText(str);
    text->gameObject().SetActive(true);
    text->color = isMenu ? ui::TextManager::menuFontColor() : ui::TextManager::fontColor();
    text->alignment = TextAlignment::MiddleCenter;
    // The texts of a game in play follow the player's text size; menu messages keep theirs.
    text->fontSize = isMenu ? size : puzzle::AccessibilityOptions::ScaledTextSize(size);
    // A long message (a server's error text) breaks into lines within the screen instead of
    // running off both sides; game texts are short and keep their box.
    const engine::Canvas* canvas = ui::TextManager::canvas();
    const float screenWidth = canvas ? canvas->size().x - 2 * kMessageMargin : kGeneralBox.x;
    if (engine::UiRect* box = text->rect()) box->sizeDelta.x = isMenu ? screenWidth : kGeneralBox.x;
    text->horizontalOverflow =
        isMenu ? engine::HorizontalOverflow::Wrap : engine::HorizontalOverflow::Overflow;
    floatOf(*text)->motion.speedCoefficient = 1;
    if (isMenu)
        setMenuLook(*text);
    else
        setGameLook(*text, false);
    placeAtWorldPoint(*text, {worldPosition.x, worldPosition.y + 1});
    return text;
}

void FloatingTextManager::flash(std::string_view str, int size, engine::Vec2 worldPosition, bool isMenu,
                                float maxWorldWidth) {
    UiText* text = spawnFloatingText(str, size, worldPosition, isMenu);
    if (!text) return;
    if (maxWorldWidth > 0) {
        // The limit is in world units but text is measured in canvas units, so both ends are
        // converted and their distance is used. A limit of 0 means the font is not fitted.
        const float left = ui::CameraManager::WorldToCanvasCoordinates(
                               {worldPosition.x - maxWorldWidth / 2, worldPosition.y, 0})
                               .x;
        const float right = ui::CameraManager::WorldToCanvasCoordinates(
                                {worldPosition.x + maxWorldWidth / 2, worldPosition.y, 0})
                                .x;
        fitWithin(*text, right - left);
    }
    // The font has its final size by now, so the area compared is the one shown. The text joins
    // the list after the check.
    endFlashesUnder(*text);
    state().flashes.push_back(text);
}

void FloatingTextManager::endFlashesUnder(UiText& text) {
    State& s = state();
    // All flashes rise at one speed, so two that are apart when the second appears stay apart.
    const engine::CanvasRect area = text.textRect();
    // DestroyAndPool hides a covered flash but does not touch this list, so the loop can go on;
    // the hidden entries are removed below.
    for (const engine::Weak<UiText>& flash : s.flashes) {
        UiText* other = flash.Get();
        if (!other || other == &text || !other->gameObject().activeSelf()) continue;
        const engine::CanvasRect common = engine::CanvasRect::Intersect(area, other->textRect());
        if (common.w > 0 && common.h > 0) DestroyAndPool(other);
    }
    // This also clears out flashes that faded away by themselves since the last message.
    std::erase_if(s.flashes, [](const engine::Weak<UiText>& flash) {
        const UiText* shown = flash.Get();
        return !shown || !shown->gameObject().activeSelf();
    });
}

// Faded flashes stay listed until the next flash, so activity is checked instead of taking the
// list's size.
std::size_t FloatingTextManager::ShowingFlashCount() {
    std::size_t count = 0;
    for (const engine::Weak<UiText>& flash : state().flashes)
        if (const UiText* shown = flash.Get(); shown && shown->gameObject().activeSelf()) ++count;
    return count;
}

void FloatingTextManager::stackAbovePoints(UiText& text) {
    State& s = state();
    std::erase_if(s.points, [](const engine::Weak<UiText>& shown) {
        const UiText* points = shown.Get();
        return !points || !points->gameObject().activeSelf();
    });
    engine::UiRect* box = text.rect();
    if (!box) return;
    // All points rise at one speed, so a text set clear of the others stays clear: a cascade's
    // points stack upward instead of piling on one another. Each pass moves above one text it
    // covers; as many passes as texts settle it.
    for (std::size_t pass = 0; pass <= s.points.size() + s.elementTexts.size(); ++pass) {
        const engine::CanvasRect area = text.textRect();
        const UiText* covered = nullptr;
        auto check = [&](UiText* other) {
            if (!covered && other && other != &text && other->gameObject().activeSelf() &&
                overlaps(area, other->textRect()))
                covered = other;
        };
        for (const engine::Weak<UiText>& shown : s.points)
            check(shown.Get());
        // The element totals beside the clears too.
        for (const engine::Weak<UiText>& total : s.elementTexts)
            check(total.Get());
        if (!covered) break;
        const engine::CanvasRect below = const_cast<UiText*>(covered)->textRect();
        box->anchoredPosition.y += below.y + below.h + kPointsGap - area.y;
    }
    s.points.push_back(&text);
}

std::vector<UiText*> FloatingTextManager::ShowingPointsTexts() {
    std::vector<UiText*> shown;
    for (const engine::Weak<UiText>& points : state().points)
        if (UiText* text = points.Get(); text && text->gameObject().activeSelf()) shown.push_back(text);
    return shown;
}

void FloatingTextManager::SpawnFloatingPointsText(int amount, engine::Vec2 worldPosition) {
    UiText* text = spawnFloatingText(std::to_string(amount), PointsTextSize(amount), worldPosition, false);
    if (!text) return;
    setGameLook(*text, true);
    stackAbovePoints(*text);
}

void FloatingTextManager::ShowChainBanner(int multiplier) {
    UiText* text = ChainBanner();
    const std::string banner = ChainBannerText(multiplier);
    if (!text || banner.empty()) return;
    text->SetText(banner);
    text->fontSize = puzzle::AccessibilityOptions::ScaledTextSize(ChainBannerSize(multiplier));
    text->color = kChainBannerColor;
    setGameLook(*text, true);
    // Each step starts it again where it began, so a long chain does not climb off the well.
    placeAtWorldPoint(*text, kChainBannerWorld);
    floatOf(*text)->motion.speedCoefficient = 0.6f;
    text->gameObject().SetActive(true);
}

void FloatingTextManager::SpawnFloatingText(std::string_view str, int size, engine::Vec2 worldPosition) {
    flash(str, size, worldPosition, false, 0);
}

void FloatingTextManager::SpawnFloatingMenuText(std::string_view str, int size, engine::Vec2 worldPosition) {
    flash(str, size, worldPosition, true, 0);
}

void FloatingTextManager::SpawnFloatingMenuTextWithin(std::string_view str, int size,
                                                      engine::Vec2 worldPosition, float maxWorldWidth) {
    flash(str, size, worldPosition, true, maxWorldWidth);
}

void FloatingTextManager::SpawnMenuMessage(std::string_view str) {
    UiText* text = MenuText();
    if (!text) return;
    // Place and colour are reset each time, so a message replaces one still rising and starts its
    // rise and fade over.
    if (engine::UiRect* box = text->rect()) box->anchoredPosition = kMenuMessagePosition;
    text->color = engine::Color::White();
    text->SetText(str);
    text->gameObject().SetActive(true);
}

void FloatingTextManager::SpawnFloatingElementText(int amount, int multiplier, std::string_view element,
                                                   engine::Vec2 worldPosition) {
    std::optional<FloatingElement> kind = FloatingElementOf(element);
    if (!kind) return;
    UiText* text = ElementText(*kind);
    if (!text) return;
    // A visible total keeps its place and grows; a hidden one starts beside the clear.
    if (!text->gameObject().activeSelf()) {
        placeAtWorldPoint(*text, {worldPosition.x - 2, worldPosition.y + 1});
        text->gameObject().SetActive(true);
    }
    // With 3 on show, 4 more give a total of 7: the number is written at size 30 and the
    // coefficient becomes 0.75. DestroyAndPool sets the total back to 0, so a text that has ended
    // starts its count anew.
    int& total = state().amounts[static_cast<size_t>(*kind)];
    total += amount;
    text->SetText(ElementTotalText(total, multiplier));
    // Replaces the faded alpha with the element colour's own, so a new gain restarts the fade of a
    // visible total.
    text->color = elementColor(*kind);
    floatOf(*text)->motion.speedCoefficient = ElementSpeedCoefficient(total);
}

std::nullptr_t FloatingTextManager::DestroyAndPool(UiText* text) {
    if (!text) return nullptr;
    State& s = state();
    for (int i = 0; i < kFloatingElementCount; ++i) {
        if (s.elementTexts[static_cast<size_t>(i)] == text) {
            s.amounts[static_cast<size_t>(i)] = 0;
            text->gameObject().SetActive(false);
            return nullptr;
        }
    }
    // The menu line and the chain banner are the manager's own: queued with the general texts
    // they could be handed out as one while still in use.
    const bool own = s.menuFloatingText == text || s.chainBanner == text;
    if (!own && text->gameObject().activeSelf()) s.unusedTexts.push_back(text);
    text->gameObject().SetActive(false);
    return nullptr;
}

} // namespace economy
