// Where the rooms of a map stand and how its exits run, in SVG pixels.
//
// Rooms go in panels (layout_levels.h): a panel holds one floor's rooms
// joined by compass exits; rooms reached only by up, down, in or out, or
// across a contradiction that puts them on another floor, go in a panel of
// their own. Panels stand side by side in shelves.
//
// On its panel, compass exits put rooms on a grid of cells (layout_cells.h):
// a room's north neighbour in the cell above, its east neighbour in the cell
// to the right, and so on. Every room has a cell of its own, so no two rooms
// overlap.
//
// An exit to the next cell in its direction is drawn as a straight line,
// but for the rising one (northeast, southwest) of two diagonals across one
// square, which would cross the other. A compass exit to a room a few cells
// off on the same panel is routed along the gaps between the rows and
// columns of cells, which hold no room box, when that route crosses no
// straight line. Every other exit (up, down, in, out, to another panel, far
// across its own, or whose route would cross a line) is drawn as two short
// stubs, one on each room, for the page to label with the other end; an exit
// to its own room as a loop on it. So lines cross almost never.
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

// A level's panel: its label sits in the top row of cells. The rooms of one
// panel are those whose MapLayout::roomPanel is its index.
struct Panel {
  Box box;
  std::string label;  // "Level 1", "Level 2", ... in panel order; "Not linked"
};

// How an exit is drawn.
enum class ExitDrawing {
  kStraight,  // routes[i]: a line from its room's box to the neighbour's
  kRouted,    // routes[i]: along the gaps between cells into the target's box
  // routes[i]: a short stub out of its room's box, starting on the box's
  // edge, towards its direction; targetStubs[i]: a short stub out of the
  // target's box on the side facing back (the opposite direction's place),
  // starting on the box's edge. Label each with the other end (its number
  // and, when on another panel, that panel's label). Where the target's own
  // exit the opposite way leads back to this exit's room, its stub and this
  // target stub are the same line: draw it once.
  kStubs,
  kLoop,      // routes[i]: a loop out of its own room's box and back into it
  kDangling,  // routes[i]: a short stub out of its room's box to nowhere
};

struct MapLayout {
  std::vector<Point> centres;  // each room's centre, by room index
  // Each exit's line, by exit index: what ExitDrawing says.
  std::vector<std::vector<Point>> routes;
  std::vector<bool> straight;  // by exit index: drawn straight to its neighbour
  std::vector<Panel> panels;
  int width = 0;  // of the whole drawing
  int height = 0;
  // Added for panels by floor and stubbed exits:
  std::vector<ExitDrawing> drawing;             // by exit index
  std::vector<std::vector<Point>> targetStubs;  // by exit index; empty but for kStubs
  std::vector<std::size_t> roomPanel;           // by room index: its panel's index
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
