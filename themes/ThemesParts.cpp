/*
 * Registers the sound, music and theme components with the start-up sequence, and the store and
 * audio screens under their menu keys. The work is done by constructing one constant at namespace
 * scope, before any stage runs, so the entries may only store functions to be called later.
 */
#include "shell/GameParts.h"
#include "shell/ToolkitHookSetup.h"
#include "themes/AssetManager.h"
#include "themes/AudioManager.h"
#include "themes/AudioMenu.h"
#include "themes/StoreManager.h"
#include "themes/StoreMenu.h"

namespace themes {
namespace {

using shell::Attach;
using shell::Stage;

// Sound, music and themes in the start-up sequence, and their screens.
const shell::GameParts::Registration registration{
    {
        {Stage::ToolkitHooks, "ClickSound",
         [](engine::GameObject*) {
             // AudioManager is reached when a click happens, not when the hook is set, so the hook
             // can be installed without it.
             shell::GameToolkitHooks().playClickSound = [] { AudioManager::PlayBlockSound("BUTTON"); };
         }},
        {Stage::CoreManager, "AudioManager", Attach<AudioManager>},
        {Stage::Manager, "StoreManager", Attach<StoreManager>},
        {Stage::Manager, "AssetManager", Attach<AssetManager>},
        {Stage::Screen, "StoreMenu", Attach<StoreMenu>},
        {Stage::Screen, "AudioMenu", Attach<AudioMenu>},
        {Stage::LoggedOut, "StoreManager", [](engine::GameObject*) { StoreManager::ResetStore(); }},
    },
    {
        {"STORE", StoreMenu::Show, StoreMenu::Hide},
        {"AUDIO", [] { AudioMenu::Show("OPTIONS"); }, AudioMenu::Hide},
        {"AUDIO_PAUSE", [] { AudioMenu::Show("PAUSE"); }, AudioMenu::Hide},
    }};

} // namespace
} // namespace themes
