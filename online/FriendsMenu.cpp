/*
 * Runs the friends screen: it loads the list of requests and friends, builds the rows and the
 * search form, and shows a friend's flower in the garden. Server answers that carry a list go
 * through replaceList, which checks and stores it, and then initializeFriendsList draws from the
 * stored copy. isActive says whether the player is still on the screen, and answers arriving late
 * consult it before drawing. Widgets are pooled on leaving, sometimes after a delay, and Show must
 * settle a pending delay before it creates any.
 */
#include "online/FriendsMenu.h"

#include "economy/FloatingTextManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/Store.h"
#include "engine/UiRect.h"
#include "garden/GardenManager.h"
#include "online/AnswerChecks.h"
#include "online/FlowerRecord.h"
#include "online/LoginManager.h"
#include "online/ServerAnswer.h"
#include "online/ServerManager.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <algorithm>

namespace online {

using engine::Json;
using engine::Store;
using ui::ButtonManager;
using ui::DrawerManager;
using ui::TextManager;

namespace {

const engine::Color kClear(0, 0, 0, 0);
// The search form and the heading share the panel's top, one sliding away for the other.
constexpr float kTopSectionHeight = 120;
constexpr float kTopDrawersHeight = 250;
// The height just holds the search form: its buttons start 150 below the top and are 60 high,
// which ends at 210.
constexpr float kDrawerWidth = 410, kDrawerHeight = 210;
constexpr float kRowSpacing = 100;
constexpr int kSmallestNameFont = 14;
// The search form's message line: above the field, which starts 50 below the drawer's top.
constexpr ui::Vec2 kResponsePosition{-20, -12};
// Starting 12 below the top and 34 high, the line ends at 46, which leaves 4 before the field at
// 50.
constexpr ui::Vec2 kResponseSize{370, 34};
constexpr int kResponseFont = 20, kSmallestResponseFont = 14;

// Where a widget already moved into the panel's content sits, by an anchor code of the content.
void PlaceInContent(engine::Component* widget, std::string_view code, ui::Vec2 position, ui::Vec2 size) {
    if (!widget) return;
    if (auto* box = widget->gameObject().GetComponent<engine::UiRect>())
        ui::ApplyPlacement(*box, ui::PlaceByAnchor(code, position, size, 0));
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "Zoë" takes
// 4 bytes and counts as 3, so accented names are measured as a reader sees them.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

// Lowers only the letters A to Z; other bytes pass unchanged, so multi-byte characters stay intact
// but are compared exactly.
std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A request to someone who had already asked is a yes: the answer then lists them as a friend.
std::string SentMessage(const Json& answer, const std::string& name) {
    const Json friends = answer["friends"];
    for (std::size_t i = 0; i < friends.Size(); ++i) {
        const std::string friendName = friends[i]["name_formatted"].AsString();
        // The typed name may differ in case from the stored one, so both are folded for the
        // comparison, while the message shows the server's spelling. It is escaped because the
        // message is rich text, where a tag in a name would take effect.
        if (Folded(friendName) == Folded(name))
            return "You and " + engine::EscapeRichText(friendName) + " are now friends";
    }
    return std::string(FriendsMenu::requestSent);
}

} // namespace

void FriendsMenu::Awake() {
    instance = this;
}

void FriendsMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Gives the starting size for a name: 10 characters get 30, 11 to 16 get 24, and 17 or more get
// 20. rowButton may shrink it further if the text is still too wide.
int FriendsMenu::NameFontSize(std::string_view name) {
    const std::size_t length = CharacterCount(name);
    if (length > 16) return 20;
    if (length <= 10) return 30;
    return 24;
}

const Json& FriendsMenu::FriendshipData() {
    // The result is a reference, so the empty value used without an instance has to outlive the
    // call; hence the static.
    static const Json none;
    return instance ? instance->friendshipData : none;
}

std::string FriendsMenu::SearchFailureText(const std::string& answerText, const std::string& error) {
    const Json answer = Json::Parse(answerText);
    // The server's own reason comes first. Only when the answer has none does the text depend on
    // whether the server could be reached.
    const std::string reason = answer.IsObject() ? answer["error"].AsString() : std::string();
    if (!reason.empty()) return reason;
    return std::string(ServerManager::IsUnreachable(error) ? unreachableMessage : failedMessage);
}

void FriendsMenu::showResponse(std::string_view message) {
    if (!searchResponseText) return;
    searchResponseText->SetText(message);
    // a longer message takes a smaller size rather than a second line over the field
    searchResponseText->fontSize = kResponseFont;
    // The sizes tried are 20, 18, 16 and 14. The loop stops at 14 even if the message is still too
    // wide. Setting 20 first matters, as an earlier long message may have left a smaller size.
    while (searchResponseText->fontSize > kSmallestResponseFont &&
           searchResponseText->preferredWidth() > kResponseSize.x)
        searchResponseText->fontSize -= 2;
}

std::string FriendsMenu::responseText() {
    return instance && instance->searchResponseText ? instance->searchResponseText->text() : std::string();
}

// --- Showing

void FriendsMenu::Show() {
    if (!instance) return;
    // Guests have no friends list: the sign-in screen says how to get one.
    if (Store::GetInt("is_guest") == 1) {
        shell::MenuManager::ShowMenu("LOGIN");
        LoginManager::SetWelcomeText("<size=36>Sign in to see friends</size>");
        return;
    }
    // The back button's drawer opens at once, while the right drawer stays closed until there is a
    // list to show. A player can therefore leave while the list is loading, or after loading has
    // failed.
    FriendsMenu& self = *instance;
    // Shown again before the last hide pooled its widgets: pool them now, or the pending pool
    // would take the new screen's widgets (same keys) away.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    self.backButton = ButtonManager::CreateButton("friendsMenuClose", "MAIN MENU", 25, -25, 200, 80,
                                                  "BACK_BUTTON", 24, "UL", true, clickBack);
    self.friendsPanel =
        ui::ScrollPanelManager::CreateScrollPanel("friendsMenuScrollPanel", 0, 0, 400, 600, kClear, "UR");
    self.leftDrawer =
        DrawerManager::CreateDrawer("friendsMenuLeftDrawer", {0, 0}, 150, 620, kClear, "LL", "HORIZONTAL");
    self.leftDrawer->AddChild(self.backButton);
    self.leftDrawer->Open();
    self.rightDrawer =
        DrawerManager::CreateDrawer("friendsMenuRightDrawer", {0, 0}, 400, 620, kClear, "LR", "HORIZONTAL");
    self.rightDrawer->AddChild(self.friendsPanel);
    self.fitToScreen();
    // Must be set before the list is initialized below, which returns at once while the screen is
    // inactive.
    self.isActive = true;
    // A stored list is reused only for the user it was loaded for; after a change of account it is
    // requested again.
    if (self.friendsLoaded && self.loadedForUser_ == Store::GetInt("user_id"))
        self.initializeFriendsList();
    else
        self.loadFriends();
}

namespace {
// A screen narrower than the list shows it smaller, held at the lower right: its top then stays
// clear of the back button.
constexpr float kListWidth = 400, kSideMargin = 20, kPanelHeight = 600, kBelowBackButton = 110;

// The width in canvas units, not pixels, so that it can be compared with the widget sizes.
float CanvasWidth() {
    return ui::CanvasSizeFor(static_cast<float>(engine::Device::ScreenWidth()),
                             static_cast<float>(engine::Device::ScreenHeight()))
        .x;
}
} // namespace

void FriendsMenu::fitToScreen() {
    // Remembered even when there is no panel, so Update does not call this again until the width
    // changes.
    fittedFor_ = CanvasWidth();
    if (!friendsPanel) return;
    // A canvas 420 or more wide keeps the full size. At 320 the scale is (320 - 20) / 400 = 0.75,
    // and the panel then moves down by 110 and loses 110 of its height, leaving 490.
    const float scale = std::min(1.0f, (fittedFor_ - kSideMargin) / kListWidth);
    const bool narrow = scale < 1;
    if (auto* box = friendsPanel->gameObject().GetComponent<engine::UiRect>()) {
        box->anchoredPosition.y = narrow ? -kBelowBackButton : 0;
        box->sizeDelta.y = narrow ? kPanelHeight - kBelowBackButton : kPanelHeight;
    }
    if (engine::UiRect* content = friendsPanel->content())
        content->transform().SetLocalScale({scale, scale, 1});
}

void FriendsMenu::Update() {
    // Catches a rotated or resized screen. The exact comparison of floats works because both
    // values come from the same calculation, which gives the same result for an unchanged screen.
    if (isActive && rightDrawer && CanvasWidth() != fittedFor_) fitToScreen();
}

void FriendsMenu::loadFriends() {
    StartRoutine(ServerManager::ServerPostRequest(
        FormFields{{"user[id]", std::to_string(Store::GetInt("user_id"))}}, "friendships/friends",
        [this](const std::string& text, const std::string& error) {
            if (!error.empty()) {
                // After a failure nothing is stored and the right drawer stays closed; the next
                // visit finds no list for this user and asks again.
                engine::Log("ERROR Loading Friends: " + error);
                return;
            }
            // A list that cannot be read is not kept: the next visit asks again.
            if (replaceList(text)) initializeFriendsList();
        }));
}

// The one place where a list from the server is stored. It is checked first, so a refused answer
// leaves the previous list, its owner and the loaded flag as they were. Callers redraw only when
// this returns true.
bool FriendsMenu::replaceList(const std::string& text) {
    const Json answer = Json::Parse(text);
    if (const online::AnswerCheck check = CheckFriendsList(answer); !check.Ok()) {
        online::ServerAnswer::Refuse(check.Problem());
        return false;
    }
    friendsLoaded = true;
    friendshipData = answer;
    loadedForUser_ = Store::GetInt("user_id");
    return true;
}

void FriendsMenu::initializeFriendsList() {
    // A list that arrives after the player left is kept, not shown.
    if (!isActive || !friendsPanel) return;
    buildTopSection();
    populateFriendsList();
    // Opened last, so that the drawer slides in with its content already built.
    rightDrawer->Open();
}

// Builds the heading and the search form at the top of the panel. It also runs on a rebuild, when
// the widgets with these keys still exist because only the rows were pooled, so each state a
// previous use could have left is set again here.
void FriendsMenu::buildTopSection() {
    ui::ScrollPanel& panel = *friendsPanel;
    auto addToTop = [&](engine::Component* widget, std::string_view code, ui::Vec2 position, ui::Vec2 size) {
        // The widget has to be in the panel's content before it is placed, because the anchor code
        // is then read against that content and no longer against the canvas.
        panel.AddToPanel(widget, kTopSectionHeight);
        PlaceInContent(widget, code, position, size);
    };
    friendsHeadingText = TextManager::CreateText("friendsHeadingText", {0, -40}, {350, 100},
                                                 engine::TextAlignment::UpperCenter, "UC", 54, true);
    friendsHeadingText->SetText("FRIENDS");
    addToTop(friendsHeadingText, "UC", {0, -40}, {350, 100});
    addFriendButton = ButtonManager::CreateButton("addFriendButton", "ADD FRIEND", 0, -125, 225, 60,
                                                  "DEFAULT", 24, "UC", true, toggleAddFriend);
    addToTop(addFriendButton, "UC", {0, -125}, {225, 60});
    searchHeadingText = TextManager::CreateText("searchFriendsHeadingText", {25, -40}, {350, 100},
                                                engine::TextAlignment::UpperLeft, "UL", 20, true);
    searchHeadingText->SetText("Friend Search");
    addToTop(searchHeadingText, "UL", {25, -40}, {350, 100});
    // The response keeps its last message through a rebuild.
    // One line between the drawer's top and the field, so a message never covers the typed name.
    searchResponseText =
        TextManager::CreateText("searchFriendsResponseText", kResponsePosition, kResponseSize,
                                engine::TextAlignment::UpperRight, "UR", kResponseFont, true);
    addToTop(searchResponseText, "UR", kResponsePosition, kResponseSize);
    // Goes through showResponse with its own text so that the font size is fitted again to the
    // message carried over.
    showResponse(searchResponseText->text());
    searchFriendInputField = TextManager::CreateInputField("searchFriendInputField", "Username",
                                                           engine::InputContentType::Standard, "DEFAULT", -25,
                                                           -50, 350, 80, "UR", true);
    addToTop(searchFriendInputField, "UR", {-25, -50}, {350, 80});
    searchFriendInputField->onSubmit = {ButtonManager::PressedByEnter("searchFriendButton")};
    searchFriendButton = ButtonManager::CreateButton("searchFriendButton", "ADD", -200, -150, 175, 60,
                                                     "DEFAULT", 30, "UR", true, clickAddFriend);
    addToTop(searchFriendButton, "UR", {-200, -150}, {175, 60});
    searchFriendCancelButton = ButtonManager::CreateButton(
        "searchFriendCancelButton", "CANCEL", -25, -150, 175, 60, "DEFAULT", 30, "UR", true, toggleAddFriend);
    addToTop(searchFriendCancelButton, "UR", {-25, -150}, {175, 60});
    // A rebuild can come in the middle of a slide, which left the buttons switched off.
    for (engine::UiButton* button : {addFriendButton, searchFriendButton, searchFriendCancelButton})
        button->SetEnabled(true);

    addFriendDrawer = DrawerManager::CreateDrawer("addFriendDrawer", {0, 0}, kDrawerWidth, kDrawerHeight,
                                                  kClear, "UR", "VERTICAL");
    panel.AddToPanel(addFriendDrawer, kTopDrawersHeight);
    // The second position lies one full drawer height away vertically. The search drawer below
    // goes sideways instead, by its width plus the gutter, so the two do not cross on the same
    // path.
    addFriendDrawer->Initialize({0, 0}, {0, kDrawerHeight}, DrawerManager::GetDefaultMoveTime());
    // A rebuild gets a drawer that may already hold these widgets, so the children are cleared
    // before they are added again.
    addFriendDrawer->ClearChildren();
    addFriendDrawer->AddChild(friendsHeadingText);
    addFriendDrawer->AddChild(addFriendButton);

    searchFriendDrawer = DrawerManager::CreateDrawer("searchFriendDrawer", {0, 0}, kDrawerWidth,
                                                     kDrawerHeight, kClear, "UR", "HORIZONTAL");
    panel.AddToPanel(searchFriendDrawer, kTopDrawersHeight);
    searchFriendDrawer->Initialize({0, 0}, {TextManager::gutterOffset() + kDrawerWidth, 0},
                                   DrawerManager::GetDefaultMoveTime());
    searchFriendDrawer->ClearChildren();
    // The list type is spelled out because the pointers are of different widget types, from which
    // the compiler could not deduce a common one.
    for (engine::Component* widget : std::initializer_list<engine::Component*>{
             searchHeadingText, searchResponseText, searchFriendInputField, searchFriendButton,
             searchFriendCancelButton})
        searchFriendDrawer->AddChild(widget);

    // These two states and the flag have to agree, since toggleAddFriend decides from the flag
    // alone which drawer to open. A rebuild therefore always returns to the heading, even if the
    // search form was open.
    addFriendDrawer->Show();
    searchFriendDrawer->Hide();
    addFriendShowing = false;
}

// Makes one button of a row, either a name or an icon, told apart by the style. The key joins the
// prefix and the name, so the three buttons of one request do not collide, and friendButtons keeps
// each under its key for poolRowButtons to return later.
engine::UiButton* FriendsMenu::rowButton(std::string_view prefix, std::string_view name, float x, float y,
                                         float width, float height, std::string_view style,
                                         float contentHeight, std::function<void()> action) {
    const std::string key = std::string(prefix) + std::string(name);
    const bool isName = style == "BLANK";
    engine::UiButton* button = ButtonManager::CreateButton(key, isName ? name : "", x, y, width, height,
                                                           style, 24, "UL", true, std::move(action));
    if (isName) {
        if (engine::UiText* label = ButtonManager::GetButtonText(key)) {
            label->richText = false; // a name shows as written
            label->alignment = engine::TextAlignment::MiddleLeft;
            label->fontSize = NameFontSize(name);
            // A name has no spaces to break at: a long one gets smaller rather than split.
            while (label->fontSize > kSmallestNameFont && label->preferredWidth() > width)
                --label->fontSize;
        }
    }
    friendsPanel->AddToPanel(button, contentHeight);
    PlaceInContent(button, "UL", {x, y}, {width, height});
    friendButtons[key] = button;
    return button;
}

void FriendsMenu::populateFriendsList() {
    const Json requests = friendshipData["requests"];
    const std::size_t requestCount = requests.Size();
    for (std::size_t i = 0; i < requestCount; ++i) {
        const std::string name = requests[i]["name_formatted"].AsString();
        const int id = requests[i]["id"].AsInt();
        const float row = kRowSpacing * static_cast<float>(i);
        // The actions capture the id by value, not the index or the entry, because friendshipData
        // can be replaced while the buttons exist.
        rowButton("friendRequestName_", name, 50, -225 - row, 175, 100, "BLANK", 150,
                  [id] { clickRequest(id); });
        rowButton("friendRequestConfirm_", name, 225, -237 - row, 75, 75, "ICON", 337 + row,
                  [id] { clickConfirm(id); });
        ButtonManager::UpdateButtonImage("friendRequestConfirm_" + name, "confirm_icon");
        rowButton("friendRequestReject_", name, 300, -237 - row, 75, 75, "ICON", 337 + row,
                  [id] { clickReject(id); });
        ButtonManager::UpdateButtonImage("friendRequestReject_" + name, "reject_icon");
    }
    const Json friends = friendshipData["friends"];
    const float requestRows = kRowSpacing * static_cast<float>(requestCount);
    for (std::size_t j = 0; j < friends.Size(); ++j) {
        const std::string name = friends[j]["name_formatted"].AsString();
        const int id = friends[j]["id"].AsInt();
        // Friends continue below the requests. With two requests, the second friend has row = 200
        // + 100 = 300, which puts its button at -525 and passes 625 as the content height.
        const float row = requestRows + kRowSpacing * static_cast<float>(j);
        rowButton("friendName_", name, 50, -225 - row, 200, 60, "BLANK", 325 + row,
                  [id] { clickFriend(id); });
    }
    if (requestCount == 0 && friends.Size() == 0) {
        emptyListText = TextManager::CreateText("friendsEmptyText", {0, -225}, {320, 100},
                                                engine::TextAlignment::UpperCenter, "UC", 24, true);
        emptyListText->SetText(emptyListMessage);
        friendsPanel->AddToPanel(emptyListText, 325);
        PlaceInContent(emptyListText, "UC", {0, -225}, {320, 100});
    }
}

// Returns the widgets that depend on the list, including the message for an empty one. The map is
// cleared right away, so no pointer to a pooled button remains in it.
void FriendsMenu::poolRowButtons() {
    for (auto& [key, button] : friendButtons)
        ButtonManager::DestroyAndPool(button);
    friendButtons.clear();
    emptyListText = TextManager::DestroyAndPool(emptyListText);
}

// The old rows go first, because the new list may no longer contain their names. If the player has
// left, only this pooling takes place and the new list waits for the next visit.
void FriendsMenu::rebuildFriendsList() {
    poolRowButtons();
    initializeFriendsList();
}

// --- The search form

void FriendsMenu::toggleAddFriend() {
    // Serves both ADD FRIEND and CANCEL. The drawers exist only once a list has been shown, so
    // before that there is nothing to toggle.
    if (!instance || !instance->addFriendDrawer || !instance->searchFriendDrawer) return;
    FriendsMenu& self = *instance;
    if (!self.addFriendShowing) {
        self.addFriendDrawer->Close();
        self.searchFriendDrawer->Open();
        self.StartRoutine(self.focusSearchField());
    } else {
        self.addFriendDrawer->Open();
        self.searchFriendDrawer->Close();
    }
    self.addFriendShowing = !self.addFriendShowing;
}

engine::Routine FriendsMenu::focusSearchField() {
    co_await engine::WaitSeconds{DrawerManager::GetDefaultMoveTime()};
    // The wait lets the form finish sliding in. Meanwhile the player may have cancelled or left
    // the screen, so everything is tested again before the field takes the focus.
    if (isActive && searchFriendDrawer && searchFriendDrawer->IsOpen() && searchFriendInputField)
        searchFriendInputField->ActivateInputField();
}

void FriendsMenu::clickAddFriend() {
    if (!instance || !instance->searchFriendInputField) return;
    FriendsMenu& self = *instance;
    const std::string name = self.searchFriendInputField->text();
    // Counted in characters, not bytes: "Zoë" is long enough with 3, while two accented letters
    // are refused although they take 4 bytes.
    if (CharacterCount(name) < 3) {
        self.showResponse(tooShort);
        return;
    }
    self.showResponse("Searching...");
    // Its look stays; it only stops reacting until the answer.
    self.searchFriendButton->SetEnabled(false);
    self.StartRoutine(ServerManager::ServerPostRequest(
        FormFields{{"friend_name", name}}, "friendships/add_friend",
        [&self, name](const std::string& text, const std::string& error) {
            // The button may have been pooled while the request was under way, so the pointer is
            // tested again.
            if (self.searchFriendButton) self.searchFriendButton->SetEnabled(true);
            if (!error.empty()) {
                engine::Log("ERROR : " + error);
                // The form stays open with why, so the name can be corrected.
                self.showResponse(SearchFailureText(text, error));
                return;
            }
            // The answer is the new list: a request the other player had already sent makes
            // them friends at once.
            const Json answer = Json::Parse(text);
            // Only an object replaces the list. Any other successful answer keeps the stored one
            // and goes on to the message and the rebuild.
            if (answer.IsObject() && !self.replaceList(text)) return;
            // Cleared before the rebuild, which would otherwise carry "Searching..." over into the
            // new form.
            self.showResponse("");
            // The message is skipped once the player has left, whereas the rebuild makes that test
            // itself.
            if (self.isActive) economy::FloatingTextManager::SpawnMenuMessage(SentMessage(answer, name));
            self.rebuildFriendsList();
        }));
}

// --- Requests

void FriendsMenu::clickConfirm(int friendID) {
    if (instance) instance->answerRequest(friendID, true);
}

void FriendsMenu::clickReject(int friendID) {
    if (instance) instance->answerRequest(friendID, false);
}

// Sends the player's yes or no as "1" or "0". The rows change only when the server answers with a
// valid new list, so after a failure the request stays visible and can be answered again.
void FriendsMenu::answerRequest(int friendID, bool accept) {
    StartRoutine(ServerManager::ServerPostRequest(
        FormFields{{"friend_id", std::to_string(friendID)}, {"accept", accept ? "1" : "0"}},
        "friendships/confirm_friendship", [this](const std::string& text, const std::string& error) {
            if (!error.empty()) {
                engine::Log("ERROR Loading Friends: " + error);
                return;
            }
            if (replaceList(text)) rebuildFriendsList();
        }));
}

// --- A friend's flower

void FriendsMenu::clickRequest(int friendID) {
    engine::Log("Click request: " + std::to_string(friendID));
    if (instance) instance->showFlower(friendID);
}

void FriendsMenu::clickFriend(int friendID) {
    if (instance) instance->showFlower(friendID);
}

void FriendsMenu::showFlower(int friendID) {
    // The cover goes up before the request is sent, so the change from one flower to the other
    // happens behind it.
    ui::CameraManager::FadeInScreen();
    StartRoutine(ServerManager::ServerPostRequest(
        FormFields{{"friend_id", std::to_string(friendID)}}, "friendships/show_friend",
        [this](const std::string& text, const std::string& error) {
            // Left before the answer: the own flower is back and stays.
            if (!isActive) return;
            // Either way the garden comes back from behind the cover.
            ui::CameraManager::FadeOutScreen();
            if (!error.empty()) {
                engine::Log("ERROR Loading Friends: " + error);
                return;
            }
            engine::Log("Show friend loaded");
            const Json answer = Json::Parse(text);
            // The friend's garden is drawn from these numbers: out of range, it is not drawn.
            if (const online::AnswerCheck check = online::CheckFlowerRecord(answer, "friend's flower");
                !check.Ok()) {
                online::ServerAnswer::Refuse(check.Problem());
                return;
            }
            Json record = Json::Object();
            // Only the members needed for display are copied, so amounts such as coins or gems in
            // the answer never reach the garden. The state changes its key on the way, from
            // "flower_state" to "state".
            for (const char* member : {"flower_data", "fruit_type", "dna", "sunshine", "wind_speed",
                                       "earth_level", "soil_moisture"})
                record.Set(member, answer[member]);
            record.Set("state", answer["flower_state"]);
            if (garden::Flower* flower = garden::GardenManager::GetFlower()) flower->ShowFriendFlower(record);
        }));
}

// --- Leaving

void FriendsMenu::clickBack() {
    // Puts the player's own flower back, as a friend's may be on display.
    if (garden::Flower* flower = garden::GardenManager::GetFlower()) flower->Initialize();
    // A friend's flower still on its way left the garden darkened.
    if (ui::CameraManager::instance) ui::CameraManager::HideScreen();
    shell::MenuManager::ShowMenu("START");
}

void FriendsMenu::Hide() {
    if (!instance) return;
    FriendsMenu& self = *instance;
    if (!self.isActive && !self.backButton) return; // the router may hide it twice
    // Set before anything is closed or pooled, so an answer that arrives from now on finds the
    // screen inactive.
    self.isActive = false;
    if (self.leftDrawer) self.leftDrawer->Close();
    if (self.rightDrawer) self.rightDrawer->Close();
    // A drawer still sliding open ignores the close: then the widgets wait out the slide.
    const bool waitForSlide = self.rightDrawer && self.rightDrawer->IsOpen();
    // A second hide during the wait replaces the pending routine, so the widgets are not pooled by
    // two of them.
    if (self.hiding_.IsRunning()) self.StopRoutine(self.hiding_);
    if (waitForSlide)
        self.hiding_ = self.StartRoutine(self.poolAfterSlide(true));
    else
        self.poolWidgets();
}

// The routine is kept in hiding_ so that Show can stop it and pool at once. Left running, it would
// remove widgets created for the next visit.
engine::Routine FriendsMenu::poolAfterSlide(bool waitForSlide) {
    if (waitForSlide) co_await engine::WaitSeconds{DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

void FriendsMenu::poolWidgets() {
    // The panel hands what it holds back to the canvas first, at its own size for the next
    // screen that takes it.
    if (engine::UiRect* content = friendsPanel ? friendsPanel->content() : nullptr)
        content->transform().SetLocalScale({1, 1, 1});
    friendsPanel = ui::ScrollPanelManager::DestroyAndPool(friendsPanel);
    // If the player left before a list arrived, the top section was never built in this visit, yet
    // the same calls run for its pointers. Each pointer takes the returned value, which is what
    // the tests elsewhere in this class rely on.
    backButton = ButtonManager::DestroyAndPool(backButton);
    addFriendButton = ButtonManager::DestroyAndPool(addFriendButton);
    searchFriendButton = ButtonManager::DestroyAndPool(searchFriendButton);
    searchFriendCancelButton = ButtonManager::DestroyAndPool(searchFriendCancelButton);
    addFriendDrawer = DrawerManager::DestroyAndPool(addFriendDrawer);
    searchFriendDrawer = DrawerManager::DestroyAndPool(searchFriendDrawer);
    friendsHeadingText = TextManager::DestroyAndPool(friendsHeadingText);
    searchHeadingText = TextManager::DestroyAndPool(searchHeadingText);
    searchResponseText = TextManager::DestroyAndPool(searchResponseText);
    searchFriendInputField = TextManager::DestroyAndPool(searchFriendInputField);
    poolRowButtons();
    leftDrawer = DrawerManager::DestroyAndPool(leftDrawer);
    rightDrawer = DrawerManager::DestroyAndPool(rightDrawer);
    // The next visit starts with the heading, so the flag must not keep an open search form from
    // this one.
    addFriendShowing = false;
}

} // namespace online
