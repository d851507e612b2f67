#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"
#include "engine/UiButton.h"
#include "engine/UiInputField.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/ScrollPanel.h"

#include <map>
#include <string>
#include <string_view>

namespace online {

// The friends screen (menu key "FRIENDS"): a panel sliding in from the right with the friend
// requests waiting for an answer, the friends, and a small form that sends a request by name.
// Tapping a name shows that player's flower in the garden behind the menu; leaving brings the
// player's own back. The list is loaded once per run and player, and replaced by every list the
// server answers with.
class FriendsMenu : public engine::Behaviour {
public:
    static inline FriendsMenu* instance = nullptr;
    static constexpr std::string_view tooShort = "Username must be longer than 3 characters";
    static constexpr std::string_view requestSent = "Friend request sent";

    void Awake() override;
    void OnDestroy() override;
    // A screen that changes shape fits the list again.
    void Update() override;

    static void Show();
    static void Hide();

    static void clickBack();
    static void toggleAddFriend();
    static void clickAddFriend();
    static void clickRequest(int friendID);
    static void clickFriend(int friendID);
    static void clickConfirm(int friendID);
    static void clickReject(int friendID);

    // The label size of a name button: long names get a smaller font.
    static int NameFontSize(std::string_view name);
    // What the search form says when a request fails: the server's words for the player when it
    // sent any, else what happened in plain words (never a status line).
    static std::string SearchFailureText(const std::string& answerText, const std::string& error);
    static constexpr std::string_view unreachableMessage = "The server cannot be reached. Try again later.";
    static constexpr std::string_view failedMessage = "The search did not go through. Try again.";

    static bool isShowing() { return instance && instance->isActive; }
    static bool isSearchFormShowing() { return instance && instance->addFriendShowing; }
    static std::string responseText();
    static const engine::Json& FriendshipData();
    static std::size_t RowButtonCount() { return instance ? instance->friendButtons.size() : 0; }
    static constexpr std::string_view emptyListMessage =
        "No friends yet.\nTap ADD FRIEND to send\na request by username.";

    engine::UiButton* backButton = nullptr;
    engine::UiButton* addFriendButton = nullptr;
    engine::UiText* friendsHeadingText = nullptr;
    engine::UiText* searchHeadingText = nullptr;
    engine::UiText* searchResponseText = nullptr;
    // Says the list is empty and how to fill it, while it has neither a request nor a friend.
    engine::UiText* emptyListText = nullptr;
    engine::UiInputField* searchFriendInputField = nullptr;
    engine::UiButton* searchFriendButton = nullptr;
    engine::UiButton* searchFriendCancelButton = nullptr;
    ui::ScrollPanel* friendsPanel = nullptr;
    ui::Drawer* leftDrawer = nullptr;
    ui::Drawer* rightDrawer = nullptr;
    ui::Drawer* addFriendDrawer = nullptr;
    ui::Drawer* searchFriendDrawer = nullptr;

    bool friendsLoaded = false;
    std::map<std::string, engine::UiButton*> friendButtons;
    engine::Json friendshipData;
    bool addFriendShowing = false;
    bool isActive = false;

private:
    void fitToScreen();
    float fittedFor_ = 0;
    void loadFriends();
    void initializeFriendsList();
    void buildTopSection();
    void populateFriendsList();
    void rebuildFriendsList();
    void poolRowButtons();
    void answerRequest(int friendID, bool accept);
    void showFlower(int friendID);
    engine::UiButton* rowButton(std::string_view prefix, std::string_view name, float x, float y, float width,
                                float height, std::string_view style, float contentHeight,
                                std::function<void()> action);
    // Keeps a list that reads; one that does not is refused (logged, told) and false returned.
    bool replaceList(const std::string& text);
    engine::Routine focusSearchField();
    void showResponse(std::string_view message);
    engine::Routine poolAfterSlide(bool waitForSlide);
    void poolWidgets();

    // The player the cached list belongs to: another player signed in since loads it again.
    int loadedForUser_ = 0;
    engine::RoutineId hiding_;
};

} // namespace online
