#include "drawing/layout_levels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "drawing/layout_links.h"

namespace zelvor::drawing {
namespace {

// Where a room stands from another: floors up, and places in.
struct Offset {
  int up = 0;
  int in = 0;
  bool operator==(const Offset&) const = default;
  Offset operator+(Offset o) const { return {up + o.up, in + o.in}; }
  Offset operator-(Offset o) const { return {up - o.up, in - o.in}; }
};

Offset LevelStep(Direction d) {
  switch (d) {
    case kUp:
      return {1, 0};
    case kDown:
      return {-1, 0};
    case kIn:
      return {0, 1};
    case kOut:
      return {0, -1};
    default:
      return {};
  }
}

// Sets of rooms whose floors are known relative to one another: each room
// keeps its offset from its parent, and after Find from its set's root.
class FloorSets {
 public:
  explicit FloorSets(std::size_t n) : parent_(n), size_(n, 1), offset_(n) {
    std::iota(parent_.begin(), parent_.end(), std::size_t{0});
  }

  std::pair<std::size_t, Offset> Find(std::size_t room) {
    std::size_t root = room;
    path_.clear();
    while (parent_[root] != root) {
      path_.push_back(root);
      root = parent_[root];
    }
    // Nearest the root first, so that each parent already holds its offset
    // from the root.
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
      const std::size_t x = *it;
      if (parent_[x] != root) offset_[x] = offset_[x] + offset_[parent_[x]];
      parent_[x] = root;
    }
    return {root, room == root ? Offset{} : offset_[room]};
  }

  // Puts b step from a; false when their sets say otherwise already.
  bool Join(std::size_t a, std::size_t b, Offset step) {
    const auto [ra, oa] = Find(a);
    const auto [rb, ob] = Find(b);
    if (ra == rb) return ob == oa + step;
    // Where rb's root stands from ra's root.
    const Offset rootStep = step + oa - ob;
    if (size_[ra] >= size_[rb]) {
      parent_[rb] = ra;
      offset_[rb] = rootStep;
      size_[ra] += size_[rb];
    } else {
      parent_[ra] = rb;
      offset_[ra] = Offset{} - rootStep;
      size_[rb] += size_[ra];
    }
    return true;
  }

  bool SameFloor(std::size_t a, std::size_t b) {
    const auto fa = Find(a);
    const auto fb = Find(b);
    return fa.first == fb.first && fa.second == fb.second;
  }

 private:
  std::vector<std::size_t> parent_;
  std::vector<std::size_t> size_;
  std::vector<Offset> offset_;
  std::vector<std::size_t> path_;
};

std::uint64_t PairKey(std::size_t a, std::size_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) ^ std::uint64_t{b};
}

// Whether compass link u-v lies in a triangle or a square of compass
// links: part of a cave's fabric rather than a lone passage. Looks at the
// first few neighbours only, so a hub costs no more than a room.
class Fabric {
 public:
  Fabric(const RoomLinks& links, std::size_t roomCount) : links_(links), mark_(roomCount, 0) {}

  bool Holds(std::size_t u, std::size_t v) {
    ++stamp_;
    std::size_t seen = 0;
    for (const Link& l : links_.Of(v)) {
      if (!Compass(l)) continue;
      if (seen++ == kNear) break;
      mark_[l.room] = stamp_;
    }
    seen = 0;
    for (const Link& p : links_.Of(u)) {
      if (!Compass(p) || p.room == v) continue;
      if (seen++ == kNear) break;
      if (mark_[p.room] == stamp_) return true;  // a triangle
      std::size_t seen2 = 0;
      for (const Link& q : links_.Of(p.room)) {
        if (!Compass(q)) continue;
        if (seen2++ == kNear) break;
        if (q.room != u && q.room != v && mark_[q.room] == stamp_) return true;  // a square
      }
    }
    return false;
  }

 private:
  static constexpr std::size_t kNear = 16;
  static bool Compass(const Link& l) { return l.compass; }
  const RoomLinks& links_;
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
};

// Links whose loss would cut their floor's compass links in two, found by
// depth-first search (each pair of rooms one link, however many exits).
class Bridges {
 public:
  template <typename Usable>
  Bridges(std::size_t roomCount, const RoomLinks& links, Usable usable)
      : parent_(roomCount, kNone), side_(roomCount, 0) {
    std::vector<std::size_t> found(roomCount, kNone);  // discovery time
    std::vector<std::size_t> low(roomCount, 0);
    std::vector<std::size_t> below(roomCount, 1);  // rooms in the search tree under each
    std::vector<std::size_t> next(roomCount, 0);   // the next link to look at
    std::vector<std::size_t> stack;
    std::vector<std::size_t> visited;
    std::size_t time = 0;
    for (std::size_t root = 0; root < roomCount; ++root) {
      if (found[root] != kNone) continue;
      visited.clear();
      stack.push_back(root);
      found[root] = low[root] = time++;
      visited.push_back(root);
      while (!stack.empty()) {
        const std::size_t u = stack.back();
        const std::span<const Link> out = links.Of(u);
        if (next[u] < out.size()) {
          const Link& l = out[next[u]++];
          if (!usable(l.exit) || l.room == parent_[u]) continue;
          if (found[l.room] == kNone) {
            parent_[l.room] = u;
            found[l.room] = low[l.room] = time++;
            visited.push_back(l.room);
            stack.push_back(l.room);
          } else {
            low[u] = std::min(low[u], found[l.room]);
          }
          continue;
        }
        stack.pop_back();
        const std::size_t p = parent_[u];
        if (p != kNone) {
          low[p] = std::min(low[p], low[u]);
          below[p] += below[u];
        }
      }
      const std::size_t total = below[root];
      for (const std::size_t c : visited) {
        const std::size_t p = parent_[c];
        if (p != kNone && low[c] > found[p]) side_[c] = std::min(below[c], total - below[c]);
      }
    }
  }

  // The smaller side's room count when the link between a and b is a
  // bridge, else 0.
  std::size_t Side(std::size_t a, std::size_t b) const {
    if (parent_[b] == a) return side_[b];
    if (parent_[a] == b) return side_[a];
    return 0;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> parent_;
  std::vector<std::size_t> side_;
};

}  // namespace

LevelPlan PlanLevels(std::size_t roomCount, std::span<const LayoutExit> exits,
                     const RoomLinks& links, std::optional<std::size_t> first) {
  const auto linked = [&](std::size_t i) {
    const LayoutExit& e = exits[i];
    return e.to && *e.to != e.from && e.from < roomCount && *e.to < roomCount &&
           e.direction < kDirectionCount;
  };

  // Pairs of rooms joined by up, down, in or out: a compass exit between
  // them is the way back of a stair, not a passage on one floor.
  std::unordered_set<std::uint64_t> stairPairs;
  for (std::size_t i = 0; i < exits.size(); ++i) {
    if (linked(i) && !IsCompass(exits[i].direction)) {
      stairPairs.insert(PairKey(exits[i].from, *exits[i].to));
    }
  }

  // Compass steps from the nearest stair, over compass links.
  constexpr auto kFar = static_cast<std::size_t>(-1);
  std::vector<std::size_t> distance(roomCount, kFar);
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < exits.size(); ++i) {
    if (!linked(i) || IsCompass(exits[i].direction)) continue;
    for (const std::size_t room : {exits[i].from, *exits[i].to}) {
      if (distance[room] == kFar) {
        distance[room] = 0;
        queue.push_back(room);
      }
    }
  }
  while (!queue.empty()) {
    const std::size_t room = queue.front();
    queue.pop_front();
    for (const Link& l : links.Of(room)) {
      if (!l.compass || distance[l.room] != kFar) continue;
      distance[l.room] = distance[room] + 1;
      queue.push_back(l.room);
    }
  }

  // The order exits are heard in: stairs confirmed by their way back, other
  // stairs, then compass exits: those in the fabric of a cave, then other
  // links in a loop, then bridges (links whose loss would cut the floor in
  // two: a slope between floors is one), those with a smaller side first;
  // among equals near a stair before far, confirmed before lone.
  std::vector<bool> passage(exits.size(), false);  // compass, and not beside a stair
  for (std::size_t i = 0; i < exits.size(); ++i) {
    passage[i] = linked(i) && IsCompass(exits[i].direction) &&
                 !stairPairs.contains(PairKey(exits[i].from, *exits[i].to));
  }
  const auto usable = [&](std::size_t i) { return passage[i]; };
  const Bridges bridges(roomCount, links, usable);
  Fabric fabric(links, roomCount);
  using Rank = std::array<std::size_t, 4>;
  std::vector<std::pair<Rank, std::size_t>> order;
  order.reserve(exits.size());
  for (std::size_t i = 0; i < exits.size(); ++i) {
    if (!linked(i)) continue;
    const LayoutExit& e = exits[i];
    const std::size_t lone = links.Confirmed(i) ? 0 : 1;
    if (!IsCompass(e.direction)) {
      order.push_back({{lone, 0, 0, 0}, i});
      continue;
    }
    if (!usable(i)) continue;
    const std::size_t near = std::max(distance[e.from], distance[*e.to]);
    const std::size_t side = bridges.Side(e.from, *e.to);
    const std::size_t phase = side != 0 ? 4 : fabric.Holds(e.from, *e.to) ? 2 : 3;
    order.push_back({{phase, side, near, lone}, i});
  }
  std::sort(order.begin(), order.end());
  FloorSets floors(roomCount);
  for (const auto& [rank, i] : order) {
    floors.Join(exits[i].from, *exits[i].to, LevelStep(exits[i].direction));
  }

  // Panels: rooms of one floor joined by compass links, found one after
  // another from first, then from links out of the panels found so far.
  LevelPlan plan;
  plan.panelOf.assign(roomCount, kNoPanel);
  std::vector<bool> seen(roomCount, false);
  std::vector<std::size_t> found;  // every room in a panel, in panel order
  std::size_t scanned = 0;
  std::size_t nextByIndex = 0;
  const auto fill = [&](std::size_t seed) {
    const std::size_t panel = plan.panels.size();
    plan.panels.emplace_back();
    std::vector<std::size_t>& rooms = plan.panels.back();
    seen[seed] = true;
    rooms.push_back(seed);
    for (std::size_t at = 0; at < rooms.size(); ++at) {
      const std::size_t room = rooms[at];
      plan.panelOf[room] = panel;
      for (const Link& l : links.Of(room)) {
        if (seen[l.room] || !l.compass) continue;
        if (!floors.SameFloor(room, l.room)) continue;
        seen[l.room] = true;
        rooms.push_back(l.room);
      }
    }
    found.insert(found.end(), rooms.begin(), rooms.end());
  };
  if (first && *first < roomCount && !links.Of(*first).empty()) fill(*first);
  for (;;) {
    std::optional<std::size_t> seed;
    for (; !seed && scanned < found.size(); ++scanned) {
      for (const Link& l : links.Of(found[scanned])) {
        if (!seen[l.room]) {
          seed = l.room;
          break;
        }
      }
      if (seed) break;
    }
    for (; !seed && nextByIndex < roomCount; ++nextByIndex) {
      if (seen[nextByIndex]) continue;
      if (links.Of(nextByIndex).empty()) {
        seen[nextByIndex] = true;
        plan.unlinked.push_back(nextByIndex);
        continue;
      }
      seed = nextByIndex;
    }
    if (!seed) break;
    fill(*seed);
  }
  return plan;
}

}  // namespace zelvor::drawing
