#pragma once
#include "engine/UiImage.h"

#include <cstddef>
#include <string_view>

namespace ui {

// Keyed, pooled pictures on the canvas; imagePath names a sprite under "Sprites/".
class ImageManager {
public:
    static void Initialize();
    static engine::UiImage* CreateImage(std::string_view name, std::string_view imagePath, float posX,
                                        float posY, float width, float height,
                                        std::string_view pivotLocation);
    static std::nullptr_t DestroyAndPool(engine::UiImage* image);
    static engine::UiImage* GetImage(std::string_view name);
    static std::size_t ImageCount();
    static std::size_t PooledImageCount();
};

} // namespace ui
