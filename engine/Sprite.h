#pragma once
#include "engine/Material.h"
#include "engine/Renderer.h"

#include <string>
#include <vector>

namespace engine {

// A picture cut from a texture. Its world size is its pixel size over pixelsPerUnit.
struct Sprite {
    std::string name;
    TextureId texture = 0;
    PixelRect rect;            // in texture pixels
    float pixelsPerUnit = 100; // pixels per world unit
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of the rect, from the lower left
    // Borders for sliced drawing, in pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    bool hasBorder() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

enum class SpriteDrawMode { Simple, Tiled, Sliced };

// Draws a sprite at its object's transform, tinted by color (and by the material's colour).
// Tiled and sliced modes fill `size` world units.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};
    bool flipX = false, flipY = false;
    Material material = Material::Unlit();
    // A sprite drawn narrower than this many pixels (its width across its x axis) is drawn this
    // wide and as much fainter, so that thin shapes far away read as a soft line instead of
    // breaking up into the pixels their centres happen to cover. 0: drawn as it is.
    float minPixelWidth = 0;

    void Draw(DrawContext& context) override;
};

} // namespace engine
