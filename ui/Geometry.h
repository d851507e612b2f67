#pragma once
#include "engine/Math.h"

namespace ui {

// The toolkit's layout rules speak canvas units and RGBA in 0..1, in the engine's value types.
using Vec2 = engine::Vec2;
using Vec3 = engine::Vec3;
using Rgba = engine::Color;

} // namespace ui
