// Test maps of several shapes, for the layout's tests and its benchmark.
//
// Caves are grown cell by cell, so each room has a true cell and a true
// floor; a few exits are bent against the compass as hand-made maps have.
// The layout is judged on the exits that are not bent: they should point
// their way. The other shapes (chains, hubs, filled grids, random graphs)
// are for cost, not for looks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/layout.h"

namespace zelvor::testing {

struct CaveExit {
  drawing::LayoutExit exit;
  bool bent = false;  // its direction is not where its target truly lies
};

struct CaveMap {
  std::vector<drawing::Point> cells;  // each room's true cell
  std::vector<int> levels;            // each room's true floor
  std::vector<CaveExit> exits;
  std::vector<drawing::LayoutExit> LayoutExits() const;
  // Whether exit e is a compass exit between two rooms of one floor, not
  // bent: the exits the layout should draw pointing their way.
  bool Measured(const CaveExit& e) const;
};

// roomsPerLevel rooms on each of two levels; each new cell grows next to a
// random earlier one and is linked both ways to it and, now and then, to its
// other neighbours. bentPercent of the compass exits (of rooms with a free
// direction to turn to) are turned 45 or 90 degrees. Depends on seed only.
CaveMap GrowCaves(std::uint32_t seed, int roomsPerLevel, int bentPercent);

// The cave shapes the layout is judged on, each depending on seed only:
//   "caves"    GrowCaves: two blobby levels joined by stairs;
//   "tunnels"  long winding passages that branch, seldom loop, often diagonal;
//   "halls"    wide halls with every neighbour linked (diagonals crossing),
//              joined by corridors;
//   "maze"     a perfect maze on a square of cells: no loops at all;
//   "floors"   four floors of caves, stairs between random rooms of
//              neighbouring floors (not above one another), a passage of
//              compass exits joining two floors, side rooms entered by in;
//   "ruin"     a cave whose way back is often missing or another direction.
std::vector<std::string> CaveShapes();
CaveMap GrowShape(const std::string& shape, std::uint32_t seed, int rooms, int bentPercent);

// Shapes for cost: "chain", "hub", "pushed-grid" (a filled grid with one
// more room wanting each cell), "random" (random exits), and the caves.
std::vector<std::string> CostShapes();
CaveMap BuildCostShape(const std::string& shape, std::uint32_t seed, int rooms);

}  // namespace zelvor::testing
