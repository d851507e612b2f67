#pragma once
#include "engine/Texture.h"

namespace engine::effects {

// A small white texture. Plain-coloured triangles are drawn with it: SDL's software renderer
// blends untextured triangles through a temporary surface per triangle, but draws textured ones
// straight into the frame.
TextureId WhiteTexture();

} // namespace engine::effects
