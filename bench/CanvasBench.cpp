#include "AllocationCounter.h"
#include "engine/Device.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/UiFactory.h"
#include "engine/UiOutline.h"
#include "engine/UiText.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
using namespace engine;

// Sixty rich texts in a 6 x 10 grid, as busy game screens have them: sizes, colours, bold and
// italic runs, some outlined.
std::vector<UiText*> buildTexts() {
    Canvas* canvas = UiFactory::CreateCanvas();
    std::vector<UiText*> texts;
    for (int i = 0; i < 60; ++i) {
        std::string content = "<b>Score</b> <color=#F00>" + std::to_string(1000 + i * 37) +
                              "</color>\n<size=18><i>level</i> " + std::to_string(i % 12) + "</size>";
        UiText* text = UiFactory::CreateText("text" + std::to_string(i), canvas->transform(), content, 24);
        UiRect* rect = text->rect();
        rect->SetAnchor({0, 0});
        rect->pivot = {0, 0};
        rect->anchoredPosition = {10.0f + 175 * (i % 6), 10.0f + 58 * (i / 6)};
        rect->sizeDelta = {170, 56};
        text->alignment = static_cast<TextAlignment>(i % 9);
        if (i % 4 == 0) text->gameObject().AddComponent<UiOutline>();
        texts.push_back(text);
    }
    return texts;
}

struct Screen {
    Screen() {
        World::Reset();
        Device::SetScreenSize(1280, 720);
        Graphics::OpenOffscreen(1280, 720);
    }
    ~Screen() {
        World::Reset();
        Graphics::Close();
    }
};

void step() {
    static const std::vector<InputEvent> none;
    Time::BeginFrame(1.0 / 60);
    Input::BeginFrame(none);
    World::Step();
}

// The frame of 60 unchanged rich texts, drawn with the software renderer at 1280x720.
void BM_Canvas60RichTexts(benchmark::State& state) {
    Screen screen;
    buildTexts();
    for (int i = 0; i < 10; ++i) { // warm up: layouts, rasters, uploads, the renderer's queues
        step();
        Graphics::DrawFrame();
    }
    long rasters = UiText::RasterCount(), layouts = UiText::LayoutCount();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        long before = bench::AllocationCount(); // only the frame's own, not the harness's
        step();
        Graphics::DrawFrame();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["rasters/frame"] = double(UiText::RasterCount() - rasters) / double(frames);
    state.counters["layouts/frame"] = double(UiText::LayoutCount() - layouts) / double(frames);
    state.counters["allocs/frame"] = double(allocations) / double(frames);
}
BENCHMARK(BM_Canvas60RichTexts)->Unit(benchmark::kMillisecond);

// The same screen with nothing on the canvas: what clearing and presenting the frame cost.
void BM_CanvasEmptyFrame(benchmark::State& state) {
    Screen screen;
    UiFactory::CreateCanvas();
    step();
    Graphics::DrawFrame();
    for (auto _ : state) {
        step();
        Graphics::DrawFrame();
    }
}
BENCHMARK(BM_CanvasEmptyFrame)->Unit(benchmark::kMillisecond);

// The logic side of the 60-text frame (dispatcher and behaviours), without drawing.
void BM_Canvas60RichTextsLogicOnly(benchmark::State& state) {
    Screen screen;
    buildTexts();
    step();
    Graphics::DrawFrame();
    long allocations = bench::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - allocations) / double(frames);
}
BENCHMARK(BM_Canvas60RichTextsLogicOnly)->Unit(benchmark::kMicrosecond);

// One of the 60 texts changes every frame (a counter ticking up): layout, raster and upload.
// Argument: which text (0 has an outline, 1 has none).
void BM_Canvas60RichTextsOneChanging(benchmark::State& state) {
    Screen screen;
    auto texts = buildTexts();
    step();
    Graphics::DrawFrame();
    int value = 0;
    for (auto _ : state) {
        texts[state.range(0)]->SetText("<b>Score</b> <color=#F00>" + std::to_string(++value) + "</color>");
        step();
        Graphics::DrawFrame();
    }
}
BENCHMARK(BM_Canvas60RichTextsOneChanging)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
namespace {
// Laying out one changed rich text (no drawing, so no raster).
void BM_CanvasTextLayoutOnly(benchmark::State& state) {
    Screen screen;
    auto texts = buildTexts();
    step();
    Graphics::DrawFrame();
    int value = 0;
    for (auto _ : state) {
        texts[0]->SetText("<b>Score</b> <color=#F00>" + std::to_string(++value) + "</color>");
        benchmark::DoNotOptimize(texts[0]->lineCount());
    }
}
BENCHMARK(BM_CanvasTextLayoutOnly)->Unit(benchmark::kMicrosecond);
} // namespace
