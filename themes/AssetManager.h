#pragma once
#include "engine/Behaviour.h"

#include <array>

namespace themes {

class Theme;

// Switches the active theme: clears the root object's theme component and adds the one of the
// given id, applied in full or as the store's preview.
class AssetManager : public engine::Behaviour {
public:
    static inline AssetManager* instance = nullptr;
    static constexpr std::array<int, 4> builtInThemes{0, 1, 2, 4};

    void Awake() override;
    void OnDestroy() override;

    // The theme of "current_skin".
    static void UpdateToSelectedTheme();
    static void PreviewSelectedTheme();
    static void UpdateTheme(int id);
    static void UpdateTheme(int id, bool isPreview);

    // The root object's theme component, or nullptr before the first theme is applied.
    static Theme* CurrentTheme();
};

} // namespace themes
