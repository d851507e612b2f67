#include "online/AccountMenu.h"
#include "online/ForgotPasswordMenu.h"
#include "online/FriendsMenu.h"
#include "online/LeaderboardMenu.h"
#include "online/LogOutMenu.h"
#include "online/LoginManager.h"
#include "online/LoginMenu.h"
#include "online/PreferenceManager.h"
#include "online/ServerManager.h"
#include "shell/GameParts.h"

namespace online {
namespace {

using shell::Attach;
using shell::Stage;

// The server client, sign-in and preferences in the start-up sequence, and the account screens.
const shell::GameParts::Registration registration{
    {
        {Stage::Manager, "PreferenceManager", Attach<PreferenceManager>},
        {Stage::Manager, "AccountMenu", Attach<AccountMenu>},
        {Stage::Manager, "LoginManager", Attach<LoginManager>},
        {Stage::Initialize, "PreferenceManager",
         [](engine::GameObject*) { PreferenceManager::Initialize(); }},
        {Stage::Initialize, "LoginManager.tryUserPreload",
         [](engine::GameObject*) { LoginManager::tryUserPreload(); }},
        {Stage::Initialize, "ServerManager", [](engine::GameObject*) { ServerManager::Initialize(); }},
        {Stage::Screen, "LeaderboardMenu", Attach<LeaderboardMenu>},
        {Stage::Screen, "ForgotPasswordMenu", Attach<ForgotPasswordMenu>},
        {Stage::Screen, "LogOutMenu", Attach<LogOutMenu>},
        {Stage::Screen, "LoginMenu", Attach<LoginMenu>},
        {Stage::Screen, "FriendsMenu", Attach<FriendsMenu>},
    },
    {
        {"LEADERBOARD", LeaderboardMenu::Show, LeaderboardMenu::Hide},
        {"FRIENDS", FriendsMenu::Show, FriendsMenu::Hide},
        {"CREATE_ACCOUNT", AccountMenu::Show, AccountMenu::Hide},
        {"FORGOT_PASSWORD", ForgotPasswordMenu::Show, ForgotPasswordMenu::Hide},
        {"LOGOUT", LogOutMenu::Show, LogOutMenu::Hide},
        {"LOGIN", LoginMenu::Show, LoginMenu::Hide},
    }};

} // namespace
} // namespace online
