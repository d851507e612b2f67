/*
 * Lets effect tests run without a window: a draw context keeps the triangles that renderers
 * submit, and a fixture advances game time by hand. A test creates objects, calls Frames to step
 * the world, then draws into the context and examines the stored calls.
 */
#pragma once
#include "engine/Camera.h"
#include "engine/DrawContext.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <gtest/gtest.h>
#include <vector>

namespace effects_test {

// Records what renderers draw, projecting through a real camera (or none: world = pixels).
class RecordingDrawContext : public engine::DrawContext {
public:
    // Holds copies of the arrays, so a call can be examined after the renderer has reused or freed
    // its buffers.
    struct Call {
        engine::TextureId texture;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };
    // The camera is borrowed and must outlive the context.
    explicit RecordingDrawContext(const engine::Camera* camera = nullptr) : camera_(camera) {}

    const engine::Camera* camera() const override { return camera_; }
    int screenWidth() const override { return engine::Camera::ScreenWidth(); }
    int screenHeight() const override { return engine::Camera::ScreenHeight(); }
    engine::Vec3 WorldToPixel(engine::Vec3 world) const override {
        if (!camera_) return world;
        engine::Vec3 screen = camera_->WorldToScreenPoint(world);
        // Screen points count y from the bottom and pixels from the top: on a screen 600 high, y
        // 100 becomes 500.
        return {screen.x, static_cast<float>(screenHeight()) - screen.y, screen.z};
    }
    void DrawQuad(engine::TextureId, const engine::PixelRect&, const engine::Vec2[4],
                  engine::Color) override {
        ++quads;
    }
    void DrawTriangles(engine::TextureId texture, const engine::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        calls.push_back({texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
    }
    void FillRect(const engine::PixelRect&, engine::Color) override {}
    void PushClip(const engine::PixelRect&) override {}
    void PopClip() override {}

    std::vector<Call> calls;
    int quads = 0;

private:
    const engine::Camera* camera_;
};

// A fresh world and clock for every test; frames last 1/60 s of game time.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::Reset();
        // A fixed seed gives every run the same random sequence.
        engine::Random::Seed(1234);
    }
    void TearDown() override { engine::World::Reset(); }

    static void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            // The clock advances first, so the step works with this frame's time.
            engine::Time::BeginFrame(seconds);
            engine::World::Step();
        }
    }
    // An orthographic camera at z = -10 looking along +z, showing 10 units of height.
    static engine::Camera* OrthoCamera() {
        auto* object = engine::GameObject::Create("Main Camera");
        object->transform().SetPosition({0, 0, -10});
        return object->AddComponent<engine::Camera>();
    }
};

} // namespace effects_test
