#pragma once
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace engine {
class UiImage;
class UiText;
} // namespace engine

namespace puzzle {

// The game screen's small icon and count per element earned in this game, and the all-clears
// beside a gem icon, in the upper left corner above the well. A count rises when its trail lands,
// and after the game counts down while the conversion moves the amounts away.
class ElementCounters {
public:
    static constexpr int wideIconSize = 40;
    static constexpr int narrowIconSize = 20;
    static constexpr float narrowRatio = 1.4f;
    // Canvas units the outline of an icon or count reaches around it.
    static constexpr float outlineWidth = 1.25f;

    // Canvas units from the upper left corner; (0, 0) for a name that is none of the six.
    static engine::Vec2 GetElementCounterPosition(std::string_view elementName, float screenRatio);
    // 40 canvas units make one world unit; the well's centre is x = 2.5.
    static engine::Vec3 GetElementCounterWorldPosition(std::string_view elementName, float screenRatio);
    // What an element's count reads during a game: earned minus what is still in the air.
    static std::string CountText(int earned, int inStreams);

    // Sizes for this screen, then the four element counters, refreshed.
    void Show();
    void Hide();
    void UpdateElementCountText();
    // The screen's shape changed: the shown counters move and resize for it, keeping their counts.
    void FollowScreen();
    void UpdateElementCountTextWithOffsets(int earthOffset, int waterOffset, int fireOffset, int airOffset,
                                           int voidOffset);

    int iconSize = wideIconSize;
    engine::Vec2 textOffset{-30, -40};

private:
    struct Counter {
        engine::UiImage* icon = nullptr;
        engine::UiText* text = nullptr;
    };
    void create(Counter& counter, std::string_view element);
    void createGem();
    void place(Counter& counter, std::string_view element, float iconDrop, engine::Vec2 iconBox) const;
    static void pool(Counter& counter);

    Counter air_, fire_, water_, earth_, void_, gem_;
};

} // namespace puzzle
