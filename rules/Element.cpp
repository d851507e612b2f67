/*
 * Converts elements to names and back; the reverse lookup compares against the forward one, so
 * each name is spelled in a single place.
 */
#include "rules/Element.h"

namespace puzzle {

std::string_view ElementName(Element element) {
    switch (element) {
    case Element::Earth:
        return "earth";
    case Element::Air:
        return "air";
    case Element::Water:
        return "water";
    case Element::Fire:
        return "fire";
    case Element::Void:
        return "void";
    case Element::None:
        break;
    }
    return "";
}

Element ElementFromName(std::string_view name) {
    // A further element has to join this list as well as the switch, or its name reads as None.
    for (Element e : {Element::Earth, Element::Air, Element::Water, Element::Fire, Element::Void})
        if (ElementName(e) == name) return e;
    return Element::None;
}

} // namespace puzzle
