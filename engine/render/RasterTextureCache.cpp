/*
 * Converts engine textures on demand and keeps each result until its version changes. Replaced
 * copies wait in a list until EndFrame, because recorded draws may still point at them.
 */
#include "engine/render/RasterTextureCache.h"

namespace engine::render {

const RasterTexture* RasterTextureCache::Get(TextureId texture) {
    uint32_t version = TextureVersion(texture);
    if (version == 0) return nullptr;
    Entry& entry = entries_[texture];
    // A new entry has version 0, which was ruled out above, so it is converted on first use.
    if (entry.version != version) {
        if (entry.texture) replaced_.push_back(std::move(entry.texture));
        const Image* image = TextureImage(texture);
        entry.texture = std::make_unique<RasterTexture>(
            MakeRasterTexture(image->rgba.data(), image->width, image->height, TextureSmooth(texture)));
        entry.texture->serial = nextSerial_++;
        entry.version = version;
    }
    if (entry.texture->width == 0 || entry.texture->height == 0) return nullptr;
    return entry.texture.get();
}

size_t RasterTextureCache::Bytes() const {
    size_t bytes = 0;
    // Counts reserved texel memory of current copies; replaced ones are left out.
    for (const auto& [id, entry] : entries_)
        if (entry.texture) bytes += entry.texture->texels.capacity() * sizeof(Pixel);
    return bytes;
}

void RasterTextureCache::ForgetDestroyed() {
    for (TextureId id : TakeDestroyedTextures())
        entries_.erase(id);
}

} // namespace engine::render
