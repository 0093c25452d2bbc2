#include "drawing/layout_cells.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <utility>

#include "drawing/layout_links.h"

namespace zelvor::drawing {
namespace {

// A placed neighbour's vote for where a room goes: weightier when the way
// back confirms the exit.
constexpr int kConfirmedWeight = 3;
constexpr int kLoneWeight = 1;
// The settled tree's word on where a room stands from a placed neighbour
// (layout_disputes.h): a tie-breaker between exits that disagree.
constexpr int kTreeWeight = 1;
// Rings of cells searched round a taken cell before a room goes to the
// spare rows.
constexpr int kSearchRings = 6;
// How far along an exit's line a room whose cell is taken may go.
constexpr int kFarthest = 2;

struct Neighbour {
  std::size_t room;
  Point step;  // where the neighbour stands from this room, in cells
  int weight;
};

// Whether a neighbour at cell to, seen from from, stands within 30
// degrees of step, on the drawing (cells are wider than tall).
bool Towards(Point from, Point to, Point step) {
  const double x = static_cast<double>(to.x - from.x) * kCellWidth;
  const double y = static_cast<double>(to.y - from.y) * kCellHeight;
  const double sx = step.x * double{kCellWidth};
  const double sy = step.y * double{kCellHeight};
  const double along = x * sx + y * sy;
  // cos 30 degrees squared is 3/4.
  return along > 0 && 4 * along * along >= 3 * (x * x + y * y) * (sx * sx + sy * sy);
}

std::uint64_t CellKey(Point cell) {
  return (std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32) |
         static_cast<std::uint32_t>(cell.y);
}

// The cells taken on the panel being placed: open addressing with linear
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
    return static_cast<std::size_t>((CellKey(cell) * 0x9E3779B97F4A7C15ULL) >> shift_);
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

class Placer {
 public:
  Placer(std::size_t roomCount, std::span<const LayoutExit> exits, const RoomLinks& links,
         const Settled& settled, const LevelPlan& plan)
      : compass_(roomCount),
        placed_(roomCount, false),
        votes_(roomCount, 0),
        cells_(roomCount),
        tree_(settled.cells) {
    const std::vector<bool>& outvoted = settled.outvoted;
    for (std::size_t i = 0; i < exits.size(); ++i) {
      const LayoutExit& e = exits[i];
      if (!e.to || *e.to == e.from || e.from >= roomCount || *e.to >= roomCount ||
          !IsCompass(e.direction) || outvoted[i]) {
        continue;
      }
      const std::size_t panel = plan.panelOf[e.from];
      if (panel == kNoPanel || plan.panelOf[*e.to] != panel) continue;
      const int weight = links.Confirmed(i) ? kConfirmedWeight : kLoneWeight;
      const Point s = Step(e.direction);
      compass_[e.from].push_back({*e.to, s, weight});
      compass_[*e.to].push_back({e.from, {-s.x, -s.y}, weight});
    }
  }

  // A panel where some room's cell was taken is placed twice, such a room
  // going once along its exits' lines and once to the nearest free cell;
  // the placing with more exits pointing their way stands. Which is better
  // depends on the map, and both cost the same.
  std::vector<Point> Place(const LevelPlan& plan, const std::vector<bool>& panels) {
    std::vector<Point> kept;
    for (std::size_t p = 0; p < plan.panels.size(); ++p) {
      if (!panels.empty() && !panels[p]) continue;
      const std::vector<std::size_t>& rooms = plan.panels[p];
      alongTheLines_ = true;
      pushed_ = 0;
      PlacePanel(rooms);
      // No room was pushed off its cell: the other way would place the same.
      if (pushed_ == 0) continue;
      const std::size_t first = PointingTheirWay(rooms);
      kept.clear();
      for (const std::size_t room : rooms) kept.push_back(cells_[room]);
      for (const std::size_t room : rooms) {
        placed_[room] = false;
        votes_[room] = 0;
      }
      alongTheLines_ = false;
      PlacePanel(rooms);
      if (PointingTheirWay(rooms) < first) {
        for (std::size_t i = 0; i < rooms.size(); ++i) cells_[rooms[i]] = kept[i];
      }
    }
    return std::move(cells_);
  }

 private:
  void PlacePanel(const std::vector<std::size_t>& rooms) {
    const std::size_t seed = rooms.front();
    occupied_.Clear();
    searched_.clear();
    spilled_ = 0;
    spareRows_ = false;
    // Most votes first; among equals, the room queued first. Votes are small
    // integers, so a queue per vote count does what a heap would, in
    // constant time; entries left behind by a later vote are passed over.
    queues_.clear();
    std::size_t top = 0;
    const auto put = [&](std::size_t room, Point cell) {
      placed_[room] = true;
      cells_[room] = cell;
      occupied_.Insert(cell);
      low_ = {std::min(low_.x, cell.x), std::min(low_.y, cell.y)};
      high_ = {std::max(high_.x, cell.x), std::max(high_.y, cell.y)};
      for (const Neighbour& nb : compass_[room]) {
        if (placed_[nb.room]) continue;
        votes_[nb.room] += nb.weight;
        const auto votes = static_cast<std::size_t>(votes_[nb.room]);
        if (votes >= queues_.size()) queues_.resize(votes + 1);
        queues_[votes].rooms.push_back(nb.room);
        top = std::max(top, votes);
      }
    };
    low_ = {0, 0};
    high_ = {0, 0};
    put(seed, {0, 0});
    std::size_t unreached = 0;
    for (;;) {
      while (top > 0 && queues_[top].next == queues_[top].rooms.size()) --top;
      if (top == 0) {
        // Rooms whose every exit was outvoted are reached by none: each
        // such room (and those it reaches) goes where the settled tree puts
        // it from the first room, or the free cell nearest.
        while (unreached < rooms.size() && placed_[rooms[unreached]]) ++unreached;
        if (unreached == rooms.size()) break;
        const std::size_t room = rooms[unreached];
        const Point cell{tree_[room].x - tree_[seed].x, tree_[room].y - tree_[seed].y};
        put(room, occupied_.Contains(cell) ? NearestFree(cell) : cell);
        continue;
      }
      VoteQueue& queue = queues_[top];
      const std::size_t room = queue.rooms[queue.next++];
      if (placed_[room] || static_cast<std::size_t>(votes_[room]) != top) continue;
      put(room, ChooseCell(room));
    }
  }

  void Vote(Point cell, int weight) {
    auto found = std::find_if(candidates_.begin(), candidates_.end(),
                              [&](const auto& c) { return c.first == cell; });
    if (found == candidates_.end()) {
      if (candidates_.size() < kCandidates) candidates_.emplace_back(cell, weight);
    } else {
      found->second += weight;
    }
  }

  // The free cell most of the placed neighbours' exits put room in (the
  // first such among equals); when all of those are taken, the free cell
  // nearest the best of them.
  Point ChooseCell(std::size_t room) {
    candidates_.clear();
    for (const Neighbour& nb : compass_[room]) {
      if (!placed_[nb.room]) continue;
      const Point at = cells_[nb.room];
      const Point cell{at.x - nb.step.x, at.y - nb.step.y};
      Vote(cell, nb.weight);
      // Where the settled tree puts it from this neighbour.
      const Point treeStep{tree_[room].x - tree_[nb.room].x, tree_[room].y - tree_[nb.room].y};
      Vote({at.x + treeStep.x, at.y + treeStep.y}, kTreeWeight);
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
    ++pushed_;
    if (alongTheLines_) {
      if (const std::optional<Point> cell = AlongTheLines(room, best->first)) return *cell;
    }
    return NearestFree(best->first);
  }

  // The panel's compass exits whose target stands their way from their room.
  std::size_t PointingTheirWay(const std::vector<std::size_t>& rooms) const {
    std::size_t count = 0;
    for (const std::size_t room : rooms) {
      for (const Neighbour& nb : compass_[room]) {
        if (Towards(cells_[room], cells_[nb.room], nb.step)) ++count;
      }
    }
    return count;
  }

  // When the cell most exits want is taken: the free cell, next to it or
  // further along an exit's line, from which most of the placed neighbours
  // still stand the way the exits say; none when no such cell is free.
  std::optional<Point> AlongTheLines(std::size_t room, Point wanted) {
    tried_.clear();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) tried_.push_back({wanted.x + dx, wanted.y + dy});
    }
    std::size_t heard = 0;
    for (const Neighbour& nb : compass_[room]) {
      if (!placed_[nb.room]) continue;
      if (heard++ == kCandidates) break;
      const Point at = cells_[nb.room];
      for (int k = 2; k <= kFarthest; ++k)
        tried_.push_back({at.x - nb.step.x * k, at.y - nb.step.y * k});
    }
    std::optional<Point> chosen;
    int chosenScore = 0;
    for (const Point cell : tried_) {
      if (occupied_.Contains(cell)) continue;
      int score = 0;
      heard = 0;
      for (const Neighbour& nb : compass_[room]) {
        if (!placed_[nb.room]) continue;
        if (heard++ == kCandidates) break;
        if (Towards(cell, cells_[nb.room], nb.step)) score += nb.weight;
      }
      if (score > chosenScore) {
        chosen = cell;
        chosenScore = score;
      }
    }
    return chosen;
  }

  // Cells are never freed, so a search round a centre goes on at the ring
  // where the last one round it stopped: many rooms pushed off the same cell
  // (a hub with hundreds of exits north) cost one sweep, not one each.
  Point NearestFree(Point centre) {
    int& start = searched_[CellKey(centre)];
    for (int r = std::max(start, 1); r <= kSearchRings; ++r) {
      start = r;
      // The ring's cells, nearest the centre first: each side's middle out.
      for (int along = 0; along <= r; ++along) {
        for (const int a : {along, -along}) {
          for (const Point cell :
               {Point{centre.x + a, centre.y - r}, Point{centre.x + r, centre.y + a},
                Point{centre.x - a, centre.y + r}, Point{centre.x - r, centre.y - a}}) {
            if (!occupied_.Contains(cell)) return cell;
          }
          if (along == 0) break;
        }
      }
    }
    start = kSearchRings + 1;
    return SpareCell();
  }

  // The next free cell of the spare rows: below the panel as it stood when
  // the first room went there, as wide as it was then.
  Point SpareCell() {
    if (!spareRows_) {
      spareRows_ = true;
      spareOrigin_ = {low_.x, high_.y + 2};
      spareWidth_ = std::max(8, high_.x - low_.x + 1);
    }
    for (;;) {
      const auto at = static_cast<long long>(spilled_++);
      const Point cell{spareOrigin_.x + static_cast<int>(at % spareWidth_),
                       spareOrigin_.y + static_cast<int>(at / spareWidth_)};
      if (!occupied_.Contains(cell)) return cell;
    }
  }

  static constexpr std::size_t kCandidates = 16;
  std::vector<std::vector<Neighbour>> compass_;
  std::vector<bool> placed_;
  std::vector<int> votes_;
  std::vector<Point> cells_;
  std::vector<Point> tree_;  // the settled tree's cells
  CellSet occupied_;         // of the panel being placed
  Point low_;                // the panel's placed cells' bounds
  Point high_;
  bool spareRows_ = false;
  Point spareOrigin_;
  int spareWidth_ = 8;
  std::size_t spilled_ = 0;
  struct VoteQueue {
    std::vector<std::size_t> rooms;
    std::size_t next = 0;  // the first not taken yet
  };
  std::vector<VoteQueue> queues_;                    // PlacePanel's, by vote count
  bool alongTheLines_ = true;                        // where a room whose cell is taken goes
  std::size_t pushed_ = 0;                           // rooms whose cell was taken, this placing
  std::vector<std::pair<Point, int>> candidates_;    // ChooseCell's, kept for their capacity
  std::vector<Point> tried_;                         // AlongTheLines', likewise
  std::unordered_map<std::uint64_t, int> searched_;  // NearestFree's ring, by centre
};

}  // namespace

std::vector<Point> PlaceCells(std::size_t roomCount, std::span<const LayoutExit> exits,
                              const RoomLinks& links, const Settled& settled, const LevelPlan& plan,
                              const std::vector<bool>& panels) {
  return Placer(roomCount, exits, links, settled, plan).Place(plan, panels);
}

namespace {

// Per panel: its compass exits pointing their way on cells, and all of them.
std::vector<std::pair<std::size_t, std::size_t>> PointingPerPanel(const std::vector<Point>& cells,
                                                                  std::span<const LayoutExit> exits,
                                                                  const LevelPlan& plan) {
  std::vector<std::pair<std::size_t, std::size_t>> pointing(plan.panels.size());
  for (const LayoutExit& e : exits) {
    if (!e.to || *e.to == e.from || e.from >= cells.size() || *e.to >= cells.size() ||
        !IsCompass(e.direction)) {
      continue;
    }
    const std::size_t panel = plan.panelOf[e.from];
    if (panel == kNoPanel || plan.panelOf[*e.to] != panel) continue;
    if (Towards(cells[e.from], cells[*e.to], Step(e.direction))) ++pointing[panel].first;
    ++pointing[panel].second;
  }
  return pointing;
}

}  // namespace

std::vector<bool> PanelsAstray(const std::vector<Point>& cells, std::span<const LayoutExit> exits,
                               const LevelPlan& plan) {
  std::vector<bool> astray(plan.panels.size(), false);
  const auto pointing = PointingPerPanel(cells, exits, plan);
  for (std::size_t p = 0; p < astray.size(); ++p)
    astray[p] = pointing[p].first < pointing[p].second;
  return astray;
}

void KeepBetterPanels(std::vector<Point>& cells, const std::vector<Point>& other,
                      std::span<const LayoutExit> exits, const LevelPlan& plan) {
  const auto here = PointingPerPanel(cells, exits, plan);
  const auto there = PointingPerPanel(other, exits, plan);
  for (std::size_t p = 0; p < plan.panels.size(); ++p) {
    if (there[p].first <= here[p].first) continue;
    for (const std::size_t room : plan.panels[p]) cells[room] = other[room];
  }
}

}  // namespace zelvor::drawing
