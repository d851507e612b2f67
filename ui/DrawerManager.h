#pragma once
#include "engine/Math.h"
#include "ui/Drawer.h"

#include <cstddef>
#include <string_view>

namespace ui {

// Keyed, pooled drawers. Every new drawer starts closed, behind every other widget.
class DrawerManager {
public:
    static constexpr float defaultMoveTime = 0.15f;

    static void Initialize();
    // slideDirection "HORIZONTAL" or "VERTICAL"; the anchor code picks the corner it hides behind.
    static Drawer* CreateDrawer(std::string_view name, engine::Vec2 positionOffset, float width, float height,
                                engine::Color color, std::string_view pivotLocation,
                                std::string_view slideDirection);
    // Forgets the drawer's children (the screen pools them) and pools the drawer.
    static std::nullptr_t DestroyAndPool(Drawer* drawer);
    static Drawer* GetDrawer(std::string_view name);
    static float GetDefaultMoveTime() { return defaultMoveTime; }
    static std::size_t DrawerCount();
    static std::size_t PooledDrawerCount();
};

} // namespace ui
