#pragma once
#include "engine/Texture.h"
#include "engine/render/Raster.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::render {

// Engine textures in the rasteriser's form, remade when a texture changes. A texture handed
// out stays valid until EndFrame, even if it changes meanwhile: frames are drawn after they
// are recorded.
class RasterTextureCache {
public:
    // Null for a texture that does not exist (or has no pixels).
    const RasterTexture* Get(TextureId texture);
    // Frees the copies of textures the engine has destroyed.
    void ForgetDestroyed();
    // Frees the copies replaced during the frame.
    void EndFrame() { replaced_.clear(); }
    void Clear() {
        entries_.clear();
        replaced_.clear();
    }
    size_t Bytes() const;

private:
    struct Entry {
        uint32_t version = 0;
        std::unique_ptr<RasterTexture> texture;
    };
    std::unordered_map<TextureId, Entry> entries_;
    std::vector<std::unique_ptr<RasterTexture>> replaced_;
    uint64_t nextSerial_ = 1;
};

} // namespace engine::render
