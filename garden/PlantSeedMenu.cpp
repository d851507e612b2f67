/*
 * Runs the dialogue that names a seed and plants it. Ending the edit checks the name and puts up a
 * YES/NO question; NO returns to editing, and YES posts the name and hands the answer to
 * plantSeedCallback, which refreshes the garden and goes back to the START menu. The widgets and
 * the pending name are static, while showing_ belongs to the instance and tells late input events
 * whether the menu is still up. Whether yesButton is set doubles as the mark that the question is
 * being asked.
 */
#include "garden/PlantSeedMenu.h"

#include "economy/CurrencyManager.h"
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/Store.h"
#include "garden/GardenManager.h"
#include "garden/GardenRequests.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/TextManager.h"

namespace garden {

using engine::Store;
using ui::ButtonManager;

namespace {
constexpr const char* kPrompt = "Name your seedling";
}

// Counts lead bytes only: a two-byte "é" is one unit and a four-byte emoji two, so seven emoji and
// one letter make exactly 15.
std::size_t PlantSeedMenu::Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue; // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;       // four-byte characters take a surrogate pair
    }
    return units;
}

void PlantSeedMenu::Awake() {
    instance = this;
}

void PlantSeedMenu::OnDestroy() {
    // If another menu has already registered itself in Awake, the static pointers are its own and
    // must stay.
    if (instance != this) return;
    instance = nullptr;
    plantSeedText = nullptr;
    plantNameInputField = nullptr;
    backButton = yesButton = noButton = nullptr;
}

void PlantSeedMenu::Show() {
    if (!instance) return;
    backButton = ButtonManager::CreateButton("plantNameBackButton", "CANCEL", 25, -25, 200, 80, "BACK_BUTTON",
                                             24, "UL", true, clickBack);
    plantNameInputField = ui::TextManager::CreateInputField(
        "plantNameField", "", engine::InputContentType::Standard, "BLANK", 0, 120, 600, 60, "CENTER", true);
    plantNameInputField->SetText(Store::GetString("flower_name"));
    // Cleared before adding, so a field that still carries a handler does not run it twice for one
    // edit.
    plantNameInputField->onEndEdit.clear();
    plantNameInputField->onEndEdit.push_back([](const std::string&) { onDeactivateInputField(); });
    plantSeedText = ui::TextManager::CreateText("plantSeedText", {0, 200}, {600, 80},
                                                engine::TextAlignment::LowerCenter, "CENTER", 36, true);
    plantSeedText->SetText(kPrompt);
    instance->showing_ = true;
    plantNameInputField->ActivateInputField();
}

void PlantSeedMenu::Hide() {
    if (!instance || !instance->showing_) return;
    // Lowered before the widgets go, so an end of edit raised during the teardown is ignored by
    // onDeactivateInputField.
    instance->showing_ = false;
    if (plantNameInputField) plantNameInputField->onEndEdit.clear();
    backButton = ButtonManager::DestroyAndPool(backButton);
    // The result must be stored: a leftover yesButton would make onDeactivateInputField ignore the
    // next name.
    yesButton = ButtonManager::DestroyAndPool(yesButton);
    noButton = ButtonManager::DestroyAndPool(noButton);
    plantNameInputField = ui::TextManager::DestroyAndPool(plantNameInputField);
    plantSeedText = ui::TextManager::DestroyAndPool(plantSeedText);
}

void PlantSeedMenu::clickBack() {
    shell::MenuManager::ShowMenu("START");
}

void PlantSeedMenu::onDeactivateInputField() {
    // With yesButton set the question is already up, and a further end of edit must not replace
    // the name being confirmed.
    if (!instance || !instance->showing_ || !plantNameInputField || yesButton) return;
    const std::string name = plantNameInputField->text();
    // A name that is too long stays in the field to be shortened, and tempPlantName is left
    // untouched.
    if (Utf16Length(name) > kLongestName) {
        plantSeedText->SetText(std::string("<size=24>(name must be shorter than 16 characters)</size>\n") +
                               kPrompt);
        plantNameInputField->ActivateInputField();
        return;
    }
    tempPlantName = name;
    // An empty name passes false where the other buttons pass true; doPlantSeed turns an empty
    // name away as well.
    yesButton = ButtonManager::CreateButton("plantNameYesButton", "YES", -100, 0, 180, 80, "DEFAULT", 24,
                                            "CENTER", !name.empty(), clickYes);
    noButton = ButtonManager::CreateButton("plantNameNoButton", "NO", 100, 0, 180, 80, "DEFAULT", 24,
                                           "CENTER", true, clickNo);
    // The name is shown in a rich text label, so it is escaped to keep typed tags from being read
    // as formatting.
    plantSeedText->SetText(std::string(kPrompt) + " " + engine::EscapeRichText(name) + "?");
    // The name now lives in tempPlantName, from which clickNo puts it back.
    plantNameInputField->SetText("");
}

void PlantSeedMenu::clickNo() {
    yesButton = ButtonManager::DestroyAndPool(yesButton);
    noButton = ButtonManager::DestroyAndPool(noButton);
    if (plantSeedText) plantSeedText->SetText(kPrompt);
    if (!plantNameInputField) return;
    plantNameInputField->SetText(tempPlantName);
    plantNameInputField->ActivateInputField();
}

void PlantSeedMenu::clickYes() {
    doPlantSeed();
}

void PlantSeedMenu::doPlantSeed() {
    if (!instance || tempPlantName.empty()) return;
    if (plantSeedText) plantSeedText->SetText("Planting...");
    // Both buttons go before the post, so the question cannot be answered again while the reply is
    // awaited.
    yesButton = ButtonManager::DestroyAndPool(yesButton);
    noButton = ButtonManager::DestroyAndPool(noButton);
    GardenRequests::Post(*instance, "block_game_profiles/plant_seed",
                         {{"plant_name", tempPlantName}, {"seed_type", "CHERRY"}}, plantSeedCallback,
                         "Saved");
}

// Touches none of the menu's widgets, because the answer may arrive after the screen was left. The
// new record is stored before ReloadFlower, and the flower is looked up only after the reload, so
// the coin appears at the plant now standing. Each outcome ends at the START menu.
void PlantSeedMenu::plantSeedCallback(const std::string& text, const std::string& error) {
    if (error.empty()) {
        // an answer that cannot be read plants nothing and spends nothing here
        if (GardenManager::SetFlowerVarsFromString(text)) {
            GardenManager::ReloadFlower();
            GardenRequests::Tell("Seed planted!");
            if (Flower* flower = GardenManager::GetFlower())
                economy::CurrencyManager::SpawnCoinAt(flower->transform().position() +
                                                      engine::Vec3{0, 0, 10});
        }
    } else {
        engine::Log("ERROR PLANTING SEED: " + error);
        GardenRequests::TellRefusal(text, error);
    }
    shell::MenuManager::ShowMenu("START");
}

} // namespace garden
