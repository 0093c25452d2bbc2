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
//
// A passage bent both ways (each room confirming the other) that the tree
// goes through takes the whole branch beyond it off, and every other link
// into the branch disagrees by the same shift: such branches are weighed
// for that shift as disputes are. Which links the tree follows still
// decides much, so there are two trees: one over confirmed links first,
// whose cells only break ties, and one over the likeliest links (confirmed
// ones, and those a short loop of links agrees with), which outvotes every
// exit that disagrees with it. The layout keeps, per panel, the placing
// with more exits pointing their way.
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

enum class TreeOf { kConfirmedLinks, kLikeliestLinks };

// panels: by panel, whether to settle it (every panel when empty).
Settled SettleDisputes(std::span<const LayoutExit> exits, const RoomLinks& links,
                       const LevelPlan& plan, TreeOf tree, const std::vector<bool>& panels = {});

}  // namespace zelvor::drawing
