#pragma once
#include "engine/Behaviour.h"
#include "engine/UiButton.h"
#include "engine/UiInputField.h"
#include "engine/UiText.h"

#include <string>

namespace garden {

// Naming and planting a seed (menu key "PLANT_SEED"): the name is asked, confirmed, and sent.
class PlantSeedMenu : public engine::Behaviour {
public:
    static inline PlantSeedMenu* instance = nullptr;
    static constexpr std::size_t kLongestName = 15; // UTF-16 units

    static inline engine::UiText* plantSeedText = nullptr;
    static inline engine::UiInputField* plantNameInputField = nullptr;
    static inline engine::UiButton *backButton = nullptr, *yesButton = nullptr, *noButton = nullptr;
    static inline std::string tempPlantName;

    // Length of a text in UTF-16 units, as the server counts a name.
    static std::size_t Utf16Length(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

    static void Show();
    static void Hide();
    static void clickBack();
    static void onDeactivateInputField();
    static void clickYes();
    static void clickNo();
    static void doPlantSeed();
    static void plantSeedCallback(const std::string& text, const std::string& error);

private:
    bool showing_ = false;
};

} // namespace garden
