#include "drawing/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "drawing/layout_cells.h"
#include "drawing/layout_disputes.h"
#include "drawing/layout_levels.h"
#include "drawing/layout_links.h"

namespace zelvor::drawing {
namespace {

constexpr int kMargin = 16;      // round the whole drawing, for routes along its edge
constexpr int kStubLength = 22;  // less than the gap between boxes
constexpr int kLaneStep = 6;     // between routes sharing a gap
constexpr int kLanes = 5;        // lanes of a gap: offsets -12 .. 12, clear of the boxes
// A compass exit to a room at most this many cells off (either way) on its
// own panel is routed along the gaps; one farther off gets stubs: a long
// route would cross many other lines.
constexpr int kRouteReach = 2;
// Stubs into one side of a room beyond the first stand this far apart.
constexpr int kStubSpacing = 7;
constexpr std::size_t kStubSlots = 5;
constexpr int kLoopSize = 12;

// A panel of rooms before it is put in the drawing: cells relative to it.
struct PanelPlan {
  const std::vector<std::size_t>* rooms = nullptr;
  std::vector<Point> cells;  // by position in rooms; the label row is row 0
  int columns = 0;
  int rows = 0;
  std::string label;
};

PanelPlan LevelPanel(const std::vector<Point>& cells, const std::vector<std::size_t>& rooms,
                     std::string label) {
  PanelPlan plan{&rooms, {}, 0, 0, std::move(label)};
  Point low = cells[rooms.front()];
  Point high = low;
  for (const std::size_t room : rooms) {
    const Point c = cells[room];
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  plan.cells.reserve(rooms.size());
  for (const std::size_t room : rooms) {
    const Point c = cells[room];
    plan.cells.push_back({c.x - low.x, c.y - low.y + 1});
  }
  plan.columns = high.x - low.x + 1;
  plan.rows = high.y - low.y + 2;
  return plan;
}

PanelPlan UnlinkedPanel(const std::vector<std::size_t>& rooms) {
  PanelPlan plan{&rooms, {}, 0, 0, "Not linked"};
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
// target's box that faces the from room, and into the target's box from it,
// off its middle, where its own stubs are.
std::vector<Point> RoutedLine(Point from, Point to, Direction d, int lane) {
  const Point s = Step(d);
  // The target is entered from below when it stands higher, else from above.
  const int entrySide = to.y < from.y ? 1 : -1;
  const int entryGap = to.y + entrySide * kCellHeight / 2 + lane;
  const int towardsFrom = from.x < to.x ? -1 : 1;
  const int entryX = to.x + towardsFrom * (kBoxWidth * 3 / 8) + lane / 2;
  // The column gap beside the target on the from room's side.
  const int besideTarget = to.x + towardsFrom * kCellWidth / 2 + lane;
  std::vector<Point> route;
  if (s.y == 0 && s.x != 0) {
    const int gap = from.x + s.x * kCellWidth / 2 + lane;
    route = {{from.x + s.x * kBoxWidth / 2, from.y + lane}, {gap, from.y + lane}, {gap, entryGap}};
  } else {
    const int side = s.y < 0 ? -1 : 1;
    const int gap = from.y + side * kCellHeight / 2 + lane;
    route = {{from.x + s.x * kBoxWidth / 2 + lane, from.y + side * kBoxHeight / 2},
             {from.x + s.x * kBoxWidth / 2 + lane, gap}};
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

// Where on a room's box an exit of direction d starts, and which way it
// leaves: compass exits from the side or corner they face, up and down from
// the top and bottom off the middle, in and out from the right and left.
struct Anchor {
  Point start;
  Point out;  // unit step away from the box
};

Anchor AnchorOf(Point centre, Direction d) {
  switch (d) {
    case kUp:
      return {{centre.x + kBoxWidth / 4, centre.y - kBoxHeight / 2}, {0, -1}};
    case kDown:
      return {{centre.x - kBoxWidth / 4, centre.y + kBoxHeight / 2}, {0, 1}};
    case kIn:
      return {{centre.x + kBoxWidth / 2, centre.y - kBoxHeight / 4}, {1, 0}};
    case kOut:
      return {{centre.x - kBoxWidth / 2, centre.y + kBoxHeight / 4}, {-1, 0}};
    default: {
      const Point s = Step(d);
      return {{centre.x + s.x * kBoxWidth / 2, centre.y + s.y * kBoxHeight / 2}, s};
    }
  }
}

// Slot k of a side: 0 the anchor, then alternately either side of it.
std::vector<Point> Stub(Anchor a, std::size_t slot) {
  const auto k = static_cast<int>(slot);
  const int shift = (k + 1) / 2 * kStubSpacing * (k % 2 == 1 ? 1 : -1);
  // Along the side: across the step, or along the top or bottom at a corner.
  const Point along = a.out.x != 0 && a.out.y != 0 ? Point{-a.out.x, 0} : Point{-a.out.y, a.out.x};
  const Point start{a.start.x + along.x * shift, a.start.y + along.y * shift};
  const int length = a.out.x != 0 && a.out.y != 0 ? kStubLength * 3 / 4 : kStubLength;
  return {start, {start.x + a.out.x * length, start.y + a.out.y * length}};
}

// A loop out of the box at the exit's place and back into it.
std::vector<Point> Loop(Anchor a) {
  const Point p = a.start;
  const Point s = a.out;
  if (s.x != 0 && s.y != 0) {  // round the corner
    return {{p.x - s.x * 10, p.y},
            {p.x - s.x * 10, p.y + s.y * kLoopSize},
            {p.x + s.x * kLoopSize, p.y + s.y * kLoopSize},
            {p.x + s.x * kLoopSize, p.y - s.y * 10},
            {p.x, p.y - s.y * 10}};
  }
  const Point q{-s.y, s.x};
  return {{p.x - q.x * 8, p.y - q.y * 8},
          {p.x - q.x * 8 + s.x * kLoopSize, p.y - q.y * 8 + s.y * kLoopSize},
          {p.x + q.x * 8 + s.x * kLoopSize, p.y + q.y * 8 + s.y * kLoopSize},
          {p.x + q.x * 8, p.y + q.y * 8}};
}

std::uint64_t CentreKey(Point centre) {
  return (std::uint64_t{static_cast<std::uint32_t>(centre.x)} << 32) |
         static_cast<std::uint32_t>(centre.y);
}

bool Valid(const LayoutExit& e, std::size_t roomCount) {
  return e.from < roomCount && e.direction < kDirectionCount && (!e.to || *e.to < roomCount);
}

long long Turn(Point o, Point a, Point b) {
  return static_cast<long long>(a.x - o.x) * (b.y - o.y) -
         static_cast<long long>(a.y - o.y) * (b.x - o.x);
}

// Whether the insides of segments ab and cd cross; touching is no crossing.
bool SegmentsCross(Point a, Point b, Point c, Point d) {
  const long long d1 = Turn(c, d, a);
  const long long d2 = Turn(c, d, b);
  const long long d3 = Turn(a, b, c);
  const long long d4 = Turn(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Decides how each exit is drawn and draws it into layout's routes.
class ExitDrawer {
 public:
  ExitDrawer(std::span<const LayoutExit> exits, MapLayout& layout)
      : exits_(exits), layout_(layout), own_(layout.centres.size()), slots_(layout.centres.size()) {
    const std::size_t roomCount = layout.centres.size();
    for (auto& o : own_) o.fill(kNowhere);
    for (auto& s : slots_) s.fill(0);
    for (std::size_t i = 0; i < exits.size(); ++i) {
      const LayoutExit& e = exits[i];
      if (!Valid(e, roomCount)) continue;
      own_[e.from][e.direction] = i;
      slots_[e.from][e.direction] = 1;
    }
    roomAt_.reserve(roomCount);
    for (std::size_t k = 0; k < roomCount; ++k) roomAt_.emplace(CentreKey(layout.centres[k]), k);
  }

  void Draw() {
    const std::size_t n = exits_.size();
    straight_.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) straight_[i] = Straight(i);
    layout_.routes.reserve(n);
    layout_.straight = straight_;
    layout_.drawing.reserve(n);
    layout_.targetStubs.resize(n);
    for (std::size_t i = 0; i < n; ++i) DrawOne(i);
  }

 private:
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  std::size_t RoomAt(Point centre) const {
    const auto found = roomAt_.find(CentreKey(centre));
    return found == roomAt_.end() ? kNowhere : found->second;
  }
  // The target of room's own exit d, kNowhere when it has none.
  std::size_t Target(std::size_t room, Direction d) const {
    const std::size_t i = own_[room][d];
    return i == kNowhere ? kNowhere : exits_[i].to.value_or(room);
  }

  bool Straight(std::size_t i) const {
    const LayoutExit& e = exits_[i];
    if (!Valid(e, layout_.centres.size()) || !e.to || *e.to == e.from || !IsCompass(e.direction)) {
      return false;
    }
    const Point from = layout_.centres[e.from];
    const Point to = layout_.centres[*e.to];
    const Point s = Step(e.direction);
    return to.x - from.x == s.x * kCellWidth && to.y - from.y == s.y * kCellHeight &&
           !CrossesFallingDiagonal(from, e.direction);
  }

  // Two diagonals across one square of cells would cross in its middle: the
  // rising one (northeast, southwest) gets stubs instead, which cross nothing.
  bool CrossesFallingDiagonal(Point from, Direction d) const {
    if (d != kNortheast && d != kSouthwest) return false;
    const Point s = Step(d);
    const std::size_t b = RoomAt({from.x + s.x * kCellWidth, from.y});
    const std::size_t c = RoomAt({from.x, from.y + s.y * kCellHeight});
    if (b == kNowhere || c == kNowhere) return false;
    // b and c stand on the falling diagonal; which is north-west depends on
    // the way d rises.
    const std::size_t northWest = d == kNortheast ? c : b;
    const std::size_t southEast = d == kNortheast ? b : c;
    return Target(northWest, kSoutheast) == southEast || Target(southEast, kNorthwest) == northWest;
  }

  // Whether route crosses a straight line of a room near it.
  bool CrossesStraightLines(const std::vector<Point>& route) const {
    Point low = route.front();
    Point high = low;
    for (const Point& p : route) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const int firstColumn = (low.x - kMargin) / kCellWidth - 1;
    const int lastColumn = (high.x - kMargin) / kCellWidth + 1;
    const int firstRow = (low.y - kMargin) / kCellHeight - 1;
    const int lastRow = (high.y - kMargin) / kCellHeight + 1;
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        const std::size_t room = RoomAt(CellCentre({column, row}));
        if (room == kNowhere) continue;
        for (const std::size_t i : own_[room]) {
          if (i == kNowhere || !straight_[i]) continue;
          const auto [a, b] = StraightEnds(i);
          for (std::size_t p = 0; p + 1 < route.size(); ++p) {
            if (SegmentsCross(route[p], route[p + 1], a, b)) return true;
          }
        }
      }
    }
    return false;
  }

  std::pair<Point, Point> StraightEnds(std::size_t i) const {
    const LayoutExit& e = exits_[i];
    const Point from = layout_.centres[e.from];
    const Point to = layout_.centres[*e.to];
    const Point s = Step(e.direction);
    return {{from.x + s.x * kBoxWidth / 2, from.y + s.y * kBoxHeight / 2},
            {to.x - s.x * kBoxWidth / 2, to.y - s.y * kBoxHeight / 2}};
  }

  void Add(ExitDrawing how, std::vector<Point> route) {
    layout_.drawing.push_back(how);
    layout_.routes.push_back(std::move(route));
  }

  void DrawOne(std::size_t i) {
    const LayoutExit& e = exits_[i];
    if (!Valid(e, layout_.centres.size())) {
      Add(ExitDrawing::kDangling, {});
      return;
    }
    const Point from = layout_.centres[e.from];
    if (!e.to) {
      Add(ExitDrawing::kDangling, Stub(AnchorOf(from, e.direction), 0));
      return;
    }
    if (*e.to == e.from) {
      Add(ExitDrawing::kLoop, Loop(AnchorOf(from, e.direction)));
      return;
    }
    if (straight_[i]) {
      const auto [a, b] = StraightEnds(i);
      Add(ExitDrawing::kStraight, {a, b});
      return;
    }
    const Point to = layout_.centres[*e.to];
    if (IsCompass(e.direction) && layout_.roomPanel[e.from] == layout_.roomPanel[*e.to] &&
        std::abs(to.x - from.x) <= kRouteReach * kCellWidth &&
        std::abs(to.y - from.y) <= kRouteReach * kCellHeight) {
      const int lane = (routed_ % kLanes - kLanes / 2) * kLaneStep;
      std::vector<Point> route = RoutedLine(from, to, e.direction, lane);
      if (!CrossesStraightLines(route)) {
        ++routed_;
        Add(ExitDrawing::kRouted, std::move(route));
        return;
      }
    }
    Add(ExitDrawing::kStubs, Stub(AnchorOf(from, e.direction), 0));
    const Direction back = OppositeDirection(e.direction);
    std::uint8_t& used = slots_[*e.to][back];
    std::size_t slot = 0;
    if (Target(*e.to, back) != e.from) {
      slot = used;
      used = static_cast<std::uint8_t>((used + 1) % kStubSlots);
    }
    layout_.targetStubs[i] = Stub(AnchorOf(to, back), slot);
  }

  std::span<const LayoutExit> exits_;
  MapLayout& layout_;
  // Each room's own exit by direction, and the stubs already on each of its
  // sides, for placing the stubs that come in.
  std::vector<std::array<std::size_t, kDirectionCount>> own_;
  std::vector<std::array<std::uint8_t, kDirectionCount>> slots_;
  std::unordered_map<std::uint64_t, std::size_t> roomAt_;  // by centre
  std::vector<bool> straight_;
  int routed_ = 0;
};

void DrawExits(std::span<const LayoutExit> exits, MapLayout& layout) {
  ExitDrawer(exits, layout).Draw();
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
  const RoomLinks links(roomCount, exits);
  const LevelPlan levels = PlanLevels(roomCount, exits, links, first);
  // Two placings, each panel kept where more of its exits point their way
  // (layout_disputes.h); the second only of panels where some exit does not.
  std::vector<Point> cells =
      PlaceCells(roomCount, exits, links,
                 SettleDisputes(exits, links, levels, TreeOf::kConfirmedLinks), levels);
  const std::vector<bool> astray = PanelsAstray(cells, exits, levels);
  if (std::find(astray.begin(), astray.end(), true) != astray.end()) {
    KeepBetterPanels(
        cells,
        PlaceCells(roomCount, exits, links,
                   SettleDisputes(exits, links, levels, TreeOf::kLikeliestLinks, astray), levels,
                   astray),
        exits, levels);
  }

  std::vector<PanelPlan> plans;
  plans.reserve(levels.panels.size() + 1);
  for (std::size_t i = 0; i < levels.panels.size(); ++i) {
    plans.push_back(LevelPanel(cells, levels.panels[i], "Level " + std::to_string(i + 1)));
  }
  if (!levels.unlinked.empty()) plans.push_back(UnlinkedPanel(levels.unlinked));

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
  layout.roomPanel.assign(roomCount, 0);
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
    for (std::size_t i = 0; i < p.rooms->size(); ++i) {
      const std::size_t room = (*p.rooms)[i];
      layout.centres[room] = CellCentre({x + p.cells[i].x, y + p.cells[i].y});
      layout.roomPanel[room] = layout.panels.size();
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

  DrawExits(exits, layout);
  return layout;
}

}  // namespace zelvor::drawing
