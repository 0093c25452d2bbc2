// Where the rooms of a map stand and how its exits run, in SVG pixels.
//
// Compass exits put rooms on a grid of cells: a room's north neighbour in the
// cell above, its east neighbour in the cell to the right, and so on. The
// rooms linked by compass exits form a level; levels (rooms reached only by
// up, down, in or out) are laid out each on its own and drawn side by side.
// Every room has a cell of its own, so no two rooms overlap. Where exits
// contradict one another, each room goes where most of its placed neighbours'
// exits put it, weighing exits that the way back confirms the most.
//
// An exit to the next cell in its direction is drawn as a straight line. Any
// other exit (bent against its direction, or up, down, in, out) is routed
// along the gaps between the rows and columns of cells, which hold no room
// box, so it crosses none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/exit_targets.h"

namespace zelvor::drawing {

inline constexpr int kBoxWidth = 116;
inline constexpr int kBoxHeight = 44;
inline constexpr int kCellWidth = 164;  // box plus the gap beside it
inline constexpr int kCellHeight = 96;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// An exit as the layout sees it: between two rooms by their index, or from a
// room to nowhere (a dangling exit).
struct LayoutExit {
  std::size_t from = 0;
  Direction direction = kNorth;
  std::optional<std::size_t> to;
};

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A level's panel: its label sits in the top row of cells.
struct Panel {
  Box box;
  std::string label;
};

struct MapLayout {
  std::vector<Point> centres;  // each room's centre, by room index
  // Each exit's line, by exit index: from its room's box to the target's
  // box, or a short stub for a dangling exit.
  std::vector<std::vector<Point>> routes;
  std::vector<bool> straight;  // by exit index: drawn straight to its neighbour
  std::vector<Panel> panels;
  int width = 0;  // of the whole drawing
  int height = 0;
};

// first: the room the layout starts from (the launch location), when any.
MapLayout LayOutMap(std::size_t roomCount, std::span<const LayoutExit> exits,
                    std::optional<std::size_t> first);

// A room's box around its centre.
Box RoomBox(Point centre);

// The unit step of a compass direction on the grid (x right, y down); (0, 0)
// for up, down, in and out.
Point Step(Direction direction);

}  // namespace zelvor::drawing
