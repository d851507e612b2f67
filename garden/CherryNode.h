#pragma once
#include "garden/PlantNode.h"
#include "garden/PlantParts.h"

namespace garden {

// A node with a stem, coloured along the plant's height.
class CherryNode : public PlantNode {
public:
    using Palette = PlantPalette;
    void createStem() override;

    PlantPart stem;
};

} // namespace garden
