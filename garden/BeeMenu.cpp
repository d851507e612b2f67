/*
 * Runs the menu where the player spends wind to summon a bee and then welcomes it or sends it
 * away. Show builds the widgets into three drawers; clicking a breeze asks for confirmation, and
 * YES posts the summon request whose answer showBee displays. Welcoming the bee posts a second
 * request, and its answer reloads the flower, starts the bee's flight and returns to the flower
 * menu. The handlers share the widget pointers and the current instance, so they test for null
 * before using what may be gone. Hide closes the drawers and pools their widgets once the slide is
 * over.
 */
#include "garden/BeeMenu.h"

#include "economy/CurrencyManager.h"
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/Store.h"
#include "garden/GardenLayout.h"
#include "garden/GardenManager.h"
#include "garden/GardenRequests.h"
#include "online/FlowerRecord.h"
#include "puzzle/ScoreText.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

namespace garden {

using engine::Store;
using ui::ButtonManager;
using ui::TextManager;

namespace {

// This table and the three below are indexed by breeze level, with slot 0 as filler, so level 1 is
// the first real entry. They must stay the same length, and kBreezes may not go beyond their last
// index, 5.
constexpr const char* kNames[] = {
    "", "Basic Breeze", "Bucolic Breeze", "Bountiful Breeze", "Breathtaking Breeze", "Blissful Breeze"};
// The keys identify the buttons to ButtonManager, which finds a button and its label by key, so
// each must be unique.
constexpr const char* kKeys[] = {
    "", "badBreezeButton", "basicBreezeButton", "betterBreezeButton", "bestBreezeButton", "bossBreezeButton"};
constexpr int kPrices[] = {0, 100, 1000, 10000, 100000, 1000000};
// Rows are 75 apart and the buttons 70 high, which leaves a gap of 5 between neighbours.
constexpr float kBreezeY[] = {0, 110, 35, -40, -115, -190};
const engine::Color kDimmed{1, 1, 1, 0.5f};

bool validLevel(int level) {
    return level >= 1 && level <= BeeMenu::kBreezes;
}

} // namespace

// An invalid level gives a price of 0, and the two lookups below give an empty string, instead of
// reading outside the tables.
int BeeMenu::BreezePrice(int level) {
    return validLevel(level) ? kPrices[level] : 0;
}
const char* BeeMenu::BreezeName(int level) {
    return validLevel(level) ? kNames[level] : "";
}
const char* BeeMenu::BreezeKey(int level) {
    return validLevel(level) ? kKeys[level] : "";
}

// The second line depends on the player's air level. Level 3 at air level 2 reads "UNLOCK WIND LVL
// 3"; at air level 3 it shows the price of 10000 as FormatAmount writes it.
std::string BeeMenu::BreezeText(int level, int airLevel) {
    if (airLevel < level)
        return std::string(BreezeName(level)) + "<size=18>\nUNLOCK WIND LVL " + std::to_string(level) +
               "</size>";
    return std::string(BreezeName(level)) + "<size=18>\n" + puzzle::FormatAmount(BreezePrice(level)) +
           " WIND</size>";
}

// Builds the card as rich text. The name is escaped because it comes from the server's answer, and
// markup inside it would otherwise change the card's layout. Without a traits object the card is
// just level and name.
std::string BeeMenu::BeeCard(const engine::Json& bee) {
    std::string card = "<b>Level " + bee["level"].AsString() + "</b>\n<b><size=30>" +
                       engine::EscapeRichText(bee["name"].AsString()) + "</size></b>\n";
    const engine::Json& traits = bee["traits"];
    if (!traits.IsObject()) return card;
    // Each pair is the JSON key and the label shown. The table fixes the order of the lines, and
    // traits outside it are ignored: a "fruit_size" of 2 becomes "  fruit size +2".
    static constexpr const char* kTraits[][2] = {{"size", "size"},
                                                 {"bushiness", "bushiness"},
                                                 {"flower_brightness", "flower brightness"},
                                                 {"fruit_size", "fruit size"},
                                                 {"sweetness", "sweetness"}};
    for (const auto& trait : kTraits)
        if (traits.Has(trait[0]))
            card += std::string("  ") + trait[1] + " +" + std::to_string(traits[trait[0]].AsInt()) + "\n";
    return card;
}

void BeeMenu::Awake() {
    instance = this;
}

void BeeMenu::OnDestroy() {
    // If another menu has already taken over as the instance, the shared pointers belong to it and
    // must be left alone.
    if (instance != this) return;
    instance = nullptr;
    closeButton = beeConfirmButton = beeCancelButton = pollinateConfirmButton = pollinateCancelButton =
        nullptr;
    breezeButtons.fill(nullptr);
    windText = beeDescriptionText = beeBuyText = beeStatsText = beeText = nullptr;
    windIcon = beeIcon = nullptr;
    leftDrawer = topDrawer = rightDrawer = nullptr;
}

void BeeMenu::Show() {
    if (!instance) return;
    BeeMenu& self = *instance;
    // The last Hide may still be waiting to pool its widgets. Its routine has to be stopped and
    // the pooling done now, or it would wake later and pool the widgets created below.
    if (self.hiding_.IsRunning()) {
        self.StopRoutine(self.hiding_);
        self.poolWidgets();
    }
    using engine::TextAlignment;
    closeButton = ButtonManager::CreateButton("beeMenuClose", "BACK", 25, -25, 200, 80, "BACK_BUTTON", 24,
                                              "UL", true, clickBack);
    windText = TextManager::CreateText("beeWindText", {-25, -25}, {420, 80}, TextAlignment::UpperRight, "UR",
                                       30, true);
    windIcon = ui::ImageManager::CreateImage("beeWindIcon", "air_icon", -28, -83, 30, 30, "UR");
    if (windIcon) windIcon->color = shell::MainManager::AirColor;
    beeDescriptionText =
        TextManager::CreateText("beeDescriptionText", {25, -125}, {GardenLayout::BesideThePlant(400), 500},
                                TextAlignment::UpperLeft, "UL", 24, true);
    beeDescriptionText->SetText("A rare breeze,\nsummons rare bees,\nbearing pollen from overseas.\n\n"
                                "These bees,\nare the keys,\nto floral expertise!");
    const engine::Color clear(0, 0, 0, 0);
    topDrawer =
        ui::DrawerManager::CreateDrawer("beeWindMenuTopDrawer", {0, 0}, 700, 125, clear, "UL", "VERTICAL");
    leftDrawer =
        ui::DrawerManager::CreateDrawer("beeWindMenuLeftDrawer", {0, 0}, 150, 620, clear, "LL", "HORIZONTAL");
    rightDrawer = ui::DrawerManager::CreateDrawer("beeWindMenuRightDrawer", {0, 0}, 350, 620, clear, "LR",
                                                  "HORIZONTAL");
    // The lambda captures `level` by value, so each button keeps its own level after the loop
    // moves on.
    for (int level = 1; level <= kBreezes; ++level) {
        engine::UiButton* button =
            ButtonManager::CreateButton(BreezeKey(level), "", -25, kBreezeY[level], 325, 70, "ROUNDED", 24,
                                        "MR", true, [level] { clickBee(level); });
        if (engine::UiText* label = ButtonManager::GetButtonText(BreezeKey(level))) label->lineSpacing = 0.8f;
        breezeButtons[static_cast<std::size_t>(level)] = button;
        updateBreezeButton(button, level);
        rightDrawer->AddChild(button);
    }
    // Widgets become children of a drawer so that they slide in and out with it; the drawers open
    // only once they are filled.
    topDrawer->AddChild(windText);
    if (windIcon) topDrawer->AddChild(windIcon);
    leftDrawer->AddChild(closeButton);
    leftDrawer->AddChild(beeDescriptionText);
    topDrawer->Open();
    leftDrawer->Open();
    rightDrawer->Open();
    GardenManager::ZoomIn(0.15f);
    updateWindText();
    // From here Hide has something to close and the answer to a summon may show its bee.
    self.showing_ = true;
}

// A breeze is locked while the stored air level is below its own: at air level 2, breezes 1 and 2
// can be clicked and 3 to 5 are dimmed with a lock. The label is fitted after its text is set,
// because the fit depends on that text.
void BeeMenu::updateBreezeButton(engine::UiButton* breezeButton, int breezeLevel) {
    if (!breezeButton) return;
    const char* key = BreezeKey(breezeLevel);
    const bool locked = Store::GetInt("air_level") < breezeLevel;
    ButtonManager::SetInteractable(key, !locked);
    if (locked)
        ButtonManager::AddImageToButton(key, "lock_icon", -20, 0, 50, 50, "MR", kDimmed);
    else
        ButtonManager::AddImageToButton(key, "bee_icon", -20, 0, 50, 50, "MR");
    if (engine::UiText* label = ButtonManager::GetButtonText(key)) {
        label->SetText(BreezeText(breezeLevel, Store::GetInt("air_level")));
        if (locked) label->color = kDimmed;
        // The longest name keeps to two lines beside its icon.
        GardenLayout::FitHeight(label, 64, 18);
    }
}

// What the player sees as wind is stored under "air", and it is read as a long.
void BeeMenu::updateWindText() {
    if (!windText) return;
    windText->SetText("Level " + std::to_string(Store::GetInt("air_level")) + "<size=48>  WIND</size>\n" +
                      puzzle::FormatAmount(Store::GetLong("air")) + kIconRoom + "\n\n");
}

void BeeMenu::clickBack() {
    shell::MenuManager::ShowMenu("FLOWER");
}

// Replaces the breeze list with a yes or no question over a dimmed screen. Nothing is posted until
// YES is clicked.
void BeeMenu::clickBee(int breezeLevel) {
    if (!instance || !validLevel(breezeLevel)) return;
    // Kept in the instance because the YES handler captures nothing and reads the level from here.
    instance->chosenBreeze_ = breezeLevel;
    if (rightDrawer) rightDrawer->Close();
    ui::CameraManager::ShowScreen();
    ui::CameraManager::SetScreenOpacity(0.5f);
    // A bee still on show has its text and buttons at the same positions as the question, so it
    // goes first.
    removeBee();
    // The question stands in the middle, where a wide screen's description would reach.
    if (beeDescriptionText) beeDescriptionText->gameObject().SetActive(false);
    beeBuyText = TextManager::CreateText("beeBuyText", {0, 100}, {600, 80},
                                         engine::TextAlignment::LowerCenter, "CENTER", 36, true);
    beeBuyText->SetText(std::string("Summon a <b>") + BreezeName(breezeLevel) + "</b> for\n" +
                        puzzle::FormatAmount(BreezePrice(breezeLevel)) + " Wind?");
    // At 180 wide and centred 100 either side of the middle, the two buttons stand 20 apart.
    beeConfirmButton =
        ButtonManager::CreateButton("beeConfirmButton", "YES", -100, 0, 180, 80, "ROUNDED", 24, "CENTER",
                                    true, [] { summonBee(instance->chosenBreeze_); });
    beeCancelButton = ButtonManager::CreateButton("beeRejectButton", "NO", 100, 0, 180, 80, "ROUNDED", 24,
                                                  "CENTER", true, showBeeButtons);
}

// Assigning the result back keeps the pointers from referring to pooled widgets. Callers use this
// and removeBee without checking whether the widgets are up.
void BeeMenu::removeQuestion() {
    beeBuyText = TextManager::DestroyAndPool(beeBuyText);
    beeConfirmButton = ButtonManager::DestroyAndPool(beeConfirmButton);
    beeCancelButton = ButtonManager::DestroyAndPool(beeCancelButton);
}

void BeeMenu::removeBee() {
    pollinateConfirmButton = ButtonManager::DestroyAndPool(pollinateConfirmButton);
    pollinateCancelButton = ButtonManager::DestroyAndPool(pollinateCancelButton);
    beeStatsText = TextManager::DestroyAndPool(beeStatsText);
    beeText = TextManager::DestroyAndPool(beeText);
    beeIcon = ui::ImageManager::DestroyAndPool(beeIcon);
}

// Serves both NO and GO AWAY!, undoing what clickBee did to the drawer, screen and description. It
// posts no request, so sending a bee away is purely a change on screen.
void BeeMenu::showBeeButtons() {
    if (rightDrawer) rightDrawer->Open();
    ui::CameraManager::HideScreen();
    removeQuestion();
    removeBee();
    if (beeDescriptionText) beeDescriptionText->gameObject().SetActive(true);
}

// Posts the price of the breeze as "wind", so level 3 sends "10000". The back button is disabled
// until the answer arrives, and summonBeeCallback enables it again.
void BeeMenu::summonBee(int breezeLevel) {
    if (!instance || !validLevel(breezeLevel)) return;
    removeQuestion();
    removeBee();
    ButtonManager::SetInteractable("beeMenuClose", false);
    GardenRequests::Post(*instance, "block_game_profiles/summon_bee",
                         {{"wind", std::to_string(BreezePrice(breezeLevel))}}, summonBeeCallback,
                         "Breeze Summoned");
}

void BeeMenu::summonBeeCallback(const std::string& text, const std::string& error) {
    // Done before the error check, so that a refused request does not leave the player without a
    // way back.
    if (closeButton) ButtonManager::SetInteractable("beeMenuClose", true);
    if (!error.empty()) {
        engine::Log("ERROR SUMMONING BREEZE: " + error);
        GardenRequests::TellRefusal(text, error);
        return;
    }
    // An answer that comes after Hide creates no widgets, since the menu's own cleanup has already
    // run.
    if (instance && instance->showing_) showBee(text);
}

// Checks the whole record before touching the balance or the screen, then shows the bee with its
// card and the two choices.
void BeeMenu::showBee(const std::string& beeString) {
    const engine::Json bee = engine::Json::Parse(beeString);
    // a bee that cannot be read leaves the air as it is and no bee at the door
    if (const online::AnswerCheck check = online::CheckBeeRecord(bee); !check.Ok()) {
        online::ServerAnswer::Refuse(check.Problem());
        return;
    }
    // The balance is taken from the answer instead of subtracting the price here, so the display
    // follows the server's count.
    economy::CurrencyManager::UpdateAirAmount(bee["air"].AsLong());
    updateWindText();
    engine::Log("BEE: " + bee["name"].AsString() + " " + std::to_string(bee["trigram_0"].AsInt()) + " " +
                std::to_string(bee["trigram_1"].AsInt()) + " " + bee["traits"].Dump());
    beeStatsText = TextManager::CreateText("beeStatsText", {0, 100}, {600, 80},
                                           engine::TextAlignment::LowerCenter, "CENTER", 36, true);
    beeStatsText->SetText("Look who dropped in!\n<b>" + engine::EscapeRichText(bee["name"].AsString()) +
                          "</b>");
    if (beeDescriptionText) beeDescriptionText->gameObject().SetActive(false);
    // The icon takes the description's place at the top left. It starts at -125 and is 50 high, so
    // the card below it begins at -175.
    beeIcon = ui::ImageManager::CreateImage("beeIcon", "bee_icon", 25, -125, 50, 50, "UL");
    beeText = TextManager::CreateText("beeText", {25, -175}, {GardenLayout::BesideThePlant(400), 500},
                                      engine::TextAlignment::UpperLeft, "UL", 24, true);
    beeText->SetText(BeeCard(bee));
    pollinateConfirmButton = ButtonManager::CreateButton("pollinateConfirmButton", "WELCOME", -100, 0, 180,
                                                         80, "ROUNDED", 24, "CENTER", true, pollinateFlower);
    pollinateCancelButton = ButtonManager::CreateButton("pollinateRejectButton", "GO AWAY!", 100, 0, 180, 80,
                                                        "ROUNDED", 24, "CENTER", true, showBeeButtons);
}

// Sends no fields with the request, and locks the back button in the same way as summonBee.
void BeeMenu::pollinateFlower() {
    if (!instance) return;
    removeBee();
    ButtonManager::SetInteractable("beeMenuClose", false);
    GardenRequests::Post(*instance, "block_game_profiles/pollinate_flower", {}, pollinateFlowerCallback,
                         "Breeze Summoned");
}

void BeeMenu::pollinateFlowerCallback(const std::string& text, const std::string& error) {
    if (closeButton) ButtonManager::SetInteractable("beeMenuClose", true);
    if (!error.empty()) {
        engine::Log("ERROR SUMMONING BREEZE: " + error);
        GardenRequests::TellRefusal(text, error);
        return;
    }
    // Order matters here: the flower's new values must be accepted before ReloadFlower uses them.
    // If they are not, the flower is not reloaded, no bee flies and the menu stays.
    if (!GardenManager::SetFlowerVarsFromString(text)) return;
    GardenManager::ReloadFlower();
    if (Bee* bee = GardenManager::GetBee()) bee->StartFly();
    shell::MenuManager::ShowMenu("FLOWER");
}

// A second call does nothing, because the first clears showing_. The question and the bee are not
// in a drawer, so they go at once, while the drawers' contents must last until the slide has
// ended.
void BeeMenu::Hide() {
    if (!instance || !instance->showing_) return;
    BeeMenu& self = *instance;
    self.showing_ = false;
    ui::CameraManager::HideScreen();
    removeQuestion();
    removeBee();
    for (ui::Drawer* drawer : {topDrawer, leftDrawer, rightDrawer})
        if (drawer) drawer->Close();
    // The routine's handle is kept so that Show can stop it if the menu is reopened during the
    // slide.
    self.hiding_ = self.StartRoutine(self.poolAfterSlide());
}

// Waits for the drawers' default move time, so widgets do not vanish while still in view.
engine::Routine BeeMenu::poolAfterSlide() {
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolWidgets();
}

// Reached from the end of the slide or straight from Show. The widgets go back before the drawers
// that hold them.
void BeeMenu::poolWidgets() {
    closeButton = ButtonManager::DestroyAndPool(closeButton);
    windText = TextManager::DestroyAndPool(windText);
    windIcon = ui::ImageManager::DestroyAndPool(windIcon);
    beeDescriptionText = TextManager::DestroyAndPool(beeDescriptionText);
    // The loop takes references, and the one below pointers to the drawer pointers, so that the
    // shared variables themselves are updated and not copies of them.
    for (engine::UiButton*& button : breezeButtons)
        button = ButtonManager::DestroyAndPool(button);
    for (ui::Drawer** drawer : {&topDrawer, &leftDrawer, &rightDrawer})
        *drawer = ui::DrawerManager::DestroyAndPool(*drawer);
}

} // namespace garden
