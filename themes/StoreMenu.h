#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/UiButton.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"

#include <string>
#include <vector>

namespace themes {

// The theme store (menu key "STORE"): swipe left or right through the owned themes, each applied
// at once as a live preview with its preview music, read its name (and for a locked theme the
// score that unlocks it), and switch the selected theme with a yes/no confirmation.
class StoreMenu : public engine::Behaviour {
public:
    static inline StoreMenu* instance = nullptr;
    static constexpr float horizontalSwipeDistance = 100; // screen pixels
    static constexpr float kCoverFadeTime = 0.5f;
    static constexpr float kDescriptionWidth = 460; // canvas units

    static inline bool isActive = false;
    static inline std::string currentMenuChoice = "BROWSE";
    static inline std::vector<int> storeItemIDs;
    static inline int storeItemIndex = 0;
    static inline engine::UiText* descriptionText = nullptr;
    static inline engine::UiButton* closeButton = nullptr;
    static inline engine::UiButton* switchButton = nullptr;
    static inline engine::UiButton* yesButton = nullptr;
    static inline engine::UiButton* noButton = nullptr;
    static inline engine::Vec2 initialTouchCoordinates{};
    static inline bool isSwiping = false;
    static inline ui::Drawer* leftDrawer = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Touch and mouse swipes while the screen is active.
    void Update() override;

    static void Show();
    static void Hide();
    // A preview has been applied; the screen follows when it is the theme on show.
    static void ThemeUpdated(int id);

    // Button actions.
    static void trySwitch();
    static void tryYes();
    static void tryNo();
    static void closeMenu();

    // Whether the theme at this browsing position may be selected now.
    static bool IsUnlockedAt(int position);
    // The id of the theme on show.
    static int CurrentItemID();

private:
    static void updateText();
    // The description's width is the well's inside, and the theme's name at the largest size
    // (46 at most) whose every word fits on a line there: it never crosses the walls.
    static void fitDescriptionToWell();
    static std::string NameShown(const std::string& name);
    static inline float laidOutFor_ = 0; // the canvas width the description was fitted at
    static void processSwipe(int direction);
    static void showPreviewBlocks();
    static void setSwitchShown(bool shown);
    static void placeSwitch();
    static void hideConfirmation();
    void pressAt(engine::Vec2 position);
    void moveTo(engine::Vec2 position);
    void release();
    engine::Routine poolAfterSlide();
    void poolDrawer();

    engine::RoutineId hiding_;
};

} // namespace themes
