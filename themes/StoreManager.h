#pragma once
#include "engine/Behaviour.h"
#include "engine/Json.h"

#include <map>
#include <string>
#include <vector>

namespace themes {

// The themes the player owns, in browsing order, with their names and credits. Nothing is sold:
// the default theme is always there and login adds the two built-in ones.
class StoreManager : public engine::Behaviour {
public:
    static inline StoreManager* instance = nullptr;

    static inline std::vector<int> storeItemIDs;
    static inline std::map<int, std::string> storeItemNames;
    static inline std::map<int, std::string> storeItemSongCredits;
    static inline std::map<int, std::string> storeItemSkinCredits;

    void Awake() override;
    void OnDestroy() override;

    // Only the default theme.
    static void ResetStore();
    // An id already in the store changes nothing.
    static void AddPurchasedItemToStore(int id, const std::string& name, const std::string& songCredits,
                                        const std::string& skinCredits);
    // The two themes every logged-in player owns.
    static void AddBuiltInItems();
    static const std::vector<int>& GetStoreItemIDs() { return storeItemIDs; }
    // {"name", "song_credit", "skin_credit"}; empty texts for an id not in the store.
    static engine::Json GetThemeData(int themeID);
};

} // namespace themes
