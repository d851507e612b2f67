/*
 * Draws the engine's quads, triangles and rectangles through an SDL renderer. The cache keeps one
 * SDL copy per engine texture and renews it when the texture's version changes, and the start of a
 * frame frees copies of destroyed textures. Each draw takes the cheapest route that fits: a plain
 * fill, a copy, a rotated copy, or raw geometry. Colour and alpha modulation stay set on a cached
 * texture between draws, so each path sets them before drawing with it.
 */
#include "engine/platform/sdl/SdlDrawContext.h"

#include <algorithm>
#include <cmath>

namespace engine::platform {
namespace {
uint8_t channel(float v) {
    // Clamping comes first so that values outside 0 to 1 cannot wrap round in a byte; 0.5 becomes
    // 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

void TextureCache::Attach(SDL_Renderer* renderer) {
    // SDL textures belong to the renderer that made them, so the old copies go before the new
    // renderer is stored. Destroying a renderer frees its textures too, so the cache has to be
    // cleared before that happens.
    Clear();
    renderer_ = renderer;
}

void TextureCache::Clear() {
    for (auto& [id, entry] : plain_)
        SDL_DestroyTexture(entry.texture);
    plain_.clear();
}

void TextureCache::ForgetDestroyed() {
    for (TextureId id : TakeDestroyedTextures()) {
        if (auto it = plain_.find(id); it != plain_.end()) {
            SDL_DestroyTexture(it->second.texture);
            plain_.erase(it);
        }
    }
}

SDL_Texture* TextureCache::upload(TextureId texture) {
    const Image* image = TextureImage(texture);
    if (!image || image->width == 0 || image->height == 0) return nullptr;
    // On little-endian machines this format is the byte order R, G, B, A in memory; the pitch
    // passed below is four bytes a pixel.
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                         image->width, image->height);
    if (!sdl) return nullptr;
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, TextureSmooth(texture) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(sdl, nullptr, image->rgba.data(), image->width * 4);
    return sdl;
}

SDL_Texture* TextureCache::Get(TextureId texture) {
    uint32_t version = TextureVersion(texture);
    if (version == 0) return nullptr;
    Entry& entry = plain_[texture];
    // A new entry has version 0, which never passes the test above, so the first request always
    // uploads. The version is stored even if the upload fails, so a failure is not tried again
    // until the texture changes.
    if (entry.version != version) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = upload(texture);
        entry.version = version;
        const Image* image = TextureImage(texture);
        // The scan reads every byte of the image, so its answer is kept with the version instead
        // of being worked out for each draw.
        entry.opaqueWhite =
            image && !image->rgba.empty() &&
            std::all_of(image->rgba.begin(), image->rgba.end(), [](uint8_t v) { return v == 255; });
    }
    return entry.texture;
}

bool TextureCache::OpaqueWhite(TextureId texture) {
    if (!Get(texture)) return false;
    return plain_[texture].opaqueWhite;
}

SDL_Texture* TextureCache::GetTinted(TextureId texture, Color tint) {
    uint32_t packed = tint.Packed();
    SDL_Texture* sdl = Get(texture);
    if (sdl) {
        // Red sits in the top byte and alpha in the lowest: 0xFF8040C0 gives 255, 128, 64 and 192.
        SDL_SetTextureColorMod(sdl, packed >> 24, (packed >> 16) & 255, (packed >> 8) & 255);
        SDL_SetTextureAlphaMod(sdl, packed & 255);
    }
    return sdl;
}

void SdlDrawContext::ClearFrame(Color color) {
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), 255);
    // The clip is lifted too, so what is drawn next is not cut by an earlier clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
}

bool SdlDrawContext::fillInstead(TextureId texture, const Vec2 c[4], Color color) {
    // Texture 0 means no texture and can be filled at once; any other must be opaque white, or the
    // fill would lose its picture.
    if (texture != 0 && !textures_.OpaqueWhite(texture)) return false;
    // Corners run bottom left, bottom right, top right, top left, so 0 and 1 span the width and 0
    // and 3 the height. A quad turned by 90 degrees gets no width here and is refused below.
    float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    float top = std::min(c[0].y, c[3].y), bottom = std::max(c[0].y, c[3].y);
    constexpr float eps = 0.01f;
    if (right - left < eps || bottom - top < eps) return false;
    int cornersSeen = 0; // one bit for each corner of the rectangle
    for (int i = 0; i < 4; ++i) {
        bool onLeft = std::fabs(c[i].x - left) < eps, onRight = std::fabs(c[i].x - right) < eps;
        bool onTop = std::fabs(c[i].y - top) < eps, onBottom = std::fabs(c[i].y - bottom) < eps;
        if (!(onLeft || onRight) || !(onTop || onBottom)) return false;
        // Left or right gives bit 0 or 1, and bottom adds 2. An unflipped quad sets 4, 8, 2 and 1
        // in turn, which makes 15; a repeated corner leaves a bit unset.
        cornersSeen |= 1 << ((onLeft ? 0 : 1) + (onTop ? 0 : 2));
    }
    if (cornersSeen != 15) return false;
    FillRect({left, top, right - left, bottom - top}, color);
    return true;
}

void SdlDrawContext::DrawQuad(TextureId texture, const PixelRect& source, const Vec2 c[4], Color tint) {
    // This comes before the count because FillRect counts its own draw call.
    if (fillInstead(texture, c, tint)) return;
    SDL_Texture* sdl = textures_.GetTinted(texture, tint);
    if (!sdl) return;
    ++drawCalls;
    SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y),
                 static_cast<int>(std::lround(source.w)), static_cast<int>(std::lround(source.h))};
    const Vec2 &bl = c[0], &br = c[1], &tr = c[2], &tl = c[3];
    constexpr float eps = 0.01f;
    bool axisAligned = std::fabs(bl.y - br.y) < eps && std::fabs(tl.y - tr.y) < eps &&
                       std::fabs(bl.x - tl.x) < eps && std::fabs(br.x - tr.x) < eps;
    if (axisAligned) {
        int flip = SDL_FLIP_NONE;
        if (br.x < bl.x) flip |= SDL_FLIP_HORIZONTAL;
        // Screen y grows downwards, so a top edge with the larger y means the picture is upside
        // down. A half turn sets both flips, which shows the same picture.
        if (tl.y > bl.y) flip |= SDL_FLIP_VERTICAL;
        SDL_FRect dst{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::fabs(br.x - bl.x),
                      std::fabs(bl.y - tl.y)};
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, sdl, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, sdl, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    Vec2 across = br - bl, upward = tl - bl;
    float width = across.Length(), height = upward.Length();
    // The sides must be at right angles to within a cosine of about 0.01, and the top edge must
    // match the bottom one to half a pixel. Otherwise a rotated copy would visibly differ from the
    // quad.
    bool rectangle = std::fabs(Vec2::Dot(across, upward)) < 0.01f * width * height + eps &&
                     std::fabs((tr - tl - across).Length()) < 0.5f;
    // In screen space (y down) an unmirrored quad's up vector is the across vector turned left.
    bool mirrored = across.x * upward.y - across.y * upward.x > 0;
    if (rectangle && !mirrored && width > 0 && height > 0) {
        Vec2 centre = (bl + tr) * 0.5f;
        // SDL turns the upright rectangle about its own centre, so it is placed round the quad's
        // centre. With y down, positive angles are clockwise for both atan2 and SDL: across (0,
        // 10) gives 90 degrees.
        SDL_FRect dst{centre.x - width / 2, centre.y - height / 2, width, height};
        double angle = std::atan2(across.y, across.x) * 180.0 / Pi;
        SDL_RenderCopyExF(renderer_, sdl, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    // Other quads (perspective, mirrored rotations) are two triangles of the texture.
    int tw = TextureWidth(texture), th = TextureHeight(texture);
    // Geometry takes texture coordinates as fractions: x = 16 and w = 16 in a texture 64 wide give
    // 0.25 and 0.5.
    float u0 = source.x / tw, u1 = (source.x + source.w) / tw, v0 = source.y / th,
          v1 = (source.y + source.h) / th;
    // Tinted by the vertex colour.
    SDL_Color colour{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    // GetTinted has already set the tint as modulation; left on, it would multiply with the vertex
    // colours and a tint of 0.5 would come out as 0.25.
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    SDL_Vertex quad[4] = {{{bl.x, bl.y}, colour, {u0, v1}},
                          {{br.x, br.y}, colour, {u1, v1}},
                          {{tr.x, tr.y}, colour, {u1, v0}},
                          {{tl.x, tl.y}, colour, {u0, v0}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, sdl, quad, 4, indices, 6);
}

void SdlDrawContext::DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
    if (vertexCount <= 0) return;
    // A gradient of two equal colours (the background panel) is one colour.
    if (vertexCount == 4 && indexCount == 6 && vertices[0].color == vertices[1].color &&
        vertices[0].color == vertices[2].color && vertices[0].color == vertices[3].color) {
        Vec2 corners[4] = {vertices[0].position, vertices[1].position, vertices[2].position,
                           vertices[3].position};
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        // The index order proves that the four vertices run round the outline. A two-point ribbon
        // from Strip uses 0, 1, 2, 1, 3, 2 and so goes on to the geometry call.
        if (std::equal(indices, indices + 6, quad) && fillInstead(texture, corners, vertices[0].color))
            return;
    }
    // With no SDL texture, the triangles are drawn in their vertex colours alone.
    SDL_Texture* sdl = texture ? textures_.Get(texture) : nullptr;
    if (sdl) {
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, 255);
    }
    ++drawCalls;
    scratch_.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[i] =
            SDL_Vertex{{v.position.x, v.position.y},
                       {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                       {v.uv.x, v.uv.y}};
    }
    // This mode governs untextured geometry; textured triangles use the blend mode set on the
    // texture at upload.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, sdl, scratch_.data(), vertexCount, indices, indexCount);
}

void SdlDrawContext::FillRect(const PixelRect& rect, Color color) {
    ++drawCalls;
    // An opaque colour replaces what is beneath it, so no blending is needed.
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlDrawContext::ApplyClip(const IntRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else if (clip->Empty()) {
        // An empty clip must hide everything; SDL treats a zero rect as no clip at all.
        SDL_Rect offscreen{-10, -10, 1, 1};
        SDL_RenderSetClipRect(renderer_, &offscreen);
    } else {
        // The far edges are exclusive: x0 = 10 and x1 = 30 make a width of 20.
        SDL_Rect r{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

} // namespace engine::platform
