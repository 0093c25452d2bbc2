#include "drawing/cave_maps.h"

#include <array>
#include <map>
#include <random>
#include <utility>

namespace zelvor::testing {

using drawing::LayoutExit;
using drawing::Point;

std::vector<LayoutExit> CaveMap::LayoutExits() const {
  std::vector<LayoutExit> out;
  for (const CaveExit& e : exits) out.push_back(e.exit);
  return out;
}

CaveMap GrowCaves(std::uint32_t seed, int roomsPerLevel, int bentPercent) {
  std::mt19937 random(seed);
  const auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  CaveMap map;
  // exits by room and direction, for finding a free direction to bend to.
  std::vector<std::array<bool, kDirectionCount>> used;
  const auto link = [&](std::size_t from, Direction d, std::size_t to) {
    map.exits.push_back({{from, d, to}, false});
    used[from][d] = true;
  };
  const auto opposite = [](Direction d) { return static_cast<Direction>((d + 4) % 8); };

  for (int level = 0; level < 2; ++level) {
    std::map<std::pair<int, int>, std::size_t> rooms;  // by cell
    const std::size_t firstRoom = map.cells.size();
    const auto add = [&](Point cell) {
      const std::size_t room = map.cells.size();
      map.cells.push_back(cell);
      map.levels.push_back(level);
      used.push_back({});
      rooms.emplace(std::make_pair(cell.x, cell.y), room);
      return room;
    };
    add({0, 0});
    while (static_cast<int>(rooms.size()) < roomsPerLevel) {
      const std::size_t from = firstRoom + std::uniform_int_distribution<std::size_t>(
                                               0, map.cells.size() - firstRoom - 1)(random);
      // Mostly the four main directions, as caves are drawn.
      const std::size_t turn = std::uniform_int_distribution<std::size_t>(0, 3)(random);
      const auto d = static_cast<Direction>(2 * turn + (chance(75) ? 0 : 1));
      const Point s = drawing::Step(d);
      const Point cell{map.cells[from].x + s.x, map.cells[from].y + s.y};
      if (rooms.contains({cell.x, cell.y})) continue;
      const std::size_t room = add(cell);
      link(from, d, room);
      link(room, opposite(d), from);
      // Now and then a passage to another neighbour: the cave gets loops.
      for (std::size_t k = 0; k < 8; ++k) {
        const auto dir = static_cast<Direction>(k);
        const Point t = drawing::Step(dir);
        const auto other = rooms.find({cell.x + t.x, cell.y + t.y});
        if (other == rooms.end() || other->second == from || used[room][dir]) continue;
        if (!chance(k % 2 == 0 ? 40 : 10)) continue;
        link(room, dir, other->second);
        link(other->second, opposite(dir), room);
      }
    }
  }
  // Stairs between rooms that stand above one another.
  const std::size_t perLevel = static_cast<std::size_t>(roomsPerLevel);
  for (std::size_t lower = 0; lower < perLevel; lower += 37) {
    for (std::size_t upper = perLevel; upper < 2 * perLevel; ++upper) {
      if (map.cells[upper] == map.cells[lower]) {
        link(lower, kUp, upper);
        link(upper, kDown, lower);
        break;
      }
    }
  }
  // Bend a few compass exits: the same target under a turned key.
  for (CaveExit& e : map.exits) {
    if (e.exit.direction >= kUp || !chance(bentPercent)) continue;
    constexpr std::array<std::size_t, 4> kTurns = {6, 7, 1, 2};  // -90, -45, 45, 90 degrees
    const std::size_t turn = kTurns[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
    const auto bent = static_cast<Direction>((e.exit.direction + turn) % 8);
    if (used[e.exit.from][bent]) continue;
    used[e.exit.from][e.exit.direction] = false;
    used[e.exit.from][bent] = true;
    e.exit.direction = bent;
    e.bent = true;
  }
  return map;
}

}  // namespace zelvor::testing
