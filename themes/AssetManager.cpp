/*
 * Swaps the theme component on the root object. The selected-theme calls read the stored id, and
 * each public entry ends in the two-argument UpdateTheme, which clears the old theme, adds the new
 * one and initializes it. The static instance set in Awake is what lets these static calls find
 * the root.
 */
#include "themes/AssetManager.h"

#include "engine/Store.h"
#include "puzzle/PlayColors.h"
#include "themes/StoreMenu.h"
#include "themes/Theme000.h"
#include "themes/Theme001.h"
#include "themes/Theme002.h"
#include "themes/Theme004.h"

namespace themes {

void AssetManager::Awake() {
    instance = this;
    // A new root (a restart, a test's fresh world) plays in the root object's colours until a
    // theme is applied.
    puzzle::ResetPlayColors();
}

void AssetManager::OnDestroy() {
    // If a newer manager has already taken over, the older one's destruction must not clear its
    // pointer.
    if (instance == this) instance = nullptr;
}

void AssetManager::UpdateToSelectedTheme() {
    UpdateTheme(engine::Store::GetInt("current_skin"));
}

void AssetManager::PreviewSelectedTheme() {
    UpdateTheme(engine::Store::GetInt("current_skin"), true);
}

void AssetManager::UpdateTheme(int id) {
    UpdateTheme(id, false);
}

void AssetManager::UpdateTheme(int id, bool isPreview) {
    if (!instance) return;
    engine::GameObject& root = instance->gameObject();
    if (Theme* current = root.GetComponent<Theme>()) current->Clear();
    Theme* theme = nullptr;
    switch (id) {
    case 1:
        theme = root.AddComponent<Theme001>();
        break;
    case 2:
        theme = root.AddComponent<Theme002>();
        break;
    case 4:
        theme = root.AddComponent<Theme004>();
        break;
    default:
        theme = root.AddComponent<Theme000>();
        break;
    }
    theme->Initialize(isPreview);
    // The store menu receives the requested id, even when an unlisted one such as 3 fell back to
    // Theme000.
    if (isPreview) StoreMenu::ThemeUpdated(id);
}

Theme* AssetManager::CurrentTheme() {
    return instance ? instance->gameObject().GetComponent<Theme>() : nullptr;
}

} // namespace themes
