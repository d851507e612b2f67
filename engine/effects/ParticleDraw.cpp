/*
 * Turns the live particles of a system into one batch of textured quads that face the screen. The
 * renderer component forwards Draw to its system, which projects each particle to pixels, applies
 * size and colour over lifetime and skips what would not show. Surviving quads are packed at the
 * front of the shared vertex buffer, while the index buffer keeps its contents from one draw to
 * the next.
 */
#include "engine/Particles.h"

#include "engine/effects/PixelScale.h"

#include <cmath>

namespace engine {
namespace {

// A white dot whose alpha falls off smoothly to the rim, made once.
TextureId softDot() {
    static TextureId dot = 0;
    if (dot) return dot;
    constexpr int size = 32;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            // Corner texels lie farther than 1 from the centre, so without the clamp their fall
            // would be negative.
            float fall = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* px = image.Pixel(x, y);
            px[0] = px[1] = px[2] = 255;
            // Smoothstep, flat at both ends: a fall of 0.5 gives 127.5, stored as 128.
            px[3] = static_cast<uint8_t>(std::lround(255 * fall * fall * (3 - 2 * fall)));
        }
    dot = CreateTexture(std::move(image));
    return dot;
}

} // namespace

void ParticleSystemRenderer::Awake() {
    // A copied object gets its system's own renderer first; a second one would draw twice.
    system_.Reset();
    // The handle is already cleared here, so a surplus renderer draws nothing before it is
    // destroyed.
    if (gameObject().GetComponent<ParticleSystemRenderer>() != this) {
        GameObject::Destroy(this);
        return;
    }
    system_ = gameObject().GetComponent<ParticleSystem>();
}

void ParticleSystemRenderer::Draw(DrawContext& context) {
    if (ParticleSystem* system = system_.Get()) system->draw(context);
}

void ParticleSystem::draw(DrawContext& context) {
    if (particles_.empty()) return;
    TextureId tex = sprite ? sprite->texture : texture ? texture : softDot();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite) {
        float tw = static_cast<float>(TextureWidth(tex)), th = static_cast<float>(TextureHeight(tex));
        // With no known size the whole texture is used. Otherwise a rect at x 64, 32 wide, in a
        // 256 texel texture gives u from 0.25 to 0.375.
        if (tw > 0 && th > 0) {
            u0 = sprite->rect.x / tw, u1 = (sprite->rect.x + sprite->rect.w) / tw;
            v0 = sprite->rect.y / th, v1 = (sprite->rect.y + sprite->rect.h) / th;
        }
    }
    effects::PixelScale scale(context);
    const float width = static_cast<float>(context.screenWidth()),
                height = static_cast<float>(context.screenHeight());
    bool local = simulationSpace == SimulationSpace::Local;
    const Mat4& toWorld = transform().LocalToWorld();
    float sizeScale = 1;
    if (local) {
        Vec3 s = transform().lossyScale();
        // Quads have one size, so x and y scale are averaged without sign: -2 and 4 give 3.
        sizeScale = (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    }

    auto& vertices = buffers_.vertices;
    auto& indices = buffers_.indices;
    // Room to spare, so that a count that wavers upwards does not reallocate frame after frame.
    if (vertices.capacity() < particles_.size() * 4) vertices.reserve(particles_.size() * 6);
    // Sized as if nothing were skipped; only the first count * 4 vertices are written and drawn.
    vertices.resize(particles_.size() * 4);
    int count = 0;
    for (const Particle& p : particles_) {
        Vec3 world = local ? toWorld.MultiplyPointAffine(p.position) : p.position;
        Vec3 centre = context.WorldToPixel(world);
        if (!scale.Visible(centre.z)) continue;
        // Stays below 1, as advanceParticles drops a particle whose age reaches its lifetime.
        float t = p.age / p.lifetime;
        float size = p.size * sizeScale;
        if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(t);
        float half = 0.5f * size * scale.At(centre.z);
        if (half <= 0.01f) continue;
        // Off screen, or so close that it would cover the screen many times over: not drawn.
        if (centre.x + half < 0 || centre.x - half > width || centre.y + half < 0 ||
            centre.y - half > height || half > 4 * (width + height))
            continue;
        Color color = p.color;
        if (colorOverLifetime.enabled) color = color * colorOverLifetime.color.Evaluate(t);
        if (color.a <= 0) continue;
        // Corners turned counter-clockwise on screen (pixel rows run downwards).
        float c = std::cos(p.rotation * Deg2Rad) * half, s = std::sin(p.rotation * Deg2Rad) * half;
        // At rotation 0 this is {half, 0} and {0, -half}; at 90 degrees across points up the
        // screen.
        Vec2 across{c, -s}, up{-s, -c};
        Vec2 mid = centre.xy();
        Vertex* v = &vertices[static_cast<size_t>(count) * 4];
        v[0] = {mid - across - up, color, {u0, v1}};
        v[1] = {mid + across - up, color, {u1, v1}};
        v[2] = {mid + across + up, color, {u1, v0}};
        v[3] = {mid - across + up, color, {u0, v0}};
        ++count;
    }
    if (count == 0) return;
    // The index pattern never changes; it only grows.
    size_t needed = static_cast<size_t>(count) * 6;
    if (indices.capacity() < needed) indices.reserve(needed * 3 / 2);
    // Continues after the quads already present; quad 1 adds 4, 5, 6, 4, 6, 7.
    for (size_t q = indices.size() / 6; indices.size() < needed; ++q) {
        int b = static_cast<int>(q) * 4;
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    context.DrawTriangles(tex, vertices.data(), count * 4, indices.data(), count * 6);
}

} // namespace engine
