/*
 * Builds the sphere and cube geometry in code and wraps it in lit game objects. Both shapes are
 * centred on the origin and one unit across, and a last pass over the indices gives every triangle
 * the same outward winding. The standard meshes are built on first use and then shared, while
 * BuildSphereMesh makes a separate one on each call.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns every triangle of a closed shape around its centre to face outwards.
void faceOutwards(Mesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
             c = mesh.vertices[mesh.indices[i + 2]];
        // The sum a + b + c is three times the triangle's centroid, so it points away from the
        // origin. A negative dot product means the normal points inwards, and swapping two indices
        // reverses it.
        if (Vec3::Dot(Vec3::Cross(b - a, c - a), a + b + c) < 0)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

Mesh buildSphere(int segments, int rings) {
    Mesh mesh;
    for (int r = 0; r <= rings; ++r) {
        float theta = Pi * static_cast<float>(r) / static_cast<float>(rings);
        float y = 0.5f * std::cos(theta), ring = 0.5f * std::sin(theta);
        // The loop runs to s == segments, so the seam has two vertices at one place: one with u =
        // 0 and one with u = 1.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 p{ring * std::cos(phi), y, ring * std::sin(phi)};
            mesh.vertices.push_back(p);
            mesh.normals.push_back((p * 2).Normalized());
            mesh.uv.push_back({static_cast<float>(s) / static_cast<float>(segments),
                               static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // The poles get one triangle per segment, the bands between two.
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a row holds 5 vertices, so r = 1, s = 2 gives a = 7, b = 8, c = 12,
            // d = 13.
            int a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // In the first band a and b both lie on the pole, so this triangle would have no area;
            // in the last band the same holds for c and d.
            if (r > 0) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (r < rings - 1) mesh.indices.insert(mesh.indices.end(), {b, d, c});
        }
    // The pole vertices have no width; their normals point along the axis.
    for (int s = 0; s <= segments; ++s) {
        mesh.normals[s] = {0, 1, 0};
        mesh.normals[rings * row + s] = {0, -1, 0};
    }
    faceOutwards(mesh);
    return mesh;
}

Mesh buildCube() {
    Mesh mesh;
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : axes) {
        // Two directions across the face.
        Vec3 u = std::fabs(n.y) > 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::Cross(n, u);
        // Each face gets its own four vertices, because a shared corner could not hold three
        // different normals.
        int base = mesh.vertexCount();
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : corner) {
            mesh.vertices.push_back((n + u * k[0] + v * k[1]) * 0.5f);
            mesh.normals.push_back(n);
            // Corner (-1, -1) gets uv (0, 1) and corner (1, 1) gets (1, 0).
            mesh.uv.push_back({(k[0] + 1) * 0.5f, (1 - k[1]) * 0.5f});
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    faceOutwards(mesh);
    return mesh;
}

GameObject* withMesh(std::string name, Transform* parent, std::shared_ptr<Mesh> mesh) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->lit = true;
    return object;
}

} // namespace

std::shared_ptr<Mesh> Primitives::SphereMesh() {
    static const auto sphere = std::make_shared<Mesh>(buildSphere(SphereSegments, SphereRings));
    // All callers hold the same mesh, so changing it through one pointer changes every sphere made
    // from it.
    return sphere;
}

Mesh Primitives::BuildSphereMesh(int segments, int rings) {
    // The lower limits keep the shape solid and the divisions by segments and rings away from
    // zero.
    return buildSphere(std::max(3, segments), std::max(2, rings));
}

std::shared_ptr<Mesh> Primitives::CubeMesh() {
    static const auto cube = std::make_shared<Mesh>(buildCube());
    return cube;
}

GameObject* Primitives::CreateSphere(std::string name, Transform* parent) {
    return withMesh(std::move(name), parent, SphereMesh());
}

GameObject* Primitives::CreateCube(std::string name, Transform* parent) {
    return withMesh(std::move(name), parent, CubeMesh());
}

} // namespace engine
