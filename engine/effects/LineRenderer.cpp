/*
 * Gathers a line's points in world space into a strip and draws it with the line's widths and
 * colours.
 */
#include "engine/Trail.h"

namespace engine {

void LineRenderer::SetWidths(float start, float end) {
    widthCurve = Curve::Linear(start, end);
    widthMultiplier = 1;
}

void LineRenderer::Draw(DrawContext& context) {
    strip_.Begin();
    const Mat4& toWorld = transform().LocalToWorld();
    for (const Vec3& p : positions)
        strip_.Add(useWorldSpace ? p : toWorld.MultiplyPointAffine(p));
    // Repeats the first point to close the loop; two points would only fold back.
    if (loop && positions.size() > 2)
        strip_.Add(useWorldSpace ? positions[0] : toWorld.MultiplyPointAffine(positions[0]));
    strip_.Draw(context, texture, widthCurve, widthMultiplier, colorGradient, material.color);
}

} // namespace engine
