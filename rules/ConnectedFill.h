#pragma once
#include "rules/BlockWell.h"
#include "rules/PointsGrid.h"

namespace puzzle {

// Flood fill over the blocks of one element connected edge to edge to `start`: adds 1 point to
// each reached cell, lowers the destroyed floor and the column heights to the reached rows.
void FillConnected(BlockWell& well, Cell start, Element type, PointsGrid& points, DestroyedFloor& floor);

} // namespace puzzle
