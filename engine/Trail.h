#pragma once
#include "engine/Behaviour.h"
#include "engine/Curve.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/effects/Strip.h"

#include <vector>

namespace engine {

// Draws a ribbon behind its moving object: the positions of the last `time` seconds of game
// time, one point each time the object has moved `minVertexDistance` from the last one.
// Width and colour run along the ribbon from the head (0, the object) to the tail (1).
// Positions are recorded in the logic step, after the frame's updates.
class TrailRenderer : public Cloneable<TrailRenderer, Renderer> {
public:
    float time = 5; // seconds a point lives
    float minVertexDistance = 0.1f;
    Curve widthCurve{1};
    float widthMultiplier = 1;
    Gradient colorGradient;
    bool emitting = true;                  // records new points; the old ones still age and vanish
    Material material = Material::Unlit(); // its colour tints the ribbon
    TextureId texture = 0;                 // stretched along the ribbon; 0 draws plain colour
    int maxPoints = 256;

    void SetWidths(float start, float end);
    float startWidth() const { return widthCurve.Evaluate(0) * widthMultiplier; }
    float endWidth() const { return widthCurve.Evaluate(1) * widthMultiplier; }
    void SetColors(Color start, Color end) { colorGradient = Gradient::Linear(start, end); }
    float WidthAt(float u) const { return widthCurve.Evaluate(u) * widthMultiplier; }
    Color ColorAt(float u) const { return colorGradient.Evaluate(u) * material.color; }

    // Forgets every recorded point (a pooled trail that jumps to a new start).
    void Clear() {
        points_.clear();
        recorded_ = false;
    }
    // Recorded points, oldest first (the live head at the object is not among them).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }

    // Ages points and records the object's position; the trail's recorder calls it each frame.
    void Record();

    void Awake() override;
    void Draw(DrawContext& context) override;

private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::vector<Point> points_;
    // The last point recorded, kept after it ages out so a resting object adds nothing.
    Vec3 lastRecorded_;
    bool recorded_ = false;
    effects::Strip strip_;
};

// Calls its object's TrailRenderer after every frame's updates; the trail adds it.
class TrailRecorder : public Cloneable<TrailRecorder, Behaviour> {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    Weak<TrailRenderer> trail_;
};

// A ribbon through fixed points, in world space or in the object's space.
class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    Curve widthCurve{1};
    float widthMultiplier = 1;
    Gradient colorGradient;
    Material material = Material::Unlit();
    TextureId texture = 0;

    void SetWidths(float start, float end);
    void SetColors(Color start, Color end) { colorGradient = Gradient::Linear(start, end); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, Vec3 position) { positions.at(static_cast<size_t>(index)) = position; }

    void Draw(DrawContext& context) override;

private:
    effects::Strip strip_;
};

} // namespace engine
