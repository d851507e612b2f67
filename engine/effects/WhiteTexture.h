#pragma once
#include "engine/Texture.h"

namespace engine::effects {

// A small white texture. Plain-coloured triangles are drawn with it: SDL's software renderer (the
// windowed game's fallback) blends untextured triangles through a temporary surface per
// triangle, but draws textured ones straight into the frame. The headless rasteriser knows it
// for plain white and draws flat colour.
TextureId WhiteTexture();

} // namespace engine::effects
