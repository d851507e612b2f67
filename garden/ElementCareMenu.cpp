/*
 * Builds and runs the care screen of one garden element, taking its texts, store keys and slider
 * settings from a CareScreen row. ShowScreen creates the widgets and opens the drawers that hold
 * them; HideScreen closes these and leaves the pooling to a routine that waits for the slide. A
 * slider move goes to the store first and then to the garden, and the save on leaving reads the
 * store again. A failed save puts back the value noted when the screen was shown.
 */
#include "garden/ElementCareMenu.h"

#include "engine/Log.h"
#include "engine/Store.h"
#include "garden/GardenLayout.h"
#include "garden/GardenManager.h"
#include "garden/GardenRequests.h"
#include "puzzle/ScoreText.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/Anchor.h"
#include "ui/ButtonManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

#include <cmath>

namespace garden {

using engine::Store;

// Entries match the fields of CareScreen by position. This row ends at the saying, so the slider
// fields stay nullptr and HasSlider is false. The header's extern declaration gives these
// constants external linkage, which a plain namespace-scope const lacks.
const CareScreen kWaterCare{"WATER",
                            "water",
                            "flowerWaterMenuClose",
                            "water_level",
                            "water",
                            "  WATER",
                            "water_icon",
                            "As water evaporates from leaves, or transpires, fresh water is sucked "
                            "like a straw from the soil, into the roots and throughout the plant.",
                            "Nothing is softer or more flexible than water, yet nothing can resist it."};
const CareScreen kEarthCare{"EARTH",
                            "earth",
                            "flowerEarthMenuClose",
                            "earth_level",
                            "earth",
                            "  EARTH",
                            "earth_icon",
                            "Through transpiration, the soil provides nutrients vital to plant "
                            "growth like nitrogen, phosphorus and potassium.",
                            "In dwelling, live close to the ground."};
const CareScreen kFireCare{"FIRE",
                           "fire",
                           "flowerFireMenuClose",
                           "fire_level",
                           "fire",
                           "  FIRE",
                           "fire_icon",
                           "In proper growing conditions, more sunshine means bushier leaves, "
                           "more carbohydrates and sweeter fruit.",
                           "The flame that burns twice as bright burns half as long.",
                           "sunshine",
                           "sunshineSlider",
                           "sunshineText",
                           "fire_level",
                           "block_game_profile[sunshine]",
                           "ERROR UPDATING SUNSHINE: "};
// The widget keys of this element start with wind, while its menu key, its level and amount keys
// and its sprite say air.
const CareScreen kWindCare{
    "AIR",
    "wind",
    "flowerWindMenuClose",
    "air_level",
    "air",
    "  WIND",
    "air_icon",
    "Plants have no need for the leftover oxygen, so it's released into the "
    "air after photosynthesis is complete. Without plants, we would have "
    "no oxygen to breathe.",
    "If you realize that all things change, there is nothing you will try to hold onto.",
    "wind_speed",
    "windSpeedSlider",
    "windSpeedText",
    "air_level",
    "block_game_profile[wind_speed]",
    "ERROR UPDATING WIND SPEED: "};
// The null paragraph leaves the text about plants empty. The slider's top has its own store key
// instead of the element's level.
const CareScreen kVoidCare{"VOID",
                           "void",
                           "flowerVoidMenuClose",
                           "void_level",
                           "void",
                           "  VOID",
                           "void_icon",
                           nullptr,
                           "When I let go of what I am, I become what I might be.",
                           "time_speed",
                           "timeSpeedSlider",
                           "timeSpeedText",
                           "max_time_speed",
                           "block_game_profile[time_speed]",
                           "ERROR UPDATING TIME SPEED: "};

namespace {

engine::Color tintOf(const CareScreen& screen) {
    const std::string_view word = screen.word;
    if (word == "water") return shell::MainManager::WaterColor;
    if (word == "earth") return shell::MainManager::EarthColor;
    if (word == "fire") return shell::MainManager::FireColor;
    if (word == "wind") return shell::MainManager::AirColor;
    return engine::Color::White(); // the void icon is not tinted
}

std::string key(const CareScreen& screen, std::string_view suffix) {
    return std::string(screen.word) + std::string(suffix);
}

// (value ÷ 10 + 1) in its shortest decimal form: 1, 1.5, 2.3.
std::string timeSpeedFactor(int value) {
    // Integer division and remainder avoid floating-point rounding: 13 gives whole 2 and tenth 3,
    // hence 2.3. The value must not be negative, or a minus sign would follow the point.
    const int whole = value / 10 + 1;
    const int tenth = value % 10;
    return tenth == 0 ? std::to_string(whole) : std::to_string(whole) + "." + std::to_string(tenth);
}

} // namespace

std::string ElementCareMenu::LevelText(const CareScreen& screen) {
    std::string text = "Level " + std::to_string(Store::GetInt(screen.levelKey)) + "<size=48>" +
                       screen.title + "</size>\n" + puzzle::FormatAmount(Store::GetLong(screen.amountKey)) +
                       kIconRoom + "\n";
    if (std::string_view(screen.word) != "water") text += "\n";
    return text;
}

// The null test comes first because appending a null pointer to a std::string is undefined.
std::string ElementCareMenu::FlavorText(const CareScreen& screen) {
    if (!screen.secondParagraph) return "";
    return std::string("Plants utilize energy from the sun to convert carbon dioxide and water "
                       "into carbohydrates and oxygen through a process called photosynthesis.") +
           "\n\n" + screen.secondParagraph;
}

std::string ElementCareMenu::WisdomText(const CareScreen& screen) {
    return std::string("<i>\"") + screen.saying + "\"</i>\n      -- Quillon";
}

// A null key becomes an empty string before the comparisons. Anything but sunshine or wind speed
// is labelled as time speed, so ShowScreen checks HasSlider before asking for a label.
std::string ElementCareMenu::SliderLabel(const CareScreen& screen, int value) {
    const std::string_view stored = screen.storedKey ? screen.storedKey : "";
    if (stored == "sunshine") return "Sunshine: " + std::to_string(value);
    if (stored == "wind_speed") return "Wind Speed:\n" + std::to_string(value);
    return "Time Speed\nx" + timeSpeedFactor(value);
}

// The new value must already be in the store, as only its key is passed: for time_speed,
// UpdateWindVariables reads both speeds back from there before the wind is started again. A garden
// object that is absent is skipped.
void ElementCareMenu::ApplyGardenEffect(std::string_view storedKey) {
    if (storedKey == "sunshine") {
        if (Sunshine* sun = GardenManager::GetSunshine()) sun->ShinePrewarm();
    } else if (storedKey == "wind_speed") {
        if (Wind* wind = GardenManager::GetWind()) wind->StartWindPrewarm();
    } else if (storedKey == "time_speed") {
        if (Flower* flower = GardenManager::GetFlower()) flower->UpdateWindVariables();
        if (Wind* wind = GardenManager::GetWind()) wind->StartWind();
    }
}

// Drops the pointers without pooling the widgets; with slider and level text null, late calls of
// sliderChanged and updateLevelText do nothing.
void ElementCareMenu::OnDestroy() {
    closeButton_ = nullptr;
    levelText_ = flavorText_ = wisdomText_ = label_ = nullptr;
    icon_ = nullptr;
    slider_ = nullptr;
    topDrawer_ = leftDrawer_ = rightDrawer_ = bottomDrawer_ = nullptr;
}

void ElementCareMenu::ShowScreen() {
    // If the screen reopens while its drawers still slide out, the waiting routine would later
    // pool the new widgets. So it is stopped, and the old widgets are pooled before their pointers
    // are overwritten.
    if (hiding_.IsRunning()) {
        StopRoutine(hiding_);
        poolWidgets();
    }
    using engine::TextAlignment;
    using ui::TextManager;
    closeButton_ = ui::ButtonManager::CreateButton(screen_.closeKey, "BACK", 25, -25, 200, 80, "BACK_BUTTON",
                                                   24, "UL", true, [this] { clickBack(); });
    levelText_ = TextManager::CreateText(key(screen_, "Text"), {-25, -25}, {420, 80},
                                         TextAlignment::UpperRight, "UR", 30, true);
    icon_ = ui::ImageManager::CreateImage(key(screen_, "Icon"), screen_.icon, -28, -83, 30, 30, "UR");
    if (icon_) icon_->color = tintOf(screen_);
    if (HasSlider()) {
        // std::clamp needs a high bound no lower than the low one, so a negative maximum becomes
        // 0. With a maximum of 3 and a stored 5, the slider starts at 3.
        const int top = std::max(0, Store::GetInt(screen_.maxKey));
        const int value = std::clamp(Store::GetInt(screen_.storedKey), 0, top);
        // Kept unclamped, and before a slider move can overwrite it, for saveCallback to restore.
        serverValue_ = Store::GetInt(screen_.storedKey);
        slider_ = ui::SliderManager::CreateVerticalSlider(
            screen_.sliderKey, -95, 125, 15, 150, "LR", [this] { sliderChanged(); }, 0, top, value);
        label_ = TextManager::CreateText(screen_.labelKey, {-25, 25}, {220, 80}, TextAlignment::MiddleCenter,
                                         "LR", 30, true);
        label_->SetText(SliderLabel(screen_, value));
    }
    // Filled before the text about plants, whose height depends on it: the offsets 125 and 50, a
    // gap of 15 and, say, 60 for this saying take 250 off the canvas height.
    wisdomText_ = TextManager::CreateText(key(screen_, "WisdomText"), {25, 50},
                                          {GardenLayout::AlongTheBottom(800, HasSlider() ? 220 : 0), 200},
                                          TextAlignment::LowerLeft, "LL", 24, true);
    wisdomText_->SetText(WisdomText(screen_));
    flavorText_ = TextManager::CreateText(key(screen_, "FlavorText"), {25, -125},
                                          {GardenLayout::BesideThePlant(400), 500}, TextAlignment::UpperLeft,
                                          "UL", 24, true);
    flavorText_->SetText(FlavorText(screen_));
    // On a narrow screen the text about plants runs long: it stays clear of the saying below.
    GardenLayout::FitHeight(flavorText_, ui::kCanvasHeight - 125 - 50 - 15 - wisdomText_->preferredHeight(),
                            16);

    const engine::Color clear(0, 0, 0, 0);
    using ui::DrawerManager;
    topDrawer_ =
        DrawerManager::CreateDrawer(key(screen_, "MenuTopDrawer"), {0, 0}, 700, 125, clear, "UL", "VERTICAL");
    leftDrawer_ = DrawerManager::CreateDrawer(key(screen_, "MenuLeftDrawer"), {0, 0}, 150, 620, clear, "LL",
                                              "HORIZONTAL");
    bottomDrawer_ = DrawerManager::CreateDrawer(key(screen_, "MenuBottomDrawer"), {0, 0}, 700, 125, clear,
                                                "LL", "VERTICAL");
    topDrawer_->AddChild(levelText_);
    if (icon_) topDrawer_->AddChild(icon_);
    leftDrawer_->AddChild(closeButton_);
    leftDrawer_->AddChild(flavorText_);
    bottomDrawer_->AddChild(wisdomText_);
    if (HasSlider()) {
        rightDrawer_ = DrawerManager::CreateDrawer(key(screen_, "MenuRightDrawer"), {0, 0}, 180, 620, clear,
                                                   "LR", "HORIZONTAL");
        rightDrawer_->AddChild(slider_);
        rightDrawer_->AddChild(label_);
        rightDrawer_->Open();
    }
    topDrawer_->Open();
    leftDrawer_->Open();
    bottomDrawer_->Open();
    // Must be set before RefreshGarden, which returns at once while this is false.
    showing_ = true;
    if (std::string_view(screen_.word) == "void") {
        RefreshGarden();
        return;
    }
    GardenManager::ZoomIn(0.15f);
    updateLevelText();
}

// The static Refresh can be called while the screen is hidden; the zoom and the texts are then
// left alone.
void ElementCareMenu::RefreshGarden() {
    if (!showing_) return;
    GardenManager::ZoomIn(0.15f);
    // The void screen's value is sent on every leaving, as its showing counts as a change.
    if (std::string_view(screen_.word) == "void") sliderChanged();
    updateLevelText();
}

void ElementCareMenu::updateLevelText() {
    if (levelText_) levelText_->SetText(LevelText(screen_));
}

// The value is stored before ApplyGardenEffect, which relies on the store, and is marked as
// changed so that HideScreen saves it. Rounding down turns a position of 3.9 into 3.
void ElementCareMenu::sliderChanged() {
    if (!slider_) return;
    const int value = static_cast<int>(std::floor(slider_->value()));
    Store::SetInt(screen_.storedKey, value);
    if (label_) label_->SetText(SliderLabel(screen_, value));
    valuesChanged_ = true;
    ApplyGardenEffect(screen_.storedKey);
    updateLevelText();
}

// Only asks for the FLOWER menu; saving and closing are the work of HideScreen.
void ElementCareMenu::clickBack() {
    shell::MenuManager::ShowMenu("FLOWER");
}

// Clearing showing_ first makes a repeated call return early, so neither the save nor the pooling
// starts twice. The save reads the store, not the slider, and the widgets stay until the slide is
// over.
void ElementCareMenu::HideScreen() {
    if (!showing_) return;
    showing_ = false;
    if (HasSlider() && valuesChanged_) save();
    for (ui::Drawer* drawer : {rightDrawer_, topDrawer_, leftDrawer_, bottomDrawer_})
        if (drawer) drawer->Close();
    hiding_ = StartRoutine(poolAfterSlide());
}

void ElementCareMenu::save() {
    GardenRequests::Post(
        *this, "block_game_profiles/update_elements",
        {{screen_.formField, std::to_string(Store::GetInt(screen_.storedKey))}},
        [this](const std::string& text, const std::string& error) { saveCallback(text, error); }, "Saved");
}

// On success the whole answer goes to GardenManager. On failure the change is undone: if 4 was
// stored at showing and 9 is refused, the store returns to 4 and the effect is applied again.
void ElementCareMenu::saveCallback(const std::string& text, const std::string& error) {
    // an answer that cannot be read is told there and changes nothing
    if (error.empty()) {
        GardenManager::SetFlowerVarsFromString(text);
        return;
    }
    engine::Log(screen_.errorLine + error);
    GardenRequests::TellRefusal(text, error);
    // The garden goes back to what the server keeps: the value the last record brought, then a
    // fresh record where the server can be reached.
    Store::SetInt(screen_.storedKey, serverValue_);
    ApplyGardenEffect(screen_.storedKey);
    // With the server out of reach a reload would fail too, so the restored value stands.
    if (!online::ServerManager::IsUnreachable(error)) GardenManager::reloadFlowerFromServer();
}

// Waits for the default slide time so that the drawers do not lose their widgets while moving.
// ShowScreen stops this routine when it comes first.
engine::Routine ElementCareMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

// The widgets go back before the drawers holding them. The loops run over the members' addresses
// so that each member takes the returned pointer; looping over the pointers themselves would
// change only copies.
void ElementCareMenu::poolWidgets() {
    closeButton_ = ui::ButtonManager::DestroyAndPool(closeButton_);
    for (engine::UiText** text : {&levelText_, &flavorText_, &wisdomText_, &label_})
        *text = ui::TextManager::DestroyAndPool(*text);
    icon_ = ui::ImageManager::DestroyAndPool(icon_);
    slider_ = ui::SliderManager::DestroyAndPool(slider_);
    for (ui::Drawer** drawer : {&topDrawer_, &leftDrawer_, &rightDrawer_, &bottomDrawer_})
        *drawer = ui::DrawerManager::DestroyAndPool(*drawer);
}

} // namespace garden
