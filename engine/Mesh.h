#pragma once
#include "engine/Material.h"
#include "engine/Renderer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Triangles in an object's own space. Triangles are wound clockwise as seen from their front.
// Colours, uvs and normals are optional (empty, or one per vertex).
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<Vec3> normals;
    std::vector<int> indices; // three per triangle

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Normals from the faces around each vertex.
    void RecalculateNormals();
    // Lowest and highest y of the vertices: the gradient material runs from the one to the other.
    float minY() const;
    float maxY() const;
    // Lowest and highest corner of the box around the vertices.
    void Bounds(Vec3& min, Vec3& max) const;
};

// Draws a mesh with its object's transform. The unlit material paints the vertex colours times
// the material's colour; the gradient material blends "_ColorBase" at the mesh's lowest point to
// "_ColorTip" at its highest. A lit renderer shades by a light from the viewer's upper left so
// that round things read as round. Triangles are drawn far to near within the mesh, and those
// facing away from the camera are skipped unless `twoSided`.
class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    std::shared_ptr<Mesh> mesh; // copies of the object share it
    Material material = Material::Unlit();
    Color color = Color::White(); // tints the material
    TextureId texture = 0;        // sampled with the mesh's uvs
    bool lit = false;
    bool twoSided = false;
    // For convex shapes (spheres, boxes, discs): a rim one pixel and a bit wide around the drawn
    // outline that fades from the outline's colour to nothing, so the silhouette reads smooth
    // instead of stepping from pixel to pixel.
    bool featherSilhouette = false;

    void SetMesh(Mesh value) { mesh = std::make_shared<Mesh>(std::move(value)); }
    void Draw(DrawContext& context) override;
    // The far side (highest z) of the mesh's bounds: there is no depth buffer, so a floor or a
    // backdrop that reaches behind other objects must be drawn before them.
    Vec3 SortPoint() const override;
    // Triangles drawn by the last Draw, after culling (for tests and benchmarks).
    int drawnTriangles() const { return drawnTriangles_; }

private:
    struct Corner {
        Vec3 world;
        Vec3 view; // camera space (pixels in overlay passes)
        Vec3 pixel;
        Color color;
        Vec2 uv;
    };
    // A half-space of camera space: dot(normal, view) + offset >= 0 is kept.
    struct ClipPlane {
        Vec3 normal;
        float offset;
        float Distance(Vec3 v) const { return Vec3::Dot(normal, v) + offset; }
    };
    void setClipPlanes(const class Camera* camera, const DrawContext& context);
    void emitTriangle(const Corner& a, const Corner& b, const Corner& c);
    void clipAndEmit(DrawContext& context, const Corner& a, const Corner& b, const Corner& c);
    void emitSilhouetteFeather();

    std::vector<Corner> corners_;
    ClipPlane planes_[5];
    int planeCount_ = 0;
    // Last frame's order reused where it still holds: the one a sort would give.
    bool reuseLastOrder(size_t triangles);
    std::vector<std::pair<float, int>> order_, reordered_;
    std::vector<int> lastOrder_;
    std::vector<float> depthOf_; // per triangle; NaN where it is not drawn
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> hull_;
    std::vector<Vec2> rimNormals_;
    int drawnTriangles_ = 0;
    bool flipWinding_ = false;
};

// Ready-made objects: a sphere one unit across and a cube one unit wide, each centred on its
// object with a lit mesh renderer.
class Primitives {
public:
    static GameObject* CreateSphere(std::string name = "Sphere", Transform* parent = nullptr);
    static GameObject* CreateCube(std::string name = "Cube", Transform* parent = nullptr);
    // The shared meshes behind them.
    static std::shared_ptr<Mesh> SphereMesh();
    // A sphere of another fineness (a large round thing close to the camera needs more segments).
    static Mesh BuildSphereMesh(int segments, int rings);
    static std::shared_ptr<Mesh> CubeMesh();
    static constexpr int SphereSegments = 20, SphereRings = 10;
};

} // namespace engine
