#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/effects/WhiteTexture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Far to near; equal depths in the mesh's own order.
bool farFirst(const std::pair<float, int>& x, const std::pair<float, int>& y) {
    return x.first != y.first ? x.first > y.first : x.second < y.second;
}

// Light towards the upper left of the view, a little from the viewer's side (view space).
const Vec3 LightInView = Vec3{-0.45f, 0.6f, -0.65f}.Normalized();
constexpr float Ambient = 0.45f, Diffuse = 0.55f;

// Ranges from 0.45 facing away to 1 facing the light, so shading never brightens a colour. A
// normal 60 degrees off the light gives 0.45 + 0.55 * 0.5 = 0.725.
float shade(Vec3 normal, Vec3 towardsLight) {
    return Ambient + Diffuse * std::max(0.0f, Vec3::Dot(normal.Normalized(), towardsLight));
}

Color lighten(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Normal to world: the inverse transpose of the transform's upper 3x3.
Vec3 normalToWorld(const Mat4& inverse, Vec3 n) {
    // Reading the inverse with rows and columns swapped applies its transpose. The result is not
    // of unit length; shade() normalises it.
    const float* m = inverse.m;
    return {m[0] * n.x + m[1] * n.y + m[2] * n.z, m[4] * n.x + m[5] * n.y + m[6] * n.z,
            m[8] * n.x + m[9] * n.y + m[10] * n.z};
}

// Negative when the transform mirrors the mesh, which reverses the winding of its triangles.
float determinant3(const Mat4& t) {
    const float* m = t.m;
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

} // namespace

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left at its full length, twice the triangle's area, so larger faces weigh more in the
        // normals of the vertices they share.
        Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face, normals[b] += face, normals[c] += face;
    }
    for (Vec3& n : normals)
        n = n.Normalized();
}

float Mesh::minY() const {
    float y = vertices.empty() ? 0 : vertices[0].y;
    for (const Vec3& v : vertices)
        y = std::min(y, v.y);
    return y;
}

float Mesh::maxY() const {
    float y = vertices.empty() ? 0 : vertices[0].y;
    for (const Vec3& v : vertices)
        y = std::max(y, v.y);
    return y;
}

void Mesh::Bounds(Vec3& min, Vec3& max) const {
    // An empty mesh gives a zero box at the origin.
    min = max = vertices.empty() ? Vec3{} : vertices[0];
    for (const Vec3& v : vertices) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
}

// The box's centre in x and y, but with the largest world z of its corners, so the mesh sorts by
// its farthest extent.
Vec3 MeshRenderer::SortPoint() const {
    if (!mesh || mesh->vertices.empty()) return transform().position();
    Vec3 low, high;
    mesh->Bounds(low, high);
    const Mat4& toWorld = transform().LocalToWorld();
    Vec3 centre = toWorld.MultiplyPointAffine((low + high) * 0.5f);
    float farZ = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks low or high on one axis: i = 5 takes high x, low y and high z.
        Vec3 corner{i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
        farZ = std::max(farZ, toWorld.MultiplyPointAffine(corner).z);
    }
    return {centre.x, centre.y, farZ};
}

void MeshRenderer::Draw(DrawContext& context) {
    drawnTriangles_ = 0;
    if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) return;
    const Mesh& m = *mesh;
    const size_t n = m.vertices.size();
    const Camera* camera = context.camera();
    const Mat4& toWorld = transform().LocalToWorld();
    flipWinding_ = determinant3(toWorld) < 0;

    Mat4 view;
    Vec3 towardsLight = LightInView, cameraPosition, cameraForward{0, 0, 1};
    if (camera) {
        view = camera->ViewMatrix();
        Quat rotation = camera->transform().rotation();
        towardsLight = rotation.Rotate(LightInView);
        cameraPosition = camera->transform().position();
        cameraForward = rotation.Rotate({0, 0, 1});
    }
    bool perspective = camera && !camera->orthographic;
    bool hasNormals = lit && m.normals.size() == n;
    Mat4 inverse = lit ? toWorld.Inverse() : Mat4{};

    Color tint = material.color * color;
    bool gradient = material.kind == Material::Kind::Gradient;
    float low = gradient ? m.minY() : 0, high = gradient ? m.maxY() : 1;
    float span = high - low > 1e-6f ? high - low : 1;

    corners_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Corner& c = corners_[i];
        c.world = toWorld.MultiplyPointAffine(m.vertices[i]);
        c.pixel = context.WorldToPixel(c.world);
        c.view = camera ? view.MultiplyPointAffine(c.world) : c.pixel;
        c.uv = texture && m.uv.size() == n ? m.uv[i] : Vec2{0.5f, 0.5f};
        Color base = (m.colors.size() == n ? m.colors[i] : Color::White()) * tint;
        if (gradient)
            base = base * Color::Lerp(material.colorBase, material.colorTip, (m.vertices[i].y - low) / span);
        if (hasNormals) base = lighten(base, shade(normalToWorld(inverse, m.normals[i]), towardsLight));
        c.color = base;
    }

    // Keep the triangles that face the camera, then order them far to near.
    order_.clear();
    const size_t triangles = m.indices.size() / 3;
    depthOf_.assign(triangles, std::numeric_limits<float>::quiet_NaN());
    for (size_t t = 0; t < triangles; ++t) {
        int ia = m.indices[3 * t], ib = m.indices[3 * t + 1], ic = m.indices[3 * t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(std::max({ia, ib, ic})) >= n) continue;
        const Corner &a = corners_[ia], &b = corners_[ib], &c = corners_[ic];
        if (!twoSided) {
            float facing;
            if (camera) {
                Vec3 normal = Vec3::Cross(b.world - a.world, c.world - a.world);
                Vec3 towardsViewer = perspective ? cameraPosition - a.world : -cameraForward;
                facing = Vec3::Dot(normal, towardsViewer);
            } else {
                // Pixel rows run downwards: a front face turns positively there.
                Vec2 ab = b.pixel.xy() - a.pixel.xy(), ac = c.pixel.xy() - a.pixel.xy();
                facing = ab.x * ac.y - ab.y * ac.x;
            }
            // Edge-on faces are skipped either way.
            if ((flipWinding_ ? -facing : facing) <= 0) continue;
        }
        order_.push_back({a.view.z + b.view.z + c.view.z, static_cast<int>(t)});
        depthOf_[t] = order_.back().first;
    }
    if (!reuseLastOrder(triangles)) std::sort(order_.begin(), order_.end(), farFirst);
    lastOrder_.resize(order_.size());
    for (size_t k = 0; k < order_.size(); ++k)
        lastOrder_[k] = order_[k].second;

    vertices_.clear();
    indices_.clear();
    setClipPlanes(camera, context);
    bool faceLit = lit && !hasNormals;
    for (const auto& [depth, t] : order_) {
        Corner a = corners_[m.indices[3 * t]], b = corners_[m.indices[3 * t + 1]],
               c = corners_[m.indices[3 * t + 2]];
        if (faceLit) {
            Vec3 normal = Vec3::Cross(b.world - a.world, c.world - a.world) * (flipWinding_ ? -1.0f : 1.0f);
            float k = shade(normal, towardsLight);
            a.color = lighten(a.color, k), b.color = lighten(b.color, k), c.color = lighten(c.color, k);
        }
        clipAndEmit(context, a, b, c);
    }
    if (featherSilhouette && !indices_.empty()) emitSilhouetteFeather();
    if (!indices_.empty())
        context.DrawTriangles(texture ? texture : effects::WhiteTexture(), vertices_.data(),
                              static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
}

// A mesh that moves a little from frame to frame keeps its triangles' order: checking last
// frame's is linear where sorting again is not. No two triangles compare equal, so an order that
// holds is the very one a sort gives; a depth that is not a number leaves it to the sort.
bool MeshRenderer::reuseLastOrder(size_t triangles) {
    if (lastOrder_.size() != order_.size()) return false;
    reordered_.resize(lastOrder_.size());
    for (size_t k = 0; k < lastOrder_.size(); ++k) {
        const int t = lastOrder_[k];
        if (t < 0 || static_cast<size_t>(t) >= triangles) return false;
        const float depth = depthOf_[static_cast<size_t>(t)];
        if (std::isnan(depth)) return false; // not drawn now (or no number)
        reordered_[k] = {depth, t};
        if (k > 0 && farFirst(reordered_[k], reordered_[k - 1])) return false;
    }
    std::swap(order_, reordered_);
    return true;
}

// The outline of a convex shape is the convex hull of its drawn corners: a fading strip is laid
// outside each hull edge, its inner side in the corners' colours and its outer side clear.
void MeshRenderer::emitSilhouetteFeather() {
    constexpr float FeatherPixels = 1.25f;
    const int count = static_cast<int>(vertices_.size());
    hull_.clear();
    for (int i = 0; i < count; ++i)
        hull_.push_back(i);
    // The chain below needs the points ordered by x, then y.
    std::sort(hull_.begin(), hull_.end(), [&](int a, int b) {
        const Vec2 p = vertices_[a].position, q = vertices_[b].position;
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    auto cross = [&](int o, int a, int b) {
        const Vec2 po = vertices_[o].position, pa = vertices_[a].position, pb = vertices_[b].position;
        return (pa.x - po.x) * (pb.y - po.y) - (pa.y - po.y) * (pb.x - po.x);
    };
    // Andrew's monotone chain, in place: lower hull then upper hull.
    const int sorted = static_cast<int>(hull_.size());
    std::vector<int>& chain = indices_; // appended after the mesh's own indices, then cut back
    const size_t start = chain.size();
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass may pop only its own points, never the hull half already finished.
        const size_t passStart = chain.size();
        for (int k = 0; k < sorted; ++k) {
            const int i = hull_[pass == 0 ? k : sorted - 1 - k];
            // Drops points that turn inwards or lie on a straight line, and repeated positions
            // with them.
            while (chain.size() >= passStart + 2 && cross(chain[chain.size() - 2], chain.back(), i) <= 0)
                chain.pop_back();
            chain.push_back(i);
        }
        chain.pop_back(); // each pass ends where the other begins
    }
    // The hull is copied out before the cut, after which the list holds only triangle indices
    // again.
    hull_.assign(chain.begin() + static_cast<std::ptrdiff_t>(start), chain.end());
    chain.resize(start);
    const int n = static_cast<int>(hull_.size());
    if (n < 3) return;
    // Outward normals at the corners: the mean of the two edges' (the chain runs counter-clockwise
    // in a y-down frame, so outward is to the right of each edge).
    rimNormals_.assign(static_cast<size_t>(n), Vec2{});
    for (int e = 0; e < n; ++e) {
        const Vec2 a = vertices_[hull_[e]].position, b = vertices_[hull_[(e + 1) % n]].position;
        const Vec2 d = b - a;
        const float length = d.Length();
        // An edge this short has no dependable direction and would divide by almost zero, so the
        // neighbouring edges decide the normal.
        if (length <= 1e-6f) continue;
        // An edge along +x gives (0, -1), which is up on the screen.
        const Vec2 out{d.y / length, -d.x / length};
        rimNormals_[e] += out;
        rimNormals_[(e + 1) % n] += out;
    }
    for (Vec2& normal : rimNormals_) {
        const float length = normal.Length();
        // Every rim corner moves out by the same 1.25 pixels. Normals that cancel give no offset.
        normal = length > 1e-6f ? normal * (FeatherPixels / length) : Vec2{};
    }
    for (int e = 0; e < n; ++e) {
        const int f = (e + 1) % n;
        const Vertex a = vertices_[hull_[e]], b = vertices_[hull_[f]];
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(a);
        vertices_.push_back(b);
        // Neighbouring strips use the same rim point at a shared corner, so no gap opens between
        // them.
        vertices_.push_back({b.position + rimNormals_[f], b.color.WithAlpha(0), b.uv});
        vertices_.push_back({a.position + rimNormals_[e], a.color.WithAlpha(0), a.uv});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void MeshRenderer::setClipPlanes(const Camera* camera, const DrawContext& context) {
    planeCount_ = 0;
    if (!camera) return;
    // Besides the near plane, a band twice the view's size around it: what lies beyond is not
    // seen, and would give the rasteriser coordinates too large to handle.
    constexpr float band = 2;
    // Inside means a distance of zero or more: here, view z at or beyond nearClip.
    planes_[planeCount_++] = {{0, 0, 1}, -camera->nearClip};
    // The aspect of the camera's part of the screen, with its height held to at least one pixel to
    // avoid a division by zero.
    float aspect = static_cast<float>(context.screenWidth()) * camera->rect.w /
                   std::max(1.0f, static_cast<float>(context.screenHeight()) * camera->rect.h);
    if (camera->orthographic) {
        // An orthographic size of 5 keeps view y from -10 to 10.
        float h = band * camera->orthographicSize, w = h * aspect;
        planes_[planeCount_++] = {{-1, 0, 0}, w};
        planes_[planeCount_++] = {{1, 0, 0}, w};
        planes_[planeCount_++] = {{0, -1, 0}, h};
        planes_[planeCount_++] = {{0, 1, 0}, h};
    } else {
        // The side planes pass through the eye, so the kept width grows with depth: a field of
        // view of 90 degrees gives ky = 2, and at depth 3 y may run from -6 to 6.
        float ky = band * std::tan(camera->fieldOfView * Deg2Rad * 0.5f), kx = ky * aspect;
        planes_[planeCount_++] = {{-1, 0, kx}, 0};
        planes_[planeCount_++] = {{1, 0, kx}, 0};
        planes_[planeCount_++] = {{0, -1, ky}, 0};
        planes_[planeCount_++] = {{0, 1, ky}, 0};
    }
}

// Each triangle gets its own three vertices, since face lighting can give a shared corner a
// different colour in each. The count covers the pieces left after clipping.
void MeshRenderer::emitTriangle(const Corner& a, const Corner& b, const Corner& c) {
    int base = static_cast<int>(vertices_.size());
    for (const Corner* k : {&a, &b, &c})
        vertices_.push_back({k->pixel.xy(), k->color, k->uv});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    ++drawnTriangles_;
}

// Cuts the triangle to the clip planes: points behind the camera would fold across the
// screen when projected.
void MeshRenderer::clipAndEmit(DrawContext& context, const Corner& a, const Corner& b, const Corner& c) {
    // A triangle wholly inside skips the cutting. Without a camera there are no planes, so all of
    // them take this path.
    bool inside = true;
    for (int p = 0; p < planeCount_ && inside; ++p)
        inside = planes_[p].Distance(a.view) >= 0 && planes_[p].Distance(b.view) >= 0 &&
                 planes_[p].Distance(c.view) >= 0;
    if (inside) return emitTriangle(a, b, c);

    // Cutting a convex polygon by one plane adds at most one corner, and there are up to five
    // planes.
    constexpr int MaxCorners = 3 + 5;
    Corner buffers[2][MaxCorners];
    Corner* polygon = buffers[0];
    // Each plane reads one buffer and writes the other, then the two change places.
    Corner* next = buffers[1];
    polygon[0] = a, polygon[1] = b, polygon[2] = c;
    int count = 3;
    for (int p = 0; p < planeCount_ && count >= 3; ++p) {
        const ClipPlane& plane = planes_[p];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Corner& from = polygon[i];
            const Corner& to = polygon[(i + 1) % count];
            float df = plane.Distance(from.view), dt = plane.Distance(to.view);
            if (df >= 0) next[kept++] = from;
            if ((df >= 0) != (dt >= 0) && kept < MaxCorners) {
                // Where the edge meets the plane: distances 1 and -3 give 1 / 4 = 0.25 of the way.
                float t = df / (df - dt);
                Corner& k = next[kept++];
                k.world = Vec3::Lerp(from.world, to.world, t);
                k.view = Vec3::Lerp(from.view, to.view, t);
                k.color = Color::Lerp(from.color, to.color, t);
                k.uv = from.uv + (to.uv - from.uv) * t;
                // Projected afresh from the world position, because pixel positions do not vary
                // evenly along an edge in perspective.
                k.pixel = context.WorldToPixel(k.world);
            }
        }
        std::swap(polygon, next);
        count = kept;
    }
    // The clipped polygon is convex, so a fan from its first corner covers it and keeps the
    // winding. Fewer than three corners emit nothing.
    for (int i = 1; i + 1 < count; ++i)
        emitTriangle(polygon[0], polygon[i], polygon[i + 1]);
}

} // namespace engine
