#include "garden/CherryNode.h"

namespace garden {

void CherryNode::createStem() {
    const PlantMeasures& m = state_->measures;
    float w = m.baseStemWidth;
    // a short first segment is thinner
    if (nodeIndex == 0) w = m.baseStemWidth * nodeLength / m.nodeHeight;
    tipPercentage = (localStemHeight + nodeLength) / m.totalStemHeight;
    if (!stem) stem = CreatePlantPart(PlantTemplate::Stem, "Stem", &transform(), {0, 0, 0});
    stem.Place({0, 0, 0}, {w + 0.01f * m.bushiness, m.nodeHeight, 1}, 0);
    stem.Colour(StemColorAt(localStemHeight / m.totalStemHeight), StemColorAt(tipPercentage));
}

} // namespace garden
