#pragma once
#include "engine/Texture.h"
#include "engine/render/Raster.h"

#include <cstdint>
#include <unordered_map>

namespace engine::render {

// Engine textures in the rasteriser's form, remade when a texture changes.
class RasterTextureCache {
public:
    // Null for a texture that does not exist (or has no pixels).
    const RasterTexture* Get(TextureId texture);
    // Frees the copies of textures the engine has destroyed.
    void ForgetDestroyed();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        uint32_t version = 0;
        RasterTexture texture;
    };
    std::unordered_map<TextureId, Entry> entries_;
};

} // namespace engine::render
