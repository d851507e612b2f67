/*
 * Draws elements by scaling one random value to four and cutting it into unit bands: 2.5, for
 * example, gives water.
 */
#include "rules/ElementDraw.h"

namespace puzzle {

Element DrawElement(RandomSource& random) {
    float x = random.Value() * 4.0f;
    if (x <= 1.0f) return Element::Earth;
    if (x <= 2.0f) return Element::Air;
    if (x <= 3.0f) return Element::Water;
    return Element::Fire;
}

Element DrawElementOtherThan(Element other, RandomSource& random) {
    Element drawn = DrawElement(random);
    // Void or None as `other` can never match, so the first draw then stands.
    while (drawn == other)
        drawn = DrawElement(random);
    return drawn;
}

} // namespace puzzle
