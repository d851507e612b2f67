#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "economy/ElementTrailManager.h"
#include "economy/FloatingTextManager.h"
#include "shell/GameParts.h"

namespace economy {
namespace {

using shell::Attach;
using shell::Stage;

// Coins, gems, trails and floating texts in the start-up sequence, and the boosts screen.
const shell::GameParts::Registration registration{
    {
        {Stage::Manager, "ElementTrailManager", Attach<ElementTrailManager>},
        {Stage::Manager, "CurrencyManager", Attach<CurrencyManager>},
        {Stage::Initialize, "FloatingTextManager",
         [](engine::GameObject&) { FloatingTextManager::Initialize(); }},
        {Stage::Initialize, "CurrencyManager", [](engine::GameObject&) { CurrencyManager::Initialize(); }},
        {Stage::Screen, "BoostMenu", Attach<BoostMenu>},
    },
    {
        {"BOOSTS", BoostMenu::Show, BoostMenu::Hide},
    }};

} // namespace
} // namespace economy
