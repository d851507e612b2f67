#include "engine/Camera.h"
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Light towards the upper left of the view, a little from the viewer's side (view space).
const Vec3 LightInView = Vec3{-0.45f, 0.6f, -0.65f}.Normalized();
constexpr float Ambient = 0.45f, Diffuse = 0.55f;

float shade(Vec3 normal, Vec3 towardsLight) {
    return Ambient + Diffuse * std::max(0.0f, Vec3::Dot(normal.Normalized(), towardsLight));
}

Color lighten(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Normal to world: the inverse transpose of the transform's upper 3x3.
Vec3 normalToWorld(const Mat4& inverse, Vec3 n) {
    const float* m = inverse.m;
    return {m[0] * n.x + m[1] * n.y + m[2] * n.z, m[4] * n.x + m[5] * n.y + m[6] * n.z,
            m[8] * n.x + m[9] * n.y + m[10] * n.z};
}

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
        c.viewDepth = camera ? view.MultiplyPointAffine(c.world).z : c.pixel.z;
        c.uv = m.uv.size() == n ? m.uv[i] : Vec2{};
        Color base = (m.colors.size() == n ? m.colors[i] : Color::White()) * tint;
        if (gradient)
            base = base * Color::Lerp(material.colorBase, material.colorTip, (m.vertices[i].y - low) / span);
        if (hasNormals) base = lighten(base, shade(normalToWorld(inverse, m.normals[i]), towardsLight));
        c.color = base;
    }

    // Keep the triangles that face the camera, then order them far to near.
    order_.clear();
    const size_t triangles = m.indices.size() / 3;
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
        order_.push_back({a.viewDepth + b.viewDepth + c.viewDepth, static_cast<int>(t)});
    }
    std::sort(order_.begin(), order_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });

    vertices_.clear();
    indices_.clear();
    float nearClip = camera ? camera->nearClip : -1e30f;
    bool faceLit = lit && !hasNormals;
    for (const auto& [depth, t] : order_) {
        Corner a = corners_[m.indices[3 * t]], b = corners_[m.indices[3 * t + 1]],
               c = corners_[m.indices[3 * t + 2]];
        if (faceLit) {
            Vec3 normal = Vec3::Cross(b.world - a.world, c.world - a.world) * (flipWinding_ ? -1.0f : 1.0f);
            float k = shade(normal, towardsLight);
            a.color = lighten(a.color, k), b.color = lighten(b.color, k), c.color = lighten(c.color, k);
        }
        clipAndEmit(context, a, b, c, nearClip);
    }
    if (!indices_.empty())
        context.DrawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
}

void MeshRenderer::emitTriangle(DrawContext&, const Corner& a, const Corner& b, const Corner& c) {
    int base = static_cast<int>(vertices_.size());
    for (const Corner* k : {&a, &b, &c})
        vertices_.push_back({k->pixel.xy(), k->color, k->uv});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    ++drawnTriangles_;
}

// Cuts away what lies behind the camera's near plane; projecting such points would fold them
// across the screen.
void MeshRenderer::clipAndEmit(DrawContext& context, const Corner& a, const Corner& b, const Corner& c,
                               float nearClip) {
    const Corner* in[3] = {&a, &b, &c};
    int inside = 0;
    for (const Corner* k : in)
        inside += k->viewDepth >= nearClip;
    if (inside == 3) return emitTriangle(context, a, b, c);
    if (inside == 0) return;
    Corner out[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const Corner& p = *in[i];
        const Corner& q = *in[(i + 1) % 3];
        bool pIn = p.viewDepth >= nearClip, qIn = q.viewDepth >= nearClip;
        if (pIn) out[count++] = p;
        if (pIn != qIn) {
            float t = (nearClip - p.viewDepth) / (q.viewDepth - p.viewDepth);
            Corner& k = out[count++];
            k.world = Vec3::Lerp(p.world, q.world, t);
            k.pixel = context.WorldToPixel(k.world);
            k.color = Color::Lerp(p.color, q.color, t);
            k.uv = p.uv + (q.uv - p.uv) * t;
            k.viewDepth = nearClip;
        }
    }
    emitTriangle(context, out[0], out[1], out[2]);
    if (count == 4) emitTriangle(context, out[0], out[2], out[3]);
}

} // namespace engine
