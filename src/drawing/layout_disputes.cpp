#include "drawing/layout_disputes.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zelvor::drawing {
namespace {

constexpr auto kNone = static_cast<std::size_t>(-1);
// Rooms and links visited while weighing the choices, per room and link of
// the map: past it, the remaining disagreements are left to the votes.
constexpr std::size_t kWorkPerItem = 24;
constexpr int kSweeps = 4;
constexpr bool kOutvoteLone = false;

std::uint64_t CellKey(Point cell) {
  return (std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32) |
         static_cast<std::uint32_t>(cell.y);
}

std::uint64_t PairKey(std::size_t a, std::size_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) ^ std::uint64_t{b};
}

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// Where link l puts its other room from room, in cells.
Point Implied(std::span<const LayoutExit> exits, std::size_t room, const Link& l) {
  const LayoutExit& e = exits[l.exit];
  const Point s = Step(e.direction);
  return e.from == room ? s : Point{-s.x, -s.y};
}

class Settler {
 public:
  Settler(std::span<const LayoutExit> exits, const RoomLinks& links, const LevelPlan& plan)
      : exits_(exits),
        links_(links),
        plan_(plan),
        position_(plan.panelOf.size(), 0),
        parent_(plan.panelOf.size(), kNone),
        lone_(plan.panelOf.size(), kNone),
        done_(plan.panelOf.size(), false),
        cell_(plan.panelOf.size()),
        mark_(plan.panelOf.size(), 0),
        outvoted_(exits.size(), false),
        budget_(kWorkPerItem * (plan.panelOf.size() + exits.size())) {}

  void SettlePanel(std::size_t panel) {
    const std::vector<std::size_t>& rooms = plan_.panels[panel];
    if (rooms.size() < 3) return;
    // A tree from the first room that takes confirmed links before lone
    // ones (fewest lone links on the way to each room); each room's cell
    // from its parent by the link that reached it.
    order_.clear();
    children_.clear();
    count_.clear();
    const std::size_t seed = rooms.front();
    parent_[seed] = seed;
    lone_[seed] = 0;
    cell_[seed] = {0, 0};
    std::deque<std::size_t> queue{seed};
    while (!queue.empty()) {
      const std::size_t room = queue.front();
      queue.pop_front();
      if (done_[room]) continue;
      done_[room] = true;
      order_.push_back(room);
      for (const Link& l : links_.Of(room)) {
        if (!Compass(l) || done_[l.room] || plan_.panelOf[l.room] != panel) continue;
        const bool confirmed = links_.Confirmed(l.exit);
        const std::size_t lone = lone_[room] + (confirmed ? 0 : 1);
        if (lone >= lone_[l.room]) continue;
        lone_[l.room] = lone;
        parent_[l.room] = room;
        cell_[l.room] = Plus(cell_[room], Implied(exits_, room, l));
        if (confirmed) {
          queue.push_front(l.room);
        } else {
          queue.push_back(l.room);
        }
      }
    }
    for (const std::size_t room : order_) ++count_[CellKey(cell_[room])];
    children_.assign(order_.size(), {});
    for (std::size_t i = 0; i < order_.size(); ++i) position_[order_[i]] = i;
    for (std::size_t i = 1; i < order_.size(); ++i) {
      children_[position_[parent_[order_[i]]]].push_back(order_[i]);
    }
    // Rooms whose exits with their parent disagree, with the other cell
    // they could stand on from it; weighed top down, and again once the
    // branches below have moved.
    disputes_.clear();
    for (std::size_t i = 1; i < order_.size(); ++i) {
      const std::size_t room = order_[i];
      const std::size_t parent = parent_[room];
      const Point chosen = Minus(cell_[room], cell_[parent]);
      for (const Link& l : links_.Of(room)) {
        if (l.room != parent || !Compass(l)) continue;
        const Point implied = Minus(Point{}, Implied(exits_, room, l));
        if (!(implied == chosen)) {
          disputes_.push_back({room, implied});
          break;
        }
      }
    }
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
      for (Dispute& d : disputes_) {
        if (budget_ == 0) break;
        const Point now = Minus(cell_[d.room], cell_[parent_[d.room]]);
        const Point shift = Minus(d.other, now);
        if (Worse(d.room, shift)) {
          Shift(shift);
          d.other = now;
        }
      }
    }
    // Where two rooms' exits to each other disagree, those that disagree
    // with the cells settled on are outvoted; so are lone exits that do.
    agreeing_.clear();
    for (const std::size_t room : order_) {
      for (const Link& l : links_.Of(room)) {
        if (Compass(l) && exits_[l.exit].from == room && Agrees(room, l)) {
          agreeing_.insert(PairKey(room, l.room));
        }
      }
    }
    for (const std::size_t room : order_) {
      for (const Link& l : links_.Of(room)) {
        if (!Compass(l) || exits_[l.exit].from != room || Agrees(room, l)) continue;
        if (agreeing_.contains(PairKey(room, l.room)) ||
            (kOutvoteLone && !links_.Confirmed(l.exit))) {
          outvoted_[l.exit] = true;
        }
      }
    }
    for (const std::size_t room : order_) {
      parent_[room] = kNone;
      lone_[room] = kNone;
      done_[room] = false;
    }
  }

  Settled Take() { return {std::move(outvoted_), std::move(cell_)}; }

 private:
  static bool Compass(const Link& l) { return l.compass; }
  // Whether link l, an exit of room, agrees with the cells.
  bool Agrees(std::size_t room, const Link& l) const {
    return parent_[l.room] != kNone && Plus(cell_[room], Implied(exits_, room, l)) == cell_[l.room];
  }

  // The branch below room, marked.
  void CollectBranch(std::size_t room) {
    branch_.clear();
    ++stamp_;
    branch_.push_back(room);
    mark_[room] = stamp_;
    for (std::size_t at = 0; at < branch_.size(); ++at) {
      for (const std::size_t child : children_[position_[branch_[at]]]) {
        mark_[child] = stamp_;
        branch_.push_back(child);
      }
    }
    budget_ -= std::min(budget_, branch_.size());
  }

  // Overlaps plus links out of the branch that disagree with the cells.
  long long Cost(Point shift) {
    long long cost = 0;
    for (const std::size_t room : branch_) {
      const Point at = Plus(cell_[room], shift);
      const auto found = count_.find(CellKey(at));
      // Rooms of the rest of the panel on that cell.
      if (found != count_.end()) cost += found->second;
      for (const Link& l : links_.Of(room)) {
        if (!Compass(l) || mark_[l.room] == stamp_ || parent_[l.room] == kNone) continue;
        if (!(Plus(at, Implied(exits_, room, l)) == cell_[l.room])) ++cost;
      }
      budget_ -= std::min(budget_, links_.Of(room).size());
    }
    return cost;
  }

  // Whether the branch below room fits worse where it is than shifted.
  bool Worse(std::size_t room, Point shift) {
    CollectBranch(room);
    for (const std::size_t r : branch_) --count_[CellKey(cell_[r])];
    const long long here = Cost({0, 0});
    const long long there = Cost(shift);
    for (const std::size_t r : branch_) ++count_[CellKey(cell_[r])];
    return there < here;
  }

  // Moves the branch Worse collected.
  void Shift(Point shift) {
    for (const std::size_t r : branch_) {
      --count_[CellKey(cell_[r])];
      cell_[r] = Plus(cell_[r], shift);
      ++count_[CellKey(cell_[r])];
    }
  }

  std::span<const LayoutExit> exits_;
  const RoomLinks& links_;
  const LevelPlan& plan_;
  std::vector<std::size_t> position_;  // by room: its place in order_
  std::vector<std::size_t> parent_;    // kNone outside the panel being settled
  std::vector<std::size_t> lone_;      // lone links on the tree's way to each room
  std::vector<bool> done_;
  std::vector<Point> cell_;
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  std::vector<bool> outvoted_;
  std::size_t budget_;
  std::vector<std::size_t> order_;
  std::vector<std::vector<std::size_t>> children_;
  std::unordered_map<std::uint64_t, int> count_;
  std::vector<std::size_t> branch_;
  struct Dispute {
    std::size_t room;
    Point other;  // the cell it could stand on from its parent instead
  };
  std::vector<Dispute> disputes_;
  std::unordered_set<std::uint64_t> agreeing_;  // pairs of rooms with an exit that agrees
};

}  // namespace

Settled SettleDisputes(std::span<const LayoutExit> exits, const RoomLinks& links,
                       const LevelPlan& plan) {
  Settler settler(exits, links, plan);
  for (std::size_t p = 0; p < plan.panels.size(); ++p) settler.SettlePanel(p);
  return settler.Take();
}

}  // namespace zelvor::drawing
