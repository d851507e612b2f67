/*
 * Keeps texture pixels in one process-wide map keyed by id, where version numbers and a list of
 * destroyed ids tell renderers what changed. Nothing here locks, so calls must not overlap between
 * threads.
 */
#include "engine/Texture.h"

#include <unordered_map>

namespace engine {
namespace {
struct TextureEntry {
    Image image;
    bool smooth = true;
    uint32_t version = 1;
};
// Built on first use, so a texture can be created even during another file's static
// initialization.
std::unordered_map<TextureId, TextureEntry>& textures() {
    static std::unordered_map<TextureId, TextureEntry> all;
    return all;
}
// Counts up without reuse, so a stale id finds nothing instead of a newer texture.
TextureId nextId = 1;
std::vector<TextureId> destroyed;
const TextureEntry* find(TextureId id) {
    auto it = textures().find(id);
    return it == textures().end() ? nullptr : &it->second;
}
} // namespace

TextureId CreateTexture(Image image, bool smooth) {
    TextureId id = nextId++;
    textures().emplace(id, TextureEntry{std::move(image), smooth, 1});
    return id;
}

void UpdateTexture(TextureId texture, Image image) {
    auto it = textures().find(texture);
    if (it == textures().end()) return;
    it->second.image = std::move(image);
    // Versions start at 1, so the first update gives 2; 0 is left for unknown ids.
    ++it->second.version;
}

void DestroyTexture(TextureId texture) {
    // A second destroy erases nothing, so the id is not listed twice.
    if (textures().erase(texture)) destroyed.push_back(texture);
}

std::vector<TextureId> TakeDestroyedTextures() {
    std::vector<TextureId> taken;
    taken.swap(destroyed);
    return taken;
}
int TextureWidth(TextureId texture) {
    return find(texture) ? find(texture)->image.width : 0;
}
int TextureHeight(TextureId texture) {
    return find(texture) ? find(texture)->image.height : 0;
}
const Image* TextureImage(TextureId texture) {
    return find(texture) ? &find(texture)->image : nullptr;
}
uint32_t TextureVersion(TextureId texture) {
    return find(texture) ? find(texture)->version : 0;
}
// Counts capacity, not size: a 64x64 image adds at least 16384.
size_t TextureBytes() {
    size_t bytes = 0;
    for (const auto& [id, entry] : textures())
        bytes += entry.image.rgba.capacity();
    return bytes;
}
bool TextureSmooth(TextureId texture) {
    return find(texture) ? find(texture)->smooth : true;
}

std::size_t TextureCount() {
    return textures().size();
}

} // namespace engine
