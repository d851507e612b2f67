/*
 * Hands the game's parts to the shell by constructing one constant from two tables. The first ties
 * each step to a start-up stage: key hooks are set, managers and screens are attached to the root
 * object, and four managers also get a static Initialize call. The second gives each menu name its
 * show and hide functions. Several names share one class and one Hide, and differ in the function
 * or argument that shows them, such as the screen a controls page was opened from.
 */
#include "puzzle/AdvancedControlsMenu.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/ControlsMenu.h"
#include "puzzle/DestroyBlockManager.h"
#include "puzzle/DifficultyMenu.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "puzzle/GameOverManager.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/PauseMenu.h"
#include "puzzle/SwipeMarkerManager.h"
#include "puzzle/TutorialManager.h"
#include "shell/GameParts.h"
#include "shell/MenuManager.h"
#include "shell/ToolkitHookSetup.h"

namespace puzzle {
namespace {

using shell::Attach;
using shell::Stage;

// The game in the well in the start-up sequence, and its screens.
const shell::GameParts::Registration registration{
    {
        {Stage::ToolkitHooks, "GameKeys",
         [](engine::GameObject*) {
             // Held by reference so that both assignments land in the shell's own hooks; a copy
             // would be lost when this step returns. The hooks capture nothing and look up the
             // current state at each call.
             ui::ToolkitHooks& hooks = shell::GameToolkitHooks();
             // The game screen reads its own keys: moves, and Enter or Escape to leave the results.
             // While the controls screen waits for a key to bind, that key is the binding's.
             hooks.menuKeysTaken = [] {
                 // On "CONTROLS_PAUSE", for example, this is false until a row waits for its key,
                 // then true, so the key is not also taken as menu navigation.
                 return shell::MenuManager::GetCurrentMenu() == "GAME" || ControlsMenu::WaitsForKey();
             };
             // On the pause screens Escape resumes or returns to the pause screen (PauseMenu).
             hooks.backKeyTaken = [] {
                 const std::string& menu = shell::MenuManager::GetCurrentMenu();
                 // The null check lets the hook be asked while no BlockControlManager exists; the
                 // answer is then false.
                 const bool keyboard =
                     BlockControlManager::instance && BlockControlManager::instance->useKeyboardInputs;
                 // These are the menu names that PauseMenu::Update acts on, so keep the two in
                 // step: a name only here would leave Escape without effect, and one only there
                 // would have it handled twice. "ADVANCED_CONTROLS_PAUSE" is in neither, so Escape
                 // is not claimed there. Without keyboard input PauseMenu ignores Escape, and this
                 // gives false as well.
                 return keyboard && (menu == "PAUSE" || menu == "AUDIO_PAUSE" || menu == "CONTROLS_PAUSE");
             };
         }},
        {Stage::Manager, "GameManager", Attach<GameManager>},
        {Stage::Manager, "HighScoreManager", Attach<HighScoreManager>},
        {Stage::Manager, "BlockPairManager", Attach<BlockPairManager>},
        {Stage::Manager, "BlockControlManager", Attach<BlockControlManager>},
        {Stage::Manager, "ControlsManager", Attach<ControlsManager>},
        {Stage::Manager, "GameOverManager", Attach<GameOverManager>},
        {Stage::Manager, "DestroyBlockManager", Attach<DestroyBlockManager>},
        {Stage::Manager, "TutorialManager", Attach<TutorialManager>},
        {Stage::Initialize, "GameManager", [](engine::GameObject*) { GameManager::Initialize(); }},
        {Stage::Initialize, "DestroyBlockManager",
         [](engine::GameObject*) { DestroyBlockManager::Initialize(); }},
        {Stage::Initialize, "BlockPairManager", [](engine::GameObject*) { BlockPairManager::Initialize(); }},
        {Stage::Initialize, "BlockControlManager",
         [](engine::GameObject*) { BlockControlManager::Initialize(); }},
        {Stage::Screen, "SwipeMarkerManager", Attach<SwipeMarkerManager>},
        {Stage::Screen, "GameMenu", Attach<GameMenu>},
        {Stage::Screen, "ControlsMenu", Attach<ControlsMenu>},
        {Stage::Screen, "AdvancedControlsMenu", Attach<AdvancedControlsMenu>},
        {Stage::Screen, "PauseMenu", Attach<PauseMenu>},
        {Stage::Screen, "DifficultyMenu", Attach<DifficultyMenu>},
    },
    {
        {"HIGH_SCORES_GAME", [] { HighScoreManager::Show(true); }, HighScoreManager::Hide},
        {"HIGH_SCORES_PROFILE", [] { HighScoreManager::Show(false); }, HighScoreManager::Hide},
        {"DIFFICULTY", [] { DifficultyMenu::Show(); }, DifficultyMenu::Hide},
        {"DIFFICULTY_TUTORIAL", DifficultyMenu::ShowTutorial, DifficultyMenu::Hide},
        {"PAUSE", PauseMenu::Show, PauseMenu::Hide},
        {"CONTROLS", [] { ControlsMenu::Show("OPTIONS"); }, ControlsMenu::Hide},
        {"CONTROLS_TUTORIAL", [] { ControlsMenu::Show("TUTORIAL"); }, ControlsMenu::Hide},
        {"ADVANCED_CONTROLS", [] { AdvancedControlsMenu::Show("OPTIONS"); }, AdvancedControlsMenu::Hide},
        {"CONTROLS_PAUSE", [] { ControlsMenu::Show("PAUSE"); }, ControlsMenu::Hide},
        {"ADVANCED_CONTROLS_PAUSE", [] { AdvancedControlsMenu::Show("PAUSE"); }, AdvancedControlsMenu::Hide},
        {"GAME", GameMenu::Show, GameMenu::Hide},
    }};

} // namespace
} // namespace puzzle
