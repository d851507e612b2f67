#pragma once
#include "economy/FloatingTextRules.h"
#include "engine/Behaviour.h"
#include "engine/UiImage.h"

namespace economy {

// Moves one floating text up and fades it out; at full transparency the text ends and goes back
// to the floating-text manager.
class FloatingText : public engine::Cloneable<FloatingText, engine::Behaviour> {
public:
    FloatingMotion motion;
    // Follows the text's colour, when set.
    engine::Weak<engine::UiImage> floatingIcon;

    void Update() override;
};

} // namespace economy
