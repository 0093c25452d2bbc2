#include "drawing/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <utility>

namespace zelvor::drawing {
namespace {

constexpr int kMargin = 16;     // round the whole drawing, for routes along its edge
constexpr int kStubLength = 22;  // of a dangling exit; less than the gap between boxes
constexpr int kLaneStep = 6;     // between routes sharing a gap
constexpr int kLanes = 5;        // lanes of a gap: offsets -12 .. 12, clear of the boxes

// A placed neighbour's vote for where a room goes: weightier when the way
// back confirms the exit.
constexpr int kConfirmedWeight = 3;
constexpr int kLoneWeight = 1;

struct Neighbour {
  std::size_t room;
  Point step;  // where the neighbour stands from this room, in cells
  int weight;
};

std::uint64_t CellKey(Point cell) {
  return (std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32) |
         static_cast<std::uint32_t>(cell.y);
}

Direction Opposite(Direction d) {
  switch (d) {
    case kUp: return kDown;
    case kDown: return kUp;
    case kIn: return kOut;
    case kOut: return kIn;
    default: return static_cast<Direction>((d + 4) % 8);
  }
}

bool IsCompass(Direction d) { return d < kUp; }

// The rooms' cells, level by level, and which level each room is on.
struct Grid {
  std::vector<Point> cells;
  std::vector<std::size_t> level;
  // Per level: its rooms in the order they were placed.
  std::vector<std::vector<std::size_t>> levels;
  std::vector<std::size_t> unlinked;  // rooms with no exit to another room
};

class Placer {
 public:
  Placer(std::size_t roomCount, std::span<const LayoutExit> exits)
      : compass_(roomCount), other_(roomCount), placed_(roomCount, false),
        votes_(roomCount, 0) {
    grid_.cells.resize(roomCount);
    grid_.level.resize(roomCount, 0);
    // Which room each exit leads to, by room and direction: for the way back.
    std::unordered_map<std::uint64_t, std::size_t> targets;
    for (const LayoutExit& e : exits) {
      if (e.to) targets.emplace(e.from * kDirectionCount + e.direction, *e.to);
    }
    for (const LayoutExit& e : exits) {
      if (!e.to || *e.to == e.from) continue;
      if (!IsCompass(e.direction)) {
        other_[e.from].push_back(*e.to);
        other_[*e.to].push_back(e.from);
        continue;
      }
      const auto back = targets.find(*e.to * kDirectionCount + Opposite(e.direction));
      const int weight =
          back != targets.end() && back->second == e.from ? kConfirmedWeight : kLoneWeight;
      const Point s = Step(e.direction);
      compass_[e.from].push_back({*e.to, s, weight});
      compass_[*e.to].push_back({e.from, {-s.x, -s.y}, weight});
    }
  }

  Grid Place(std::optional<std::size_t> first) {
    const std::size_t n = placed_.size();
    std::vector<std::size_t> order;  // every placed room, for finding the next level
    std::size_t scanned = 0;
    std::size_t nextByIndex = 0;
    if (first && *first < n) PlaceLevel(*first, order);
    for (;;) {
      // The next level: one reached by up, down, in or out from a placed room,
      // else the first room left that links to another.
      std::optional<std::size_t> seed;
      for (; !seed && scanned < order.size(); ++scanned) {
        for (const std::size_t other : other_[order[scanned]]) {
          if (!placed_[other]) {
            seed = other;
            break;
          }
        }
        if (seed) break;
      }
      for (; !seed && nextByIndex < n; ++nextByIndex) {
        if (placed_[nextByIndex]) continue;
        if (compass_[nextByIndex].empty() && other_[nextByIndex].empty()) {
          placed_[nextByIndex] = true;
          grid_.unlinked.push_back(nextByIndex);
          continue;
        }
        seed = nextByIndex;
      }
      if (!seed) break;
      PlaceLevel(*seed, order);
    }
    return std::move(grid_);
  }

 private:
  void PlaceLevel(std::size_t seed, std::vector<std::size_t>& order) {
    const std::size_t level = grid_.levels.size();
    grid_.levels.emplace_back();
    occupied_.clear();
    // Most votes first; among equals, the room queued first.
    using Entry = std::pair<int, std::int64_t>;  // votes, -(queue order)
    std::priority_queue<std::pair<Entry, std::size_t>> queue;
    std::int64_t queued = 0;
    const auto put = [&](std::size_t room, Point cell) {
      placed_[room] = true;
      grid_.cells[room] = cell;
      grid_.level[room] = level;
      grid_.levels[level].push_back(room);
      order.push_back(room);
      occupied_.emplace(CellKey(cell), room);
      for (const Neighbour& nb : compass_[room]) {
        if (placed_[nb.room]) continue;
        votes_[nb.room] += nb.weight;
        queue.push({{votes_[nb.room], -queued++}, nb.room});
      }
    };
    put(seed, {0, 0});
    while (!queue.empty()) {
      const auto [entry, room] = queue.top();
      queue.pop();
      if (placed_[room] || entry.first != votes_[room]) continue;
      put(room, ChooseCell(room));
    }
  }

  // The free cell most of the placed neighbours' exits put room in; when
  // all of those are taken, the free cell nearest the best of them.
  Point ChooseCell(std::size_t room) const {
    std::vector<std::pair<Point, int>> candidates;
    for (const Neighbour& nb : compass_[room]) {
      if (!placed_[nb.room]) continue;
      const Point at = grid_.cells[nb.room];
      const Point cell{at.x - nb.step.x, at.y - nb.step.y};
      auto found = std::find_if(candidates.begin(), candidates.end(),
                                [&](const auto& c) { return c.first == cell; });
      if (found == candidates.end()) {
        candidates.emplace_back(cell, nb.weight);
      } else {
        found->second += nb.weight;
      }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [cell, weight] : candidates) {
      if (!occupied_.contains(CellKey(cell))) return cell;
    }
    return NearestFree(candidates.front().first);
  }

  Point NearestFree(Point centre) const {
    for (int r = 1;; ++r) {
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const Point cell{centre.x + dx, centre.y + dy};
          if (!occupied_.contains(CellKey(cell))) return cell;
        }
      }
    }
  }

  std::vector<std::vector<Neighbour>> compass_;
  std::vector<std::vector<std::size_t>> other_;  // linked by up, down, in or out
  std::vector<bool> placed_;
  std::vector<int> votes_;
  std::unordered_map<std::uint64_t, std::size_t> occupied_;  // of the level being placed
  Grid grid_;
};

// A panel of rooms before it is put in the drawing: cells relative to it.
struct PanelPlan {
  std::vector<std::size_t> rooms;
  std::vector<Point> cells;  // by position in rooms; the label row is row 0
  int columns = 0;
  int rows = 0;
  std::string label;
};

PanelPlan LevelPanel(const Grid& grid, const std::vector<std::size_t>& rooms, std::string label) {
  PanelPlan plan{rooms, {}, 0, 0, std::move(label)};
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const std::size_t room : rooms) {
    const Point c = grid.cells[room];
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  for (const std::size_t room : rooms) {
    const Point c = grid.cells[room];
    plan.cells.push_back({c.x - minX, c.y - minY + 1});
  }
  plan.columns = maxX - minX + 1;
  plan.rows = maxY - minY + 2;
  return plan;
}

PanelPlan UnlinkedPanel(const std::vector<std::size_t>& rooms) {
  PanelPlan plan{rooms, {}, 0, 0, "Not linked"};
  const auto side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms.size()))));
  plan.columns = std::max(side, 1);
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const auto at = static_cast<int>(i);
    plan.cells.push_back({at % plan.columns, at / plan.columns + 1});
  }
  plan.rows = (static_cast<int>(rooms.size()) + plan.columns - 1) / plan.columns + 1;
  return plan;
}

Point CellCentre(Point cell) {
  return {kMargin + cell.x * kCellWidth + kCellWidth / 2,
          kMargin + cell.y * kCellHeight + kCellHeight / 2};
}

void DropRepeats(std::vector<Point>& route) {
  route.erase(std::unique(route.begin(), route.end()), route.end());
}

// Along the gaps between cells: out of the from box towards the exit's
// direction into the nearest gap, along the gaps to the one beside the
// target's box that faces the from room, and into the target's box from it.
std::vector<Point> RoutedLine(Point from, Point to, Direction d, int lane) {
  const Point s = Step(d);
  // The target is entered from below when it stands higher, else from above.
  const int entrySide = to.y < from.y ? 1 : -1;
  const int entryGap = to.y + entrySide * kCellHeight / 2 + lane;
  const int entryX = to.x + lane;
  // The column gap beside the target on the from room's side.
  const int besideTarget = to.x + (from.x < to.x ? -1 : 1) * kCellWidth / 2 + lane;
  std::vector<Point> route;
  if (s.y == 0 && s.x != 0) {
    const int gap = from.x + s.x * kCellWidth / 2 + lane;
    route = {{from.x + s.x * kBoxWidth / 2, from.y + lane}, {gap, from.y + lane},
             {gap, entryGap}};
  } else {
    const int side = s.y < 0 || d == kUp || d == kIn ? -1 : 1;
    const int gap = from.y + side * kCellHeight / 2 + lane;
    route = {{from.x + lane, from.y + side * kBoxHeight / 2}, {from.x + lane, gap}};
    if (gap != entryGap) {
      route.push_back({besideTarget, gap});
      route.push_back({besideTarget, entryGap});
    }
  }
  route.push_back({entryX, entryGap});
  route.push_back({entryX, to.y + entrySide * kBoxHeight / 2});
  DropRepeats(route);
  return route;
}

// A short stub out of the box: compass exits from the side or corner they
// face, the others from points of their own.
std::vector<Point> Stub(Point from, Direction d) {
  Point start{};
  Point s = Step(d);
  switch (d) {
    case kUp: start = {from.x + kBoxWidth / 4, from.y - kBoxHeight / 2}; s = {0, -1}; break;
    case kDown: start = {from.x - kBoxWidth / 4, from.y + kBoxHeight / 2}; s = {0, 1}; break;
    case kIn: start = {from.x + kBoxWidth / 2, from.y - kBoxHeight / 4}; s = {1, 0}; break;
    case kOut: start = {from.x - kBoxWidth / 2, from.y + kBoxHeight / 4}; s = {-1, 0}; break;
    default: start = {from.x + s.x * kBoxWidth / 2, from.y + s.y * kBoxHeight / 2}; break;
  }
  const int length = s.x != 0 && s.y != 0 ? kStubLength * 3 / 4 : kStubLength;
  return {start, {start.x + s.x * length, start.y + s.y * length}};
}

}  // namespace

Point Step(Direction direction) {
  switch (direction) {
    case kNorth: return {0, -1};
    case kNortheast: return {1, -1};
    case kEast: return {1, 0};
    case kSoutheast: return {1, 1};
    case kSouth: return {0, 1};
    case kSouthwest: return {-1, 1};
    case kWest: return {-1, 0};
    case kNorthwest: return {-1, -1};
    default: return {0, 0};
  }
}

Box RoomBox(Point centre) {
  return {centre.x - kBoxWidth / 2, centre.y - kBoxHeight / 2, centre.x + kBoxWidth / 2,
          centre.y + kBoxHeight / 2};
}

MapLayout LayOutMap(std::size_t roomCount, std::span<const LayoutExit> exits,
                    std::optional<std::size_t> first) {
  const Grid grid = Placer(roomCount, exits).Place(first);

  std::vector<PanelPlan> plans;
  for (std::size_t i = 0; i < grid.levels.size(); ++i) {
    plans.push_back(LevelPanel(grid, grid.levels[i], "Level " + std::to_string(i + 1)));
  }
  if (!grid.unlinked.empty()) plans.push_back(UnlinkedPanel(grid.unlinked));

  // Shelves of panels, a column of cells between panels and a row between
  // shelves: the first two side by side, the whole a little wider than tall
  // in cells (a page scrolls down more easily than across).
  long long area = 0;
  int widest = 1;
  for (const PanelPlan& p : plans) {
    area += static_cast<long long>(p.columns + 1) * (p.rows + 1);
    widest = std::max(widest, p.columns);
  }
  int firstTwo = 0;
  for (std::size_t i = 0; i < plans.size() && i < 2; ++i) firstTwo += plans[i].columns + 1;
  const int shelfWidth = std::max(
      {widest, firstTwo, static_cast<int>(std::ceil(1.5 * std::sqrt(static_cast<double>(area))))});
  MapLayout layout;
  layout.centres.resize(roomCount);
  int x = 0, y = 0, shelfRows = 0, columns = 0;
  for (const PanelPlan& p : plans) {
    if (x > 0 && x + p.columns > shelfWidth) {
      x = 0;
      y += shelfRows + 1;
      shelfRows = 0;
    }
    for (std::size_t i = 0; i < p.rooms.size(); ++i) {
      layout.centres[p.rooms[i]] = CellCentre({x + p.cells[i].x, y + p.cells[i].y});
    }
    const Point topLeft = CellCentre({x, y});
    const Point bottomRight = CellCentre({x + p.columns - 1, y + p.rows - 1});
    layout.panels.push_back({{topLeft.x - kCellWidth / 2, topLeft.y - kCellHeight / 2,
                              bottomRight.x + kCellWidth / 2, bottomRight.y + kCellHeight / 2},
                             p.label});
    columns = std::max(columns, x + p.columns);
    shelfRows = std::max(shelfRows, p.rows);
    x += p.columns + 1;
  }
  layout.width = 2 * kMargin + columns * kCellWidth;
  layout.height = 2 * kMargin + (y + shelfRows) * kCellHeight;

  int routed = 0;
  for (const LayoutExit& e : exits) {
    const Point from = layout.centres[e.from];
    if (!e.to) {
      layout.routes.push_back(Stub(from, e.direction));
      layout.straight.push_back(false);
      continue;
    }
    const Point to = layout.centres[*e.to];
    const Point s = Step(e.direction);
    if (IsCompass(e.direction) && *e.to != e.from && to.x - from.x == s.x * kCellWidth &&
        to.y - from.y == s.y * kCellHeight) {
      layout.routes.push_back({{from.x + s.x * kBoxWidth / 2, from.y + s.y * kBoxHeight / 2},
                               {to.x - s.x * kBoxWidth / 2, to.y - s.y * kBoxHeight / 2}});
      layout.straight.push_back(true);
      continue;
    }
    const int lane = (routed++ % kLanes - kLanes / 2) * kLaneStep;
    layout.routes.push_back(RoutedLine(from, to, e.direction, lane));
    layout.straight.push_back(false);
  }
  return layout;
}

}  // namespace zelvor::drawing
