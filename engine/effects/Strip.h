#pragma once
#include "engine/Curve.h"
#include "engine/DrawContext.h"

#include <vector>

namespace engine::effects {

// A ribbon through world points drawn as one triangle strip facing the screen. Buffers are
// kept between frames. Points go from the head (u = 0) to the tail (u = 1, by length).
class Strip {
public:
    void Begin() { points_.clear(); }
    void Add(Vec3 world) { points_.push_back(world); }
    int size() const { return static_cast<int>(points_.size()); }
    void Draw(DrawContext& context, TextureId texture, const Curve& width, float widthMultiplier,
              const Gradient& color, Color tint);

    // The geometry of the last draw (for tests).
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    std::vector<Vec3> points_, pixels_;
    std::vector<float> lengths_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine::effects
