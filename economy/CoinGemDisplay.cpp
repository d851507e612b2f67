// The coin and gem counter in the upper right corner of the menus and the conversion.
#include "economy/AmountText.h"
#include "economy/CurrencyManager.h"
#include "engine/Store.h"
#include "puzzle/ScoreText.h"
#include "ui/Drawer.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/TextManager.h"

namespace economy {

using engine::Store;

namespace {

constexpr int kAmountFontSize = 36;

engine::UiText* createAmountText(std::string_view key, float y) {
    return ui::TextManager::CreateText(key, {-75, y}, {250, 140}, engine::TextAlignment::UpperRight, "UR",
                                       kAmountFontSize, true);
}

} // namespace

// Accepts "COINS" or "GEMS"; another key does nothing. The text pointer is set before the update
// call, which returns early while it is null.
void CurrencyManager::showCurrency(std::string_view iconID) {
    if (!instance) return;
    CurrencyManager& self = *instance;
    if (iconID == "COINS") {
        self.coinText = createAmountText("coinText", -25);
        self.coinsIcon = ui::ImageManager::CreateImage("coinsIcon", "coins_icon", -25, -25, 40, 40, "UR");
        updateCoinText();
    } else if (iconID == "GEMS") {
        self.gemText = createAmountText("gemText", -68);
        self.gemIcon = ui::ImageManager::CreateImage("gemIcon", "gem_sprites", -25, -75, 35, 28, "UR");
        updateGemText();
    }
}

// The members take what DestroyAndPool returns, and SlideInCoinAmount later tests coinText and
// gemText to decide whether the counter must be built again.
void CurrencyManager::hideCurrency(std::string_view iconID) {
    if (!instance) return;
    CurrencyManager& self = *instance;
    if (iconID == "COINS") {
        self.coinText = ui::TextManager::DestroyAndPool(self.coinText);
        self.coinsIcon = ui::ImageManager::DestroyAndPool(self.coinsIcon);
    } else if (iconID == "GEMS") {
        self.gemText = ui::TextManager::DestroyAndPool(self.gemText);
        self.gemIcon = ui::ImageManager::DestroyAndPool(self.gemIcon);
    }
}

void CurrencyManager::updateCoinText() {
    if (!instance || !instance->coinText) return;
    // The counter shows the stored balance plus the gain counted during a conversion: 120 stored
    // with a gain of 3 reads 123. The gain goes back to 0 when a conversion starts and when it is
    // left.
    ShowAmount(*instance->coinText, Store::GetLong("coins") + instance->shownCoinGain);
}

void CurrencyManager::updateGemText() {
    if (!instance || !instance->gemText) return;
    ShowAmount(*instance->gemText, Store::GetLong("gems") + instance->shownGemGain);
}

void CurrencyManager::setTextsToMenuColor() {
    ui::TextManager::SetTextToMenuColor("coinText");
    ui::TextManager::SetTextToMenuColor("gemText");
}

void CurrencyManager::createAndUpdateCurrency() {
    // The widgets come first, because the drawer below is handed the pointers that these calls
    // set.
    showCurrency("COINS");
    showCurrency("GEMS");
    coinGemDrawer = ui::DrawerManager::CreateDrawer("currencyCoinGemDrawer", {0, 0}, 200, 150,
                                                    engine::Color(0, 0, 0, 0), "UR", "VERTICAL");
    // A drawer kept registered after its widgets were pooled starts over with the new ones.
    coinGemDrawer->ClearChildren();
    coinGemDrawer->AddChild(coinText);
    coinGemDrawer->AddChild(coinsIcon);
    coinGemDrawer->AddChild(gemText);
    coinGemDrawer->AddChild(gemIcon);
}

void CurrencyManager::SlideInCoinAmount() {
    if (!instance) return;
    CurrencyManager& self = *instance;
    // Back before the slide out has pooled it: it stays.
    if (self.coinGemSliding_.IsRunning()) self.StopRoutine(self.coinGemSliding_);
    // With the drawer and both texts still present, nothing is rebuilt; the same widgets slide
    // back in.
    if (self.coinGemDrawer && self.coinText && self.gemText) {
        self.coinGemDrawer->Show();
        return;
    }
    // Asked before the rebuild, since createAndUpdateCurrency creates a drawer under this same key
    // and the answer would no longer tell an old drawer from a new one.
    const bool registered = ui::DrawerManager::GetDrawer("currencyCoinGemDrawer") != nullptr;
    self.createAndUpdateCurrency();
    if (registered) {
        self.coinGemDrawer->Show();
    } else {
        self.coinGemDrawer->Open();
    }
}

void CurrencyManager::SlideOutCoinAmount() {
    if (!instance || !instance->coinGemDrawer) return;
    CurrencyManager& self = *instance;
    self.coinGemDrawer->Close();
    // A second slide out restarts the wait, so a single pooling routine is pending and
    // SlideInCoinAmount can cancel it through this one id.
    if (self.coinGemSliding_.IsRunning()) self.StopRoutine(self.coinGemSliding_);
    self.coinGemSliding_ = self.StartRoutine(self.poolCoinGemAfterSlide());
}

engine::Routine CurrencyManager::poolCoinGemAfterSlide() {
    // Pooling waits one default move time; done at once, it would take the widgets away while the
    // drawer is still closing.
    co_await engine::WaitSeconds{ui::DrawerManager::GetDefaultMoveTime()};
    poolCoinGem();
}

void CurrencyManager::poolCoinGem() {
    hideCurrency("COINS");
    hideCurrency("GEMS");
    coinGemDrawer = ui::DrawerManager::DestroyAndPool(coinGemDrawer);
}

// Leaves coinGemDrawer as it is, unlike poolCoinGem, so the drawer can outlast its widgets;
// createAndUpdateCurrency clears its children for that case.
void CurrencyManager::HideAllCurrency() {
    if (!instance) return;
    hideCurrency("COINS");
    hideCurrency("GEMS");
    HideElementButtons();
}

} // namespace economy
