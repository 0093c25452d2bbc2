/*
 * Builds the test maps: cave floors grown room by room on a grid from a seeded Mersenne Twister,
 * and plain graphs for measuring cost. A Builder owns the map being built, a record of the exit
 * directions each room already uses, and a lookup from level and cell to room, so rooms never
 * overlap and no room gets two exits the same way. The shape functions grow floors and add stairs,
 * huts or sloping passages through it, then call Bend once every link exists, and move the map
 * out. A room's index is its position in cells and levels.
 */
#include "drawing/cave_maps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <tuple>
#include <utility>

namespace zelvor::testing {

using drawing::LayoutExit;
using drawing::Point;

// Copies the exits in order, without their bent flags, so index i here is exit i of exits.
std::vector<LayoutExit> CaveMap::LayoutExits() const {
  std::vector<LayoutExit> out;
  out.reserve(exits.size());
  for (const CaveExit& e : exits) out.push_back(e.exit);
  return out;
}

// True only for an unbent exit with one of the eight compass directions and a target that exists,
// is another room and lies on the same level; stairs, self-links and exits between floors are
// never measured.
bool CaveMap::Measured(const CaveExit& e) const {
  return !e.bent && e.exit.direction < kUp && e.exit.to && *e.exit.to != e.exit.from &&
         levels[e.exit.from] == levels[*e.exit.to];
}

namespace {

// Directions 0 to 7 go round the compass in eighths, so adding four and wrapping at 8 turns one
// around.
Direction Opposite(Direction d) { return static_cast<Direction>((d + 4) % 8); }

// How a floor grows.
struct Growth {
  int diagonalPercent = 25;  // of new passages
  int straightPercent = 0;   // of new cells that go on from the last one the same way
  int loopPercent = 40;      // of links to other main-direction neighbours
  int diagonalLoopPercent = 10;
  int backPercent = 100;  // of passages with a way back
};

class Builder {
 public:
  explicit Builder(std::uint32_t seed) : random_(seed) {}

  // Draws 0 to 99 and compares, so Chance(0) is always false and Chance(100) always true.
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  // Uniform index in [0, n); n must be at least 1.
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  // Keeps cells, levels, used_ and byCell_ in step; callers check the cell with At first or grow
  // on a level of their own.
  std::size_t Add(Point cell, int level) {
    const std::size_t room = map_.cells.size();
    map_.cells.push_back(cell);
    map_.levels.push_back(level);
    used_.push_back({});
    byCell_.emplace(std::make_tuple(level, cell.x, cell.y), room);
    return room;
  }
  // Gives kNone where no room stands on that cell of that level.
  std::size_t At(int level, Point cell) const {
    const auto found = byCell_.find(std::make_tuple(level, cell.x, cell.y));
    return found == byCell_.end() ? kNone : found->second;
  }
  bool Used(std::size_t room, Direction d) const { return used_[room][d]; }
  void Link(std::size_t from, Direction d, std::size_t to) {
    // A direction the room already uses keeps its first exit and the new link is dropped, so each
    // room has at most one exit per direction.
    if (used_[from][d]) return;
    map_.exits.push_back({{from, d, to}, false});
    used_[from][d] = true;
  }
  // Both ways, the way back dropped or turned now and then.
  void Passage(std::size_t from, Direction d, std::size_t to, int backPercent) {
    Link(from, d, to);
    // The way back is added with backPercent; otherwise, half the time, the target leads back by
    // the opposite direction turned two eighths, flagged bent as it does not point at its target.
    if (Chance(backPercent)) {
      Link(to, Opposite(d), from);
    } else if (Chance(50)) {
      const auto turned = static_cast<Direction>((Opposite(d) + 2) % 8);
      if (!used_[to][turned]) {
        Link(to, turned, from);
        map_.exits.back().bent = true;
      }
    }
  }

  // rooms rooms on level, grown from origin.
  void GrowFloor(int level, int rooms, Point origin, const Growth& g) {
    // first marks where this floor's rooms begin, so growth only branches from rooms of this
    // floor.
    const std::size_t first = map_.cells.size();
    std::size_t last = Add(origin, level);
    Direction lastWay = kEast;
    int grown = 1;
    int tries = 0;
    // Each pick counts as a try, taken cells included, and tries stop at rooms * 200, so a floor
    // can end up with fewer rooms than asked.
    while (grown < rooms && tries++ < rooms * 200) {
      std::size_t from = 0;
      Direction d = kNorth;
      // A straight step goes on from the last new room, four times in five the same way and
      // otherwise one eighth to either side; else a random room of this floor steps a main (even)
      // direction, or the odd direction after it with diagonalPercent.
      if (Chance(g.straightPercent)) {
        from = last;
        d = Chance(80) ? lastWay : static_cast<Direction>((lastWay + (Chance(50) ? 1 : 7)) % 8);
      } else {
        from = first + Below(map_.cells.size() - first);
        const std::size_t turn = Below(4);
        d = static_cast<Direction>(2 * turn + (Chance(g.diagonalPercent) ? 1 : 0));
      }
      const Point s = drawing::Step(d);
      const Point cell{map_.cells[from].x + s.x, map_.cells[from].y + s.y};
      if (At(level, cell) != kNone) continue;
      const std::size_t room = Add(cell, level);
      ++grown;
      Passage(from, d, room, g.backPercent);
      last = room;
      lastWay = d;
      // Now and then a passage to another neighbour: the cave gets loops.
      for (std::size_t k = 0; k < 8; ++k) {
        const auto dir = static_cast<Direction>(k);
        const Point t = drawing::Step(dir);
        const std::size_t other = At(level, {cell.x + t.x, cell.y + t.y});
        if (other == kNone || other == from || used_[room][dir]) continue;
        if (!Chance(k % 2 == 0 ? g.loopPercent : g.diagonalLoopPercent)) continue;
        Passage(room, dir, other, g.backPercent);
      }
    }
  }

  // Turns bentPercent of the compass exits 45 or 90 degrees.
  void Bend(int bentPercent) {
    for (CaveExit& e : map_.exits) {
      // Only compass exits not yet bent take a chance, so the turned ways back from Passage are
      // left as they are.
      if (e.exit.direction >= kUp || e.bent || !Chance(bentPercent)) continue;
      constexpr std::array<std::size_t, 4> kTurns = {6, 7, 1, 2};  // -90, -45, 45, 90 degrees
      const std::size_t turn = kTurns[Below(4)];
      const auto bent = static_cast<Direction>((e.exit.direction + turn) % 8);
      // A turn onto a direction the room already uses is skipped, keeping one exit per direction;
      // a taken turn frees the old direction and claims the new one.
      if (used_[e.exit.from][bent]) continue;
      used_[e.exit.from][e.exit.direction] = false;
      used_[e.exit.from][bent] = true;
      e.exit.direction = bent;
      e.bent = true;
    }
  }

  CaveMap& Map() { return map_; }
  // The largest size_t, never a real room index.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

 private:
  std::mt19937 random_;
  CaveMap map_;
  // used_[room][d] says whether room has an exit in direction d; Link sets it and Bend moves it.
  std::vector<std::array<bool, kDirectionCount>> used_;
  // Keyed by level, then x, then y, so rooms on different levels may share a cell.
  std::map<std::tuple<int, int, int>, std::size_t> byCell_;
};

CaveMap Caves(std::uint32_t seed, int roomsPerLevel, int bentPercent) {
  Builder b(seed);
  // Both levels grow from cell (0, 0), so their first rooms stand above one another.
  for (int level = 0; level < 2; ++level) b.GrowFloor(level, roomsPerLevel, {0, 0}, Growth{});
  // Stairs between rooms that stand above one another.
  const auto perLevel = static_cast<std::size_t>(roomsPerLevel);
  // Stairs are tried from every 37th room index below perLevel, e.g. rooms 0, 37 and 74 for 100
  // per level, each linked up and down only where level 1 has a room on the same cell.
  for (std::size_t lower = 0; lower < perLevel; lower += 37) {
    const std::size_t upper = b.At(1, b.Map().cells[lower]);
    if (upper == Builder::kNone) continue;
    b.Link(lower, kUp, upper);
    b.Link(upper, kDown, lower);
  }
  b.Bend(bentPercent);
  // Moves the built map out of the builder.
  return std::move(b.Map());
}

CaveMap Floors(std::uint32_t seed, int rooms, int bentPercent) {
  Builder b(seed);
  constexpr int kFloors = 4;
  // At least 8 rooms per floor; rooms = 1000 gives 250 per floor, 3 + 250 / 150 = 4 stair tries
  // per pair of floors and 250 / 100 = 2 huts.
  const int perFloor = std::max(rooms / kFloors, 8);
  std::vector<std::size_t> firstOf;
  for (int level = 0; level < kFloors; ++level) {
    firstOf.push_back(b.Map().cells.size());
    b.GrowFloor(level, perFloor, {level * 3, -level * 2}, Growth{});
  }
  // firstOf ends with the end of the last floor, so anyOn picks among one floor's rooms only; hut
  // rooms, added later, are never picked.
  firstOf.push_back(b.Map().cells.size());
  const auto anyOn = [&](int level) {
    const std::size_t lo = firstOf[static_cast<std::size_t>(level)];
    return lo + b.Below(firstOf[static_cast<std::size_t>(level) + 1] - lo);
  };
  for (int level = 0; level + 1 < kFloors; ++level) {
    // Stairs: a few, between any rooms of neighbouring floors.
    for (int k = 0; k < 3 + perFloor / 150; ++k) {
      const std::size_t lower = anyOn(level);
      const std::size_t upper = anyOn(level + 1);
      // A room gets at most one stair up and one down; the way down is left out one time in five.
      if (b.Used(lower, kUp) || b.Used(upper, kDown)) continue;
      b.Link(lower, kUp, upper);
      if (b.Chance(80)) b.Link(upper, kDown, lower);
    }
  }
  // A sloping passage joins the first two floors by compass exits, both ways.
  for (int tries = 0; tries < 100; ++tries) {
    const std::size_t a = anyOn(0);
    const std::size_t c = anyOn(1);
    const auto d = static_cast<Direction>(b.Below(8));
    if (b.Used(a, d) || b.Used(c, Opposite(d))) continue;
    b.Link(a, d, c);
    b.Link(c, Opposite(d), a);
    break;
  }
  // Side rooms: a hut of two rooms entered by in from a cave room.
  const int huts = std::max(1, perFloor / 100);
  for (int k = 0; k < huts; ++k) {
    const std::size_t door = anyOn(static_cast<int>(b.Below(kFloors)));
    if (b.Used(door, kIn)) continue;
    // Each hut has a level of its own, 100 + k, so its cells never clash with a cave room in
    // byCell_.
    const std::size_t hall = b.Add({1000 + 3 * k, 0}, 100 + k);
    const std::size_t back = b.Add({1000 + 3 * k, -1}, 100 + k);
    b.Link(door, kIn, hall);
    b.Link(hall, kOut, door);
    b.Link(hall, kNorth, back);
    b.Link(back, kSouth, hall);
  }
  // Runs after the huts and passages, so their compass exits may be bent too.
  b.Bend(bentPercent);
  return std::move(b.Map());
}

}  // namespace

CaveMap GrowCaves(std::uint32_t seed, int roomsPerLevel, int bentPercent) {
  return Caves(seed, roomsPerLevel, bentPercent);
}

std::vector<std::string> CaveShapes() {
  return {"caves", "tunnels", "halls", "maze", "floors", "ruin"};
}

CaveMap GrowShape(const std::string& shape, std::uint32_t seed, int rooms, int bentPercent) {
  // Rooms are split over two levels: rooms = 9 gives 4 per level, and never fewer than 1.
  if (shape == "caves") return Caves(seed, std::max(rooms / 2, 1), bentPercent);
  if (shape == "floors") return Floors(seed, rooms, bentPercent);
  // Other names grow one floor from (0, 0); a name not listed grows no rooms and returns an empty
  // map.
  Builder b(seed);
  Growth g;
  if (shape == "tunnels") {
    g = {.diagonalPercent = 45, .straightPercent = 85, .loopPercent = 4, .diagonalLoopPercent = 1};
    b.GrowFloor(0, rooms, {0, 0}, g);
  } else if (shape == "halls") {
    g = {.diagonalPercent = 30, .straightPercent = 0, .loopPercent = 95, .diagonalLoopPercent = 70};
    b.GrowFloor(0, rooms, {0, 0}, g);
  } else if (shape == "maze") {
    g = {.diagonalPercent = 0, .straightPercent = 30, .loopPercent = 0, .diagonalLoopPercent = 0};
    b.GrowFloor(0, rooms, {0, 0}, g);
  } else if (shape == "ruin") {
    // ruin keeps the default diagonalLoopPercent of 10 and leaves the way back out or turned three
    // times in ten.
    g = {.diagonalPercent = 30, .straightPercent = 20, .loopPercent = 30, .backPercent = 70};
    b.GrowFloor(0, rooms, {0, 0}, g);
  }
  b.Bend(bentPercent);
  return std::move(b.Map());
}

std::vector<std::string> CostShapes() {
  return {"chain", "hub", "pushed-grid", "random", "caves", "floors", "tunnels"};
}

CaveMap BuildCostShape(const std::string& shape, std::uint32_t seed, int rooms) {
  CaveMap map;
  // At least two rooms, so chain has an exit and the draw range 0 to n - 1 of random is never
  // empty.
  const auto n = static_cast<std::size_t>(std::max(rooms, 2));
  const auto add = [&](std::size_t from, Direction d, std::size_t to) {
    map.exits.push_back({{from, d, to}, false});
  };
  if (shape == "chain") {
    for (std::size_t k = 0; k + 1 < n; ++k) {
      add(k, kEast, k + 1);
      add(k + 1, kWest, k);
    }
  } else if (shape == "hub") {
    // Every room's south leads to the hub, and the hub's exits to the first.
    for (std::size_t k = 1; k < n; ++k) add(k, kSouth, 0);
    // The hub's exit in direction d leads to room d + 1, for as many directions as there are
    // further rooms.
    for (std::size_t d = 0; d < kDirectionCount && d + 1 < n; ++d) {
      add(0, static_cast<Direction>(d), d + 1);
    }
  } else if (shape == "pushed-grid") {
    // Half the rooms fill a square grid linked both ways; each of the others
    // says its east is the room east of a grid cell, so it wants that cell.
    const std::size_t grid = n / 2;
    // side is the square root of half the rooms, rounded down and at least 1; n = 20 gives grid 10
    // and side 3, so rooms 0 to 8 fill the grid and rooms 9 to 19 push.
    const auto side = static_cast<std::size_t>(std::max(1.0, std::sqrt(static_cast<double>(grid))));
    const auto at = [&](std::size_t x, std::size_t y) { return y * side + x; };
    for (std::size_t y = 0; y < side; ++y) {
      for (std::size_t x = 0; x < side; ++x) {
        if (x + 1 < side) {
          add(at(x, y), kEast, at(x + 1, y));
          add(at(x + 1, y), kWest, at(x, y));
        }
        if (y + 1 < side) {
          add(at(x, y), kSouth, at(x, y + 1));
          add(at(x, y + 1), kNorth, at(x, y));
        }
      }
    }
    const std::size_t first = side * side;
    for (std::size_t k = first; k < n; ++k) {
      // Pusher k takes grid cell (k - first) mod first, wrapping when pushers outnumber cells;
      // with side 3, room 9 gets cell 0 and an east exit to room 1, while room 11 gets cell 2 on
      // the last column and a west exit to room 1.
      const std::size_t cell = (k - first) % first;
      const std::size_t x = cell % side;
      const std::size_t y = cell / side;
      if (x + 1 < side) {
        add(k, kEast, at(x + 1, y));
      } else {
        add(k, kWest, at(x - 1, y));
      }
    }
  } else if (shape == "random") {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> any(0, n - 1);
    for (std::size_t k = 0; k < n; ++k) {
      for (int e = 0; e < 2; ++e) {
        // Directions are drawn over all kDirectionCount values and targets over all rooms, so
        // exits may be stairs or lead back to k; only compass exits get a way back.
        const auto d = static_cast<Direction>(any(random) % kDirectionCount);
        const std::size_t to = any(random);
        add(k, d, to);
        if (d < kUp) add(to, Opposite(d), k);
      }
    }
  } else {
    // Cave shapes go to GrowShape with 3 percent of exits bent and keep their grown cells and
    // levels.
    return GrowShape(shape, seed, rooms, 3);
  }
  // Graph shapes put every room on cell (0, 0) of level 0, as only their exits are used.
  map.cells.assign(n, {});
  map.levels.assign(n, 0);
  return map;
}

}  // namespace zelvor::testing
