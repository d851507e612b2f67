/*
 * Builds the world the puzzle tests run in and drives it by hand. The constructor clears the
 * engine's shared state and then attaches and initialises the managers; after that, time passes
 * only through Frame, on which the other stepping methods rest.
 */
#include "PuzzleWorld.h"

#include "engine/Device.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "puzzle/BlockControlManager.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/ControlsManager.h"
#include "puzzle/DestroyBlockManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/GameMenu.h"
#include "shell/ToolkitHookSetup.h"
#include "ui/TextManager.h"

namespace puzzle::testing {

// The resets come first because the engine's state is static and outlives a test. The fixed seed
// makes random choices repeatable, and the managers are attached to the root before they are
// initialised.
PuzzleWorld::PuzzleWorld() {
    engine::World::Reset();
    engine::Store::OpenMemory();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::Seed(42);
    engine::Device::SetPlatform("STANDALONE_LINUX");
    // The toolkit reaches the floating texts and sounds as it does in the game.
    shell::InstallGameToolkitHooks();
    ui::TextManager::Initialize();
    root = engine::GameObject::Create("Manager");
    root->AddComponent<GameManager>();
    root->AddComponent<BlockPairManager>();
    root->AddComponent<BlockControlManager>();
    root->AddComponent<DestroyBlockManager>();
    root->AddComponent<ControlsManager>();
    root->AddComponent<GameMenu>();
    GameManager::Initialize();
    BlockPairManager::Initialize();
    DestroyBlockManager::Initialize();
    BlockControlManager::Initialize();
    ControlsManager::InitializeControlsFromPrefs();
}

PuzzleWorld::~PuzzleWorld() {
    engine::World::Reset();
}

// Time and input move on before the world steps, so components see this frame's values.
void PuzzleWorld::Frame(const std::vector<engine::InputEvent>& events) {
    engine::Time::BeginFrame(1.0 / 60.0);
    engine::Input::BeginFrame(events);
    engine::World::Step();
}

void PuzzleWorld::Frames(int count) {
    for (int k = 0; k < count; ++k)
        Frame();
}

void PuzzleWorld::Press(engine::Key key) {
    using T = engine::InputEvent::Type;
    Frame({engine::InputEvent::OfKey(T::KeyDown, key)});
    Frame({engine::InputEvent::OfKey(T::KeyUp, key)});
}

// Looks before it steps, so no frame passes if a pair is already in play.
bool PuzzleWorld::AwaitPair() {
    for (int frame = 0; frame < 60; ++frame) {
        if (GameManager::Session().Pairs().LeftBlock != kNoBlock) return true;
        Frame();
    }
    return false;
}

} // namespace puzzle::testing
