/*
 * Keeps the list of themes and their credits in static tables keyed by id, with a separate vector
 * for the browsing order. Awake resets the tables to the default theme, and later additions go to
 * the end of the order.
 */
#include "themes/StoreManager.h"

#include <algorithm>

namespace themes {

namespace {
// The credit name of the composer of the theme's tune, as the credits list it.
constexpr const char* kVariationsArranger = "Orrin Vale";
} // namespace

void StoreManager::Awake() {
    instance = this;
    ResetStore();
}

void StoreManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StoreManager::ResetStore() {
    storeItemIDs.clear();
    storeItemNames.clear();
    storeItemSongCredits.clear();
    storeItemSkinCredits.clear();
    AddPurchasedItemToStore(0, "Elemora Basic", "Tamwick", "Tamwick");
}

void StoreManager::AddPurchasedItemToStore(int id, const std::string& name, const std::string& songCredits,
                                           const std::string& skinCredits) {
    // The first entry for an id wins, so adding the built-in themes again neither repeats them nor
    // changes their order.
    if (std::find(storeItemIDs.begin(), storeItemIDs.end(), id) != storeItemIDs.end()) return;
    storeItemIDs.push_back(id);
    storeItemNames[id] = name;
    storeItemSongCredits[id] = songCredits;
    storeItemSkinCredits[id] = skinCredits;
}

void StoreManager::AddBuiltInItems() {
    // The order of these calls matters: StoreMenu unlocks by position, so after a reset id 2 must
    // land at position 1 and id 4 at position 2.
    AddPurchasedItemToStore(2, "Dozuzuvuzad Iruduzurav", kVariationsArranger, "Tamwick");
    AddPurchasedItemToStore(4, "Cindervale", "Tamwick", "Tamwick");
}

engine::Json StoreManager::GetThemeData(int themeID) {
    auto text = [themeID](const std::map<int, std::string>& table) {
        // Looked up with find, because operator[] would insert an empty entry for an unknown id.
        auto found = table.find(themeID);
        return found == table.end() ? std::string() : found->second;
    };
    engine::Json data = engine::Json::Object();
    data.Set("name", text(storeItemNames));
    data.Set("song_credit", text(storeItemSongCredits));
    data.Set("skin_credit", text(storeItemSkinCredits));
    return data;
}

} // namespace themes
