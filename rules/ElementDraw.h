#pragma once
#include "rules/Element.h"
#include "rules/RandomSource.h"

namespace puzzle {

// One of earth, air, water or fire, each with probability one quarter; never void.
Element DrawElement(RandomSource& random);

// Drawn again as often as needed until it differs from `other`.
Element DrawElementOtherThan(Element other, RandomSource& random);

} // namespace puzzle
