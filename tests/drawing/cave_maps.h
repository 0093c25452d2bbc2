// Irregular test maps: caves grown cell by cell on two levels, joined by
// stairs, with a few exits bent against the compass as hand-made maps have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/layout.h"

namespace zelvor::testing {

struct CaveExit {
  drawing::LayoutExit exit;
  bool bent = false;  // its direction is not where its target truly lies
};

struct CaveMap {
  std::vector<drawing::Point> cells;  // each room's true cell
  std::vector<int> levels;            // each room's true level (0 or 1)
  std::vector<CaveExit> exits;
  std::vector<drawing::LayoutExit> LayoutExits() const;
};

// roomsPerLevel rooms on each of two levels; each new cell grows next to a
// random earlier one and is linked both ways to it and, now and then, to its
// other neighbours. bentPercent of the compass exits (of rooms with a free
// direction to turn to) are turned 45 or 90 degrees. Depends on seed only.
CaveMap GrowCaves(std::uint32_t seed, int roomsPerLevel, int bentPercent);

}  // namespace zelvor::testing
