// Where each room of a panel stands on its grid of cells.
//
// Placing starts at the panel's first room; then, most votes first, each
// room goes where most of its placed neighbours' compass exits put it,
// exits that the way back confirms weighing the most, and the settled tree
// of the panel (layout_disputes.h) adding its word. A room whose cell is
// taken goes to the nearest free cell within a few rings; past them, to a
// row of spare cells below the panel, so a map of contradictions costs no
// more than one without. A room none of whose exits is heard (each was
// outvoted) goes where the settled tree puts it from the first room.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "drawing/layout.h"
#include "drawing/layout_disputes.h"
#include "drawing/layout_levels.h"
#include "drawing/layout_links.h"

namespace zelvor::drawing {

// Each room's cell on its panel's grid (any origin); unlinked rooms' cells
// are left at (0, 0).
// settled: the exits left out and the tree's cells (layout_disputes.h);
// panels: by panel, whether to place it (every panel when empty; the rooms
// of the others are left at (0, 0)).
std::vector<Point> PlaceCells(std::size_t roomCount, std::span<const LayoutExit> exits,
                              const RoomLinks& links, const Settled& settled, const LevelPlan& plan,
                              const std::vector<bool>& panels = {});

// By panel: whether some compass exit between its rooms does not point its
// way on cells (only such a panel can be placed better).
std::vector<bool> PanelsAstray(const std::vector<Point>& cells, std::span<const LayoutExit> exits,
                               const LevelPlan& plan);

// Puts each panel on other's cells where more of its compass exits point
// their way there than on cells.
void KeepBetterPanels(std::vector<Point>& cells, const std::vector<Point>& other,
                      std::span<const LayoutExit> exits, const LevelPlan& plan);

}  // namespace zelvor::drawing
