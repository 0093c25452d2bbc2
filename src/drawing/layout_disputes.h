// Exits that two rooms disagree on, settled for the whole panel.
//
// When a room's exit to its neighbour and the neighbour's way back disagree
// (north one way, northeast back), the two votes tie, and on a map without
// loops (a maze, a branching tunnel) the room placed first decides for all
// that lies beyond it: half the time a whole branch stands a cell off and
// runs into its neighbours. Here each panel is first laid out as a tree,
// overlaps allowed, and each such disagreement is settled by the choice
// under which the branch beyond it overlaps fewer rooms and agrees with
// more of its other exits; the exit that lost is then left out of placing,
// and the tree's cells break ties between the votes that remain.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "drawing/layout.h"
#include "drawing/layout_levels.h"
#include "drawing/layout_links.h"

namespace zelvor::drawing {

struct Settled {
  std::vector<bool> outvoted;  // by exit: true for an exit outvoted by its way back
  std::vector<Point> cells;    // by room: its cell in the settled tree of its panel
};

Settled SettleDisputes(std::span<const LayoutExit> exits, const RoomLinks& links,
                       const LevelPlan& plan);

}  // namespace zelvor::drawing
