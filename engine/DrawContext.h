#pragma once
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

class Camera;

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0; // pixels, origin at the top left
    bool operator==(const PixelRect&) const = default;
};

struct Vertex {
    Vec2 position; // screen pixels, origin at the top left
    Color color;
    Vec2 uv; // 0..1 across the texture
};

// What a renderer draws with during a camera's pass (or the canvas's overlay pass).
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // The camera of this pass; null in overlay passes.
    virtual const Camera* camera() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // World point to screen pixels (top-left origin); z is the depth in front of the camera.
    virtual Vec3 WorldToPixel(Vec3 world) const = 0;

    // A textured quad: corners in pixels in the order bottom-left, bottom-right, top-right,
    // top-left; source in texture pixels. Axis-aligned and rotated rectangles take the fast path.
    virtual void DrawQuad(TextureId texture, const PixelRect& source, const Vec2 corners[4], Color tint) = 0;
    // Coloured (optionally textured) triangles.
    virtual void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    virtual void FillRect(const PixelRect& rect, Color color) = 0;
    // Clipping for masks; nested clips intersect.
    virtual void PushClip(const PixelRect& rect) = 0;
    virtual void PopClip() = 0;
};

} // namespace engine
