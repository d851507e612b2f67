/*
 * Loads an image file through SDL_image into an Image; when loading or conversion fails, the
 * result is a default Image.
 */
#include "engine/platform/ImageFile.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine::platform {

Image ReadImageFile(const std::string& path) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row, since the surface may pad its rows while the Image is filled at width * 4
    // bytes each.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4, image.Pixel(0, y));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine::platform
