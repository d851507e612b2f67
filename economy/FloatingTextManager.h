#pragma once
#include "economy/FloatingTextRules.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UiText.h"

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace economy {

// Short texts that rise and fade: the points of each clear where it happened, the running
// element totals beside the well, flashed messages, and one message line for menus. General
// texts are pooled first in, first out and reused for the whole run.
class FloatingTextManager {
public:
    static constexpr int kInitialTexts = 3;

    // Makes the element texts with their icons, three general texts and the menu line.
    static void Initialize();

    static void SpawnFloatingPointsText(int amount, engine::Vec2 worldPosition);
    static void SpawnFloatingText(std::string_view str, int size, engine::Vec2 worldPosition);
    static void SpawnFloatingMenuText(std::string_view str, int size, engine::Vec2 worldPosition);
    // The same, with the font made smaller when needed to keep the text within maxWorldWidth
    // world units around its point (the well's width for the game's end).
    static void SpawnFloatingMenuTextWithin(std::string_view str, int size, engine::Vec2 worldPosition,
                                            float maxWorldWidth);
    static void SpawnMenuMessage(std::string_view str);
    // A cascade's step: the banner over the well reads "Chain ×N" in a font that grows with N,
    // and stands fully opaque again before it rises and fades.
    static void ShowChainBanner(int multiplier);
    static engine::UiText* ChainBanner() { return state().chainBanner.Get(); }
    // Points texts still rising.
    static std::vector<engine::UiText*> ShowingPointsTexts();
    static void SpawnFloatingElementText(int amount, int multiplier, std::string_view element,
                                         engine::Vec2 worldPosition);
    // The end of a floating text: an element text forgets its total, a general text waits for reuse.
    static std::nullptr_t DestroyAndPool(engine::UiText* text);

    static int numTexts() { return state().numTexts; }
    static std::size_t IdleTextCount() { return state().unusedTexts.size(); }
    static int ElementAmount(FloatingElement element) {
        return state().amounts[static_cast<size_t>(element)];
    }
    static engine::UiText* ElementText(FloatingElement element);
    static engine::UiText* MenuText() { return state().menuFloatingText.Get(); }
    // Flashed messages still rising (points texts are not counted).
    static std::size_t ShowingFlashCount();

private:
    struct State {
        std::deque<engine::Weak<engine::UiText>> unusedTexts;
        // The general texts showing a flashed message, so that a new one can end those it would cover.
        std::vector<engine::Weak<engine::UiText>> flashes;
        // The general texts showing points, so that a new one stacks above those it would cover.
        std::vector<engine::Weak<engine::UiText>> points;
        engine::Weak<engine::UiText> chainBanner;
        int numTexts = 0;
        engine::Weak<engine::UiText> menuFloatingText;
        std::array<engine::Weak<engine::UiText>, kFloatingElementCount> elementTexts{};
        std::array<int, kFloatingElementCount> amounts{};
    };
    static State& state();
    static engine::UiText* makeGeneralText();
    static engine::UiText* takeIdleText();
    static engine::UiText* spawnFloatingText(std::string_view str, int size, engine::Vec2 worldPosition,
                                             bool isMenu);
    static void flash(std::string_view str, int size, engine::Vec2 worldPosition, bool isMenu,
                      float maxWorldWidth);
    static void endFlashesUnder(engine::UiText& text);
    static void stackAbovePoints(engine::UiText& text);
};

} // namespace economy
