#pragma once
#include "engine/Behaviour.h"
#include "engine/Particles.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "ui/Drawer.h"
#include "ui/Meter.h"

#include <array>
#include <cstdint>
#include <string>

namespace puzzle {
class ButtonHold;
}

namespace garden {

// The garden screen (menu key "FLOWER"): the flower zoomed in, the water pump held to water it,
// the bee and detail buttons, and the planting, discarding and harvest buttons of its state.
class FlowerMenu : public engine::Behaviour {
public:
    static inline FlowerMenu* instance = nullptr;

    // One water unit leaves the pump every this many frames of a hold.
    static constexpr int kFramesPerWaterUnit = 5;
    static constexpr float kTrailTime = 0.25f;
    static constexpr float kDropLifetime = 0.75f;
    // Units in flight at once: one second of a hold at far more frames a second than any screen.
    static constexpr int kMaxDrops = 64;

    static inline engine::UiButton *closeButton = nullptr, *harvestButton = nullptr,
                                   *plantNewSeedButton = nullptr, *discardSeedButton = nullptr,
                                   *plantParentSeedButton = nullptr, *yesButton = nullptr,
                                   *noButton = nullptr, *beeButton = nullptr, *flowerDetailButton = nullptr,
                                   *waterButton = nullptr;
    static inline engine::UiText* discardWarningText = nullptr;
    // What an empty garden still needs before a seed can go in.
    static inline engine::UiText* plantingNeedsText = nullptr;
    static inline engine::UiImage *flowerDetailButtonIcon = nullptr, *waterButtonIcon = nullptr,
                                  *beeButtonIcon = nullptr;
    static inline ui::Meter* soilMoistureMeter = nullptr;
    static inline ui::Drawer *leftDrawer = nullptr, *bottomDrawer = nullptr;

    static inline engine::ParticleSystem* waterParticle = nullptr;
    static inline float waterLifetime = 0;
    static inline int waterTick = 0;
    static inline int waterInAir = 0;
    static inline int waterAdded = 0;
    static inline bool waterIsStreaming = false;
    static inline bool showDiscardConfirm = false;

    void Awake() override;
    void OnDestroy() override;
    // Moves the drops of a hold on: trail, fall, landing.
    void Update() override;

    static void Show();
    static void Hide();
    static bool IsShowing() { return instance && instance->showing_; }

    // Button actions.
    static void clickBack();
    static void clickBee();
    static void showFlowerDetail();
    static void showHarvestMenu();
    static void showNameSeed();
    static void clickDiscardConfirm(bool shouldShow);
    static void clickYes();
    static void clickNo();
    static void clickWater();

    // Watering: each frame of a hold, once when it ends, and the save of what was poured.
    static void SpawnWaterTrail();
    static void StopWaterTrail();
    static void saveWaterPlant();
    static void saveWaterPlantCallback(const std::string& text, const std::string& error);
    static void updateSoilMoistureMeter(float moveTime);

    static void showFlowerButtons();
    static void hideFlowerButtons();
    static void showPlantingNeeds();
    static bool canPlantSeed();
    static void doUproot();
    static void uprootCallback(const std::string& text, const std::string& error);

    // Water units poured in this visit and not yet reported: in flight, falling or landed.
    static int PouredCount();
    // Water units this visit has taken from the player's water so far.
    static int SpentCount() { return instance ? instance->spent_ : 0; }
    // Called after a flower record (the answer to request `answer`, 0 for none) set the amounts:
    // the water poured and not yet counted by the server is taken from them again, so the pump
    // pours only what the player has and the button shows it. The server counts it in the answer
    // to the watering report and in answers to requests made after it.
    static void KeepPourSpent(std::uint64_t answer);

private:
    struct Drop {
        float age = 0;
        bool falling = false;
    };
    void buildTools();
    void createWaterSpout();
    static void setPumpEnabled(bool enabled);
    void moveDrops(float deltaTime);
    engine::Routine poolAfterSlide();
    void poolWidgets();

    std::array<Drop, kMaxDrops> drops_{};
    int dropCount_ = 0;
    int spent_ = 0;
    bool saved_ = false;
    std::uint64_t reportNumber_ = 0; // the watering report's request number, once sent
    bool showing_ = false;
    puzzle::ButtonHold* hold_ = nullptr;
    engine::RoutineId hiding_;
};

} // namespace garden
