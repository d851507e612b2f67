#pragma once
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace engine {

// How a renderer shades what it draws. Materials are values: each renderer holds its own copy,
// so recolouring one object's material leaves the others alone.
struct Material {
    enum class Kind {
        Unlit,   // texture times tint
        Gradient // texture times a vertical blend from "_ColorBase" (bottom) to "_ColorTip" (top)
    };
    std::string name = "Unlit";
    Kind kind = Kind::Unlit;
    Color color = Color::White();     // "_Color"
    Color colorBase = Color::White(); // "_ColorBase"
    Color colorTip = Color::White();  // "_ColorTip"

    static Material Unlit() { return {}; }
    static Material Gradient() { return {"Gradient", Kind::Gradient}; }

    // Colour properties by name: "_Color", "_ColorBase", "_ColorTip".
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
};

} // namespace engine
