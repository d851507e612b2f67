#pragma once
#include "engine/Material.h"
#include "engine/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resources by path below the built asset folder ("Sprites/blank_tile"), loaded once and
// cached for the run. A missing resource logs one line naming its path and yields a visible
// placeholder (a magenta square for a sprite), never a crash.
//
// A sprite is "<path>.png" with an optional "<path>.json" beside it:
//   {"pixelsPerUnit": 128, "pivot": [0.5, 0.5], "border": [l, b, r, t],
//    "frames": [[x, y, w, h], ...]  or  "grid": [columns, rows]}   (frames: sprite sheets)
class Resources {
public:
    static const Sprite* LoadSprite(std::string_view path);
    // The frames of a sprite sheet in order (a sheet without frames is one frame).
    static const std::vector<const Sprite*>& LoadSpriteSheet(std::string_view path);
    // "Materials/UnlitMaterial", "Materials/GroundMaterial" (unlit, coloured), "Materials/BlendMaterial"
    // (the two-colour gradient).
    static Material LoadMaterial(std::string_view path);
    // A font file path for "DefaultAssets/SanFrancisco" and the like.
    static std::string FontPath(std::string_view path);
    static bool Exists(std::string_view path, std::string_view extension);
    static void Clear();
};

} // namespace engine
