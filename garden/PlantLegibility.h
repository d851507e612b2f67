#pragma once
#include "engine/Json.h"
#include "garden/PlantMeasures.h"

namespace garden {

// How the drawing magnifies the plant's parts so that they read at the camera's framing. The
// camera frames the whole plant, so on a tall plant the growth data's stem widths, leaves,
// flower and cherry would be a pixel or two: each part is drawn at least a share of the plant's
// height (its measures stay as the growth data gives them; only the drawing is scaled).
struct PlantLegibility {
    float plantHeight = 1;   // what the camera frames
    float stemWidth = 0;     // drawn width at the base; it tapers towards the tip
    float leafScale = 1;     // on a leaf's length and width
    float minLeafLength = 0; // the small leaves near the tip stay visible, more so on a seedling
    int leafEvery = 1;       // leaves are drawn on every n-th node, so magnified leaves do not pile up
    float bloomScale = 1;    // on petals, stamens and the bud
    float cherrySize = 0;    // drawn diameter
    float stalkLength = 0;   // the cherry's stalk, drawn
    float stalkWidth = 0;

    static PlantLegibility For(const PlantMeasures& m, const engine::Json& flowerData);
    // Drawn stem width at a share of the plant's height (0 at the base, 1 at the tip): the wider
    // of the growth data's width and the readable one, tapering alike towards the tip.
    float StemWidthAt(float heightShare, float partWidth) const;
    // The magnification of a leaf the growth data makes `partLength` long.
    float LeafScaleFor(float partLength) const;
    // Whether the leaves of node `index` are drawn (the top leafy node always has its pair).
    bool DrawsLeavesOf(int index, int lastLeafyIndex) const;
};

} // namespace garden
