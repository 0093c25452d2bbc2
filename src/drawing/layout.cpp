#include "drawing/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace zelvor::drawing {
namespace {

constexpr int kMargin = 16;      // round the whole drawing, for routes along its edge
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
    case kUp:
      return kDown;
    case kDown:
      return kUp;
    case kIn:
      return kOut;
    case kOut:
      return kIn;
    default:
      return static_cast<Direction>((d + 4) % 8);
  }
}

bool IsCompass(Direction d) { return d < kUp; }

// The cells taken on the level being placed: open addressing with linear
// probing, kept at most half full.
class CellSet {
 public:
  bool Contains(Point cell) const {
    if (slots_.empty()) return false;
    for (std::size_t s = Slot(cell);; s = (s + 1) & (slots_.size() - 1)) {
      if (!slots_[s].used) return false;
      if (slots_[s].cell == cell) return true;
    }
  }
  void Insert(Point cell) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    Put(cell);
    ++size_;
  }
  void Clear() {
    slots_.clear();
    size_ = 0;
  }

 private:
  struct Entry {
    Point cell;
    bool used = false;
  };
  std::size_t Slot(Point cell) const {
    return static_cast<std::size_t>((CellKey(cell) * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Put(Point cell) {
    std::size_t s = Slot(cell);
    while (slots_[s].used) s = (s + 1) & (slots_.size() - 1);
    slots_[s] = {cell, true};
  }
  void Grow() {
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    shift_ = 64;
    for (std::size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
    for (const Entry& e : old) {
      if (e.used) Put(e.cell);
    }
  }
  std::vector<Entry> slots_;
  std::size_t size_ = 0;
  unsigned shift_ = 64;
};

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
      : compass_(roomCount), other_(roomCount), placed_(roomCount, false), votes_(roomCount, 0) {
    grid_.cells.resize(roomCount);
    grid_.level.resize(roomCount, 0);
    // Which room each exit leads to, by room and direction: for the way back.
    constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    std::vector<std::array<std::size_t, kDirectionCount>> targets(roomCount);
    for (auto& t : targets) t.fill(kNowhere);
    for (const LayoutExit& e : exits) {
      if (e.to) targets[e.from][e.direction] = *e.to;
    }
    for (const LayoutExit& e : exits) {
      if (!e.to || *e.to == e.from) continue;
      if (!IsCompass(e.direction)) {
        other_[e.from].push_back(*e.to);
        other_[*e.to].push_back(e.from);
        continue;
      }
      const int weight =
          targets[*e.to][Opposite(e.direction)] == e.from ? kConfirmedWeight : kLoneWeight;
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
    occupied_.Clear();
    searched_.clear();
    // Most votes first; among equals, the room queued first. Votes are small
    // integers, so a queue per vote count does what a heap would, in
    // constant time; entries left behind by a later vote are passed over.
    queues_.clear();
    std::size_t top = 0;
    const auto put = [&](std::size_t room, Point cell) {
      placed_[room] = true;
      grid_.cells[room] = cell;
      grid_.level[room] = level;
      grid_.levels[level].push_back(room);
      order.push_back(room);
      occupied_.Insert(cell);
      for (const Neighbour& nb : compass_[room]) {
        if (placed_[nb.room]) continue;
        votes_[nb.room] += nb.weight;
        const auto votes = static_cast<std::size_t>(votes_[nb.room]);
        if (votes >= queues_.size()) queues_.resize(votes + 1);
        queues_[votes].rooms.push_back(nb.room);
        top = std::max(top, votes);
      }
    };
    put(seed, {0, 0});
    for (;;) {
      while (top > 0 && queues_[top].next == queues_[top].rooms.size()) --top;
      if (top == 0) break;
      VoteQueue& queue = queues_[top];
      const std::size_t room = queue.rooms[queue.next++];
      if (placed_[room] || static_cast<std::size_t>(votes_[room]) != top) continue;
      put(room, ChooseCell(room));
    }
  }

  // The free cell most of the placed neighbours' exits put room in (the
  // first such among equals); when all of those are taken, the free cell
  // nearest the best of them.
  Point ChooseCell(std::size_t room) {
    candidates_.clear();
    for (const Neighbour& nb : compass_[room]) {
      if (!placed_[nb.room]) continue;
      const Point at = grid_.cells[nb.room];
      const Point cell{at.x - nb.step.x, at.y - nb.step.y};
      auto found = std::find_if(candidates_.begin(), candidates_.end(),
                                [&](const auto& c) { return c.first == cell; });
      if (found == candidates_.end()) {
        candidates_.emplace_back(cell, nb.weight);
      } else {
        found->second += nb.weight;
      }
    }
    const std::pair<Point, int>* best = nullptr;
    const std::pair<Point, int>* bestFree = nullptr;
    for (const auto& candidate : candidates_) {
      if (best == nullptr || candidate.second > best->second) best = &candidate;
      if ((bestFree == nullptr || candidate.second > bestFree->second) &&
          !occupied_.Contains(candidate.first)) {
        bestFree = &candidate;
      }
    }
    if (bestFree != nullptr) return bestFree->first;
    return NearestFree(best->first);
  }

  // Cells are never freed, so a search round a centre goes on at the ring
  // where the last one round it stopped: many rooms pushed off the same cell
  // (a hub with hundreds of exits north) cost one sweep, not one each.
  Point NearestFree(Point centre) {
    int& start = searched_[CellKey(centre)];
    for (int r = std::max(start, 1);; ++r) {
      start = r;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const Point cell{centre.x + dx, centre.y + dy};
          if (!occupied_.Contains(cell)) return cell;
        }
      }
    }
  }

  std::vector<std::vector<Neighbour>> compass_;
  std::vector<std::vector<std::size_t>> other_;  // linked by up, down, in or out
  std::vector<bool> placed_;
  std::vector<int> votes_;
  CellSet occupied_;  // of the level being placed
  struct VoteQueue {
    std::vector<std::size_t> rooms;
    std::size_t next = 0;  // the first not taken yet
  };
  std::vector<VoteQueue> queues_;                    // PlaceLevel's, by vote count
  std::vector<std::pair<Point, int>> candidates_;    // ChooseCell's, kept for their capacity
  std::unordered_map<std::uint64_t, int> searched_;  // NearestFree's ring, by centre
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
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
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
    route = {{from.x + s.x * kBoxWidth / 2, from.y + lane}, {gap, from.y + lane}, {gap, entryGap}};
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
    case kUp:
      start = {from.x + kBoxWidth / 4, from.y - kBoxHeight / 2};
      s = {0, -1};
      break;
    case kDown:
      start = {from.x - kBoxWidth / 4, from.y + kBoxHeight / 2};
      s = {0, 1};
      break;
    case kIn:
      start = {from.x + kBoxWidth / 2, from.y - kBoxHeight / 4};
      s = {1, 0};
      break;
    case kOut:
      start = {from.x - kBoxWidth / 2, from.y + kBoxHeight / 4};
      s = {-1, 0};
      break;
    default:
      start = {from.x + s.x * kBoxWidth / 2, from.y + s.y * kBoxHeight / 2};
      break;
  }
  const int length = s.x != 0 && s.y != 0 ? kStubLength * 3 / 4 : kStubLength;
  return {start, {start.x + s.x * length, start.y + s.y * length}};
}

}  // namespace

Point Step(Direction direction) {
  switch (direction) {
    case kNorth:
      return {0, -1};
    case kNortheast:
      return {1, -1};
    case kEast:
      return {1, 0};
    case kSoutheast:
      return {1, 1};
    case kSouth:
      return {0, 1};
    case kSouthwest:
      return {-1, 1};
    case kWest:
      return {-1, 0};
    case kNorthwest:
      return {-1, -1};
    default:
      return {0, 0};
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
  int x = 0;
  int y = 0;
  int shelfRows = 0;
  int columns = 0;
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
