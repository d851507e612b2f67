/*
 * Records where an object has been and draws that path as a ribbon. The recorder component samples
 * the position in LateUpdate, and the renderer's Draw feeds the stored points to its strip, newest
 * first.
 */
#include "engine/Time.h"
#include "engine/Trail.h"

#include <algorithm>

namespace engine {

void TrailRenderer::SetWidths(float start, float end) {
    widthCurve = Curve::Linear(start, end);
    widthMultiplier = 1;
}

void TrailRenderer::Awake() {
    if (!gameObject().GetComponent<TrailRecorder>()) gameObject().AddComponent<TrailRecorder>();
}

void TrailRenderer::Record() {
    double now = Time::time();
    // Points are appended in time order, so the first one still young enough ends the expired run.
    // This comes before the emitting test so that a stopped trail still fades away.
    auto expired = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.time <= static_cast<double>(time); });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    Vec3 here = transform().position();
    // The last recorded place outlives its point, so an object standing still adds no new points
    // after the old ones expire.
    if (recorded_ && Vec3::Distance(lastRecorded_, here) < minVertexDistance) return;
    if (points_.size() >= static_cast<size_t>(std::max(maxPoints, 2))) points_.erase(points_.begin());
    if (points_.capacity() < static_cast<size_t>(maxPoints)) points_.reserve(static_cast<size_t>(maxPoints));
    points_.push_back({here, now});
    lastRecorded_ = here;
    recorded_ = true;
}

void TrailRenderer::Draw(DrawContext& context) {
    strip_.Begin();
    if (emitting) {
        Vec3 head = transform().position();
        // The live position joins the ribbon to the object between samples; it is left out when
        // the newest point is already there.
        if (points_.empty() || Vec3::Distance(points_.back().position, head) > 1e-5f) strip_.Add(head);
    }
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        strip_.Add(it->position);
    strip_.Draw(context, texture, widthCurve, widthMultiplier, colorGradient, material.color);
}

void TrailRecorder::Awake() {
    // A copied object brings the recorder of its original; only one may record.
    if (gameObject().GetComponent<TrailRecorder>() != this) {
        GameObject::Destroy(this);
        return;
    }
}

void TrailRecorder::LateUpdate() {
    if (!trail_) trail_ = gameObject().GetComponent<TrailRenderer>();
    if (TrailRenderer* trail = trail_.Get(); trail && trail->enabled()) trail->Record();
}

} // namespace engine
