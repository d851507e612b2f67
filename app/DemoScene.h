#pragma once

namespace app {

// The engine's own test scene: sprites, a gradient panel and an input echo in the log. Shown
// by --engine-demo, and used by the engine's runner tests.
void BuildDemoScene();

} // namespace app
