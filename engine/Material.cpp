/*
 * Maps property names to the colour fields of one material: writing to an unknown name only logs a
 * message, while reading one gives back `color` without any message.
 */
#include "engine/Material.h"

#include "engine/Log.h"

namespace engine {

void Material::SetColor(std::string_view property, Color value) {
    if (property == "_ColorBase")
        colorBase = value;
    else if (property == "_ColorTip")
        colorTip = value;
    else if (property == "_Color")
        color = value;
    else
        Log("material " + name + " has no colour property " + std::string(property));
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_ColorBase") return colorBase;
    if (property == "_ColorTip") return colorTip;
    return color;
}

} // namespace engine
