#include "garden/BeeMenu.h"
#include "garden/ElementCareMenu.h"
#include "garden/FlowerDetailMenu.h"
#include "garden/FlowerGrowMenu.h"
#include "garden/FlowerHarvestMenu.h"
#include "garden/FlowerMenu.h"
#include "garden/GardenManager.h"
#include "garden/PlantSeedMenu.h"
#include "shell/GameParts.h"

namespace garden {
namespace {

using shell::Attach;
using shell::Stage;

// The garden in the start-up sequence, and its screens.
const shell::GameParts::Registration registration{
    {
        {Stage::Manager, "GardenManager", Attach<GardenManager>},
        {Stage::Screen, "PlantSeedMenu", Attach<PlantSeedMenu>},
        {Stage::Screen, "BeeMenu", Attach<BeeMenu>},
        {Stage::Screen, "FlowerMenu", Attach<FlowerMenu>},
        {Stage::Screen, "FlowerDetailMenu", Attach<FlowerDetailMenu>},
        {Stage::Screen, "FlowerVoidMenu", Attach<FlowerVoidMenu>},
        {Stage::Screen, "FlowerWindMenu", Attach<FlowerWindMenu>},
        {Stage::Screen, "FlowerFireMenu", Attach<FlowerFireMenu>},
        {Stage::Screen, "FlowerWaterMenu", Attach<FlowerWaterMenu>},
        {Stage::Screen, "FlowerEarthMenu", Attach<FlowerEarthMenu>},
        {Stage::Screen, "FlowerHarvestMenu", Attach<FlowerHarvestMenu>},
        {Stage::Screen, "FlowerGrowMenu", Attach<FlowerGrowMenu>},
    },
    {
        {"BEE", BeeMenu::Show, BeeMenu::Hide},
        {"FLOWER", FlowerMenu::Show, FlowerMenu::Hide},
        {"FLOWER_DETAIL", FlowerDetailMenu::Show, FlowerDetailMenu::Hide},
        {"AIR", FlowerWindMenu::Show, FlowerWindMenu::Hide, FlowerWindMenu::Refresh},
        {"FIRE", FlowerFireMenu::Show, FlowerFireMenu::Hide, FlowerFireMenu::Refresh},
        {"WATER", FlowerWaterMenu::Show, FlowerWaterMenu::Hide, FlowerWaterMenu::Refresh},
        {"EARTH", FlowerEarthMenu::Show, FlowerEarthMenu::Hide, FlowerEarthMenu::Refresh},
        {"VOID", FlowerVoidMenu::Show, FlowerVoidMenu::Hide, FlowerVoidMenu::Refresh},
        {"HARVEST", FlowerHarvestMenu::Show, FlowerHarvestMenu::Hide, FlowerHarvestMenu::RefreshGarden},
        {"FLOWER_GROW", FlowerGrowMenu::Show, FlowerGrowMenu::Hide, FlowerGrowMenu::RefreshGarden},
        {"PLANT_SEED", PlantSeedMenu::Show, PlantSeedMenu::Hide},
    }};

} // namespace
} // namespace garden
