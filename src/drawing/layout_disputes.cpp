#include "drawing/layout_disputes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

namespace zelvor::drawing {
namespace {

constexpr auto kNone = static_cast<std::size_t>(-1);
// Rooms and links visited while weighing the choices, per room and link of
// the map: past it, the remaining disagreements are left to the votes.
constexpr std::size_t kWorkPerItem = 24;
constexpr int kSweeps = 4;
// A branch is weighed for a shift when links worth this many votes want it
// (a lone exit one, a confirmed one kConfirmedVote), found this many steps
// up the tree from their rooms; shifts of this many cells or more are not.
constexpr int kLeastVotes = 3;
constexpr int kConfirmedVote = 3;
constexpr int kClimb = 16;
constexpr std::size_t kRoomsPerVote = 64;
constexpr int kShiftBias = 128;

std::uint64_t CellKey(Point cell) {
  return (std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32) |
         static_cast<std::uint32_t>(cell.y);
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
  Settler(std::span<const LayoutExit> exits, const RoomLinks& links, const LevelPlan& plan,
          TreeOf tree)
      : tree_(tree),
        exits_(exits),
        links_(links),
        plan_(plan),
        position_(plan.panelOf.size(), 0),
        parent_(plan.panelOf.size(), kNone),
        lone_(plan.panelOf.size(), kNone),
        done_(plan.panelOf.size(), false),
        cell_(plan.panelOf.size()),
        mark_(plan.panelOf.size(), 0),
        outvoted_(exits.size(), false),
        inLoop_(exits.size(), false),
        near_(plan.panelOf.size()),
        budget_(kWorkPerItem * (plan.panelOf.size() + exits.size())) {}

  void SettlePanel(std::size_t panel) {
    const std::vector<std::size_t>& rooms = plan_.panels[panel];
    if (rooms.size() < 3) return;
    // A tree from the first room over the likeliest links first: the
    // cheapest way to each room, a link costing less when its way back
    // confirms it and when a short loop of links agrees with it.
    order_.clear();
    children_.clear();
    count_.clear();
    const std::size_t seed = rooms.front();
    parent_[seed] = seed;
    lone_[seed] = 0;
    cell_[seed] = {0, 0};
    for (auto& bucket : buckets_) bucket.clear();
    buckets_[0].push_back(seed);
    std::size_t waiting = 1;
    for (std::size_t cost = 0; waiting > 0; ++cost) {
      std::vector<std::size_t>& bucket = buckets_[cost % buckets_.size()];
      for (std::size_t at = 0; at < bucket.size(); ++at) {
        const std::size_t room = bucket[at];
        if (done_[room] || lone_[room] != cost) continue;
        done_[room] = true;
        order_.push_back(room);
        for (const Link& l : links_.Of(room)) {
          if (!Compass(l) || done_[l.room] || plan_.panelOf[l.room] != panel) continue;
          const std::size_t next = cost + LinkCost(l.exit);
          if (next >= lone_[l.room]) continue;
          lone_[l.room] = next;
          parent_[l.room] = room;
          cell_[l.room] = Plus(cell_[room], Implied(exits_, room, l));
          buckets_[next % buckets_.size()].push_back(l.room);
          ++waiting;
        }
      }
      waiting -= bucket.size();
      bucket.clear();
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
    ShiftBranchesOffTheirLinks();
    // Where two rooms' exits to each other disagree, those that disagree
    // with the cells settled on are outvoted; so are lone exits that do.
    for (const std::size_t room : order_) {
      for (const Link& l : links_.Of(room)) {
        if (!Compass(l) || exits_[l.exit].from != room || Agrees(room, l)) continue;
        if (tree_ == TreeOf::kLikeliestLinks || PairAgrees(room, l.room)) {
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

  // A passage bent both ways (each room confirming the other) takes the
  // whole branch beyond it off, and every other link into that branch then
  // disagrees with the cells, all by the same shift. Each link that
  // disagrees votes for shifting each branch on the tree's way between its
  // rooms (a few steps up from each) by the shift that would make it agree;
  // the branches most voted for are weighed as disputes are.
  void ShiftBranchesOffTheirLinks() {
    NumberBranches();
    votes_.clear();
    for (const std::size_t room : order_) {
      for (const Link& l : links_.Of(room)) {
        if (!Compass(l) || exits_[l.exit].from != room || parent_[l.room] == kNone ||
            Agrees(room, l)) {
          continue;
        }
        const Point wanted = Minus(Plus(cell_[room], Implied(exits_, room, l)), cell_[l.room]);
        const int weight = links_.Confirmed(l.exit) ? kConfirmedVote : 1;
        VoteUp(l.room, room, wanted, weight);
        VoteUp(room, l.room, Minus(Point{}, wanted), weight);
      }
    }
    std::sort(votes_.begin(), votes_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    candidates_.clear();
    for (std::size_t i = 0; i < votes_.size();) {
      const std::uint64_t key = votes_[i].first;
      int votes = 0;
      for (; i < votes_.size() && votes_[i].first == key; ++i) votes += votes_[i].second;
      if (votes >= kLeastVotes) candidates_.emplace_back(votes, key);
    }
    std::sort(candidates_.begin(), candidates_.end(), std::greater<>());
    for (const auto& [votes, key] : candidates_) {
      if (budget_ == 0) break;
      const std::size_t at = key >> 16;
      // A big branch is worth weighing only when many links want it moved.
      if (leave_[at] - enter_[at] > kRoomsPerVote * static_cast<std::size_t>(votes)) continue;
      const std::size_t room = order_[at];
      const Point shift{static_cast<int>((key >> 8) & 0xFF) - kShiftBias,
                        static_cast<int>(key & 0xFF) - kShiftBias};
      if (Worse(room, shift)) Shift(shift);
    }
  }

  void VoteUp(std::size_t room, std::size_t other, Point shift, int weight) {
    if (std::abs(shift.x) >= kShiftBias || std::abs(shift.y) >= kShiftBias) return;
    const std::uint64_t code =
        (std::uint64_t{static_cast<std::uint32_t>(shift.x + kShiftBias)} << 8) |
        static_cast<std::uint32_t>(shift.y + kShiftBias);
    std::size_t at = position_[room];
    const std::size_t target = position_[other];
    for (int step = 0; step < kClimb; ++step) {
      // The branch at holds other too: shifting it moves both rooms.
      if (enter_[at] <= enter_[target] && enter_[target] < leave_[at]) return;
      votes_.emplace_back((std::uint64_t{at} << 16) | code, weight);
      at = position_[parent_[order_[at]]];
    }
  }

  // Each branch's rooms are those whose enter_ lies in [enter_, leave_) of
  // its top, by position in order_.
  void NumberBranches() {
    enter_.assign(order_.size(), 0);
    leave_.assign(order_.size(), 0);
    std::size_t clock = 0;
    walk_.clear();
    walk_.emplace_back(0, 0);
    enter_[0] = clock++;
    while (!walk_.empty()) {
      auto& [at, next] = walk_.back();
      if (next < children_[at].size()) {
        const std::size_t child = position_[children_[at][next++]];
        enter_[child] = clock++;
        walk_.emplace_back(child, 0);
        continue;
      }
      leave_[at] = clock;
      walk_.pop_back();
    }
  }

  // Exits that a loop of three or four links agrees with: one of them
  // bent would make the loop fail to close. Only in the panels given (all
  // when none are).
  void FindLoops(const std::vector<bool>& panels) {
    for (std::size_t i = 0; i < exits_.size(); ++i) {
      const LayoutExit& e = exits_[i];
      if (!e.to || !IsCompass(e.direction) || *e.to == e.from) continue;
      if (e.from >= plan_.panelOf.size() || *e.to >= plan_.panelOf.size()) continue;
      const std::size_t panel = plan_.panelOf[e.from];
      if (!panels.empty() && (panel == kNoPanel || !panels[panel])) continue;
      inLoop_[i] = Closes(e.from, *e.to, Step(e.direction));
    }
  }

  Settled Take() { return {std::move(outvoted_), std::move(cell_)}; }

 private:
  static bool Compass(const Link& l) { return l.compass; }
  std::size_t LinkCost(std::size_t exit) const {
    if (tree_ == TreeOf::kConfirmedLinks) return links_.Confirmed(exit) ? 0U : 1U;
    return (links_.Confirmed(exit) ? 0U : 2U) + (inLoop_[exit] ? 0U : 1U);
  }

  // Whether a path of two or three other compass links leads from u to v
  // by the same step as the link itself. Looks at the first few
  // neighbours only, so a hub costs no more than a room.
  bool Closes(std::size_t u, std::size_t v, Point step) {
    ++stamp_;
    std::size_t seen = 0;
    for (const Link& l : links_.Of(v)) {
      if (!Compass(l) || l.room == u) continue;
      if (seen++ == kNear) break;
      mark_[l.room] = stamp_;
      // Where l's room stands from u, were the link right.
      near_[l.room] = Plus(step, Implied(exits_, v, l));
    }
    seen = 0;
    for (const Link& a : links_.Of(u)) {
      if (!Compass(a) || a.room == v) continue;
      if (seen++ == kNear) break;
      const Point toA = Implied(exits_, u, a);
      if (mark_[a.room] == stamp_ && near_[a.room] == toA) return true;
      std::size_t seen2 = 0;
      for (const Link& b : links_.Of(a.room)) {
        if (!Compass(b) || b.room == u || b.room == v) continue;
        if (seen2++ == kNear) break;
        if (mark_[b.room] == stamp_ && near_[b.room] == Plus(toA, Implied(exits_, a.room, b))) {
          return true;
        }
      }
    }
    return false;
  }
  // Whether link l, an exit of room, agrees with the cells.
  bool Agrees(std::size_t room, const Link& l) const {
    return parent_[l.room] != kNone && Plus(cell_[room], Implied(exits_, room, l)) == cell_[l.room];
  }

  // Whether an exit between rooms a and b agrees with the cells.
  bool PairAgrees(std::size_t a, std::size_t b) const {
    if (links_.Of(b).size() < links_.Of(a).size()) std::swap(a, b);
    for (const Link& l : links_.Of(a)) {
      if (l.room == b && Compass(l) && Agrees(a, l)) return true;
    }
    return false;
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

  TreeOf tree_;
  std::span<const LayoutExit> exits_;
  const RoomLinks& links_;
  const LevelPlan& plan_;
  std::vector<std::size_t> position_;  // by room: its place in order_
  std::vector<std::size_t> parent_;    // kNone outside the panel being settled
  std::vector<std::size_t> lone_;      // the cost of the tree's way to each room
  std::vector<bool> done_;
  std::vector<Point> cell_;
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  std::vector<bool> outvoted_;
  std::vector<bool> inLoop_;                         // by exit: FindLoops'
  std::vector<Point> near_;                          // by room: Closes' marks
  std::array<std::vector<std::size_t>, 4> buckets_;  // the tree's rooms by cost, round
  static constexpr std::size_t kNear = 8;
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
  std::vector<std::size_t> enter_;  // by position in order_: NumberBranches'
  std::vector<std::size_t> leave_;
  std::vector<std::pair<std::size_t, std::size_t>> walk_;  // position, next child
  std::vector<std::pair<std::uint64_t, int>>
      votes_;  // branch and shift: ShiftBranchesOffTheirLinks'
  std::vector<std::pair<int, std::uint64_t>> candidates_;
};

}  // namespace

Settled SettleDisputes(std::span<const LayoutExit> exits, const RoomLinks& links,
                       const LevelPlan& plan, TreeOf tree, const std::vector<bool>& panels) {
  Settler settler(exits, links, plan, tree);
  if (tree == TreeOf::kLikeliestLinks) settler.FindLoops(panels);
  for (std::size_t p = 0; p < plan.panels.size(); ++p) {
    if (panels.empty() || panels[p]) settler.SettlePanel(p);
  }
  return settler.Take();
}

}  // namespace zelvor::drawing
