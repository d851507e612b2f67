#pragma once
#include "engine/Math.h"
#include "ui/ScrollPanel.h"

#include <cstddef>
#include <string_view>

namespace ui {

// Keyed, pooled scroll panels. Side-anchored panels reach over the gutter to the screen edge.
class ScrollPanelManager {
public:
    static void Initialize();
    // color has no effect: panels are see-through.
    static ScrollPanel* CreateScrollPanel(std::string_view name, float posX, float posY, float width,
                                          float height, engine::Color color, std::string_view pivotLocation);
    static std::nullptr_t DestroyAndPool(ScrollPanel* scrollPanel);
    static ScrollPanel* GetScrollPanel(std::string_view name);
    static std::size_t ScrollPanelCount();
    static std::size_t PooledScrollPanelCount();
};

} // namespace ui
