#include "garden/CherryNode.h"

namespace garden {

void CherryNode::createStem() {
    const PlantMeasures& m = state_->measures;
    float w = m.baseStemWidth;
    // a short first segment is thinner
    if (nodeIndex == 0) w = m.baseStemWidth * nodeLength / m.nodeHeight;
    tipPercentage = (localStemHeight + nodeLength) / m.totalStemHeight;
    if (!stem) stem = CreatePlantPart(PlantTemplate::Stem, "Stem", &transform(), {0, 0, 0});
    const float partWidth = w + 0.01f * m.bushiness;
    stem.Place({0, 0, 0}, {partWidth, m.nodeHeight, 1}, 0);
    // Drawn tapering from the base, and half its width longer at each end so that the joints of
    // a bending stem leave no gaps.
    const float share = (localStemHeight - nodeLength * 0.5f) / m.totalStemHeight;
    const float drawnWidth = state_->look.StemWidthAt(share, partWidth);
    const float overlap = nodeIndex == 0 ? 0.5f * drawnWidth : drawnWidth;
    stem.Magnify(partWidth > 0 ? drawnWidth / partWidth : 1, (m.nodeHeight + overlap) / m.nodeHeight,
                 -(nodeIndex == 0 ? 0 : 0.5f * drawnWidth) / m.nodeHeight);
    stem.Colour(StemColorAt(localStemHeight / m.totalStemHeight), StemColorAt(tipPercentage));
}

} // namespace garden
