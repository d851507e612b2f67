/*
 * Fills a 4 by 4 image with 255 bytes on first use and keeps its texture id for later calls.
 */
#include "engine/effects/WhiteTexture.h"

#include <algorithm>

namespace engine::effects {

TextureId WhiteTexture() {
    static TextureId white = 0;
    if (white) return white;
    Image image(4, 4);
    std::fill(image.rgba.begin(), image.rgba.end(), uint8_t{255});
    white = CreateTexture(std::move(image), false);
    return white;
}

} // namespace engine::effects
