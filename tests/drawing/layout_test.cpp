// The layout: compass exits point their way, rooms never overlap, and exits
// that cannot be straight cross no room box.
#include "drawing/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "drawing/cave_maps.h"
#include "drawing/layout_cells.h"
#include "drawing/layout_disputes.h"
#include "drawing/layout_levels.h"
#include "drawing/layout_links.h"
#include "drawing/stub_labels.h"

namespace zelvor::drawing {
namespace {

double AngleBetween(double ax, double ay, double bx, double by) {
  const double cosine = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

// Whether the drawn exit from -> to points within maxDegrees of d.
bool PointsItsWay(const MapLayout& layout, const LayoutExit& e, double maxDegrees) {
  const Point a = layout.centres[e.from];
  const Point b = layout.centres[*e.to];
  const Point s = Step(e.direction);
  return AngleBetween(b.x - a.x, b.y - a.y, s.x, s.y) <= maxDegrees;
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the axis-parallel or diagonal segment p-q passes through the
// inside of box (touching its edge is not crossing).
bool Crosses(Point p, Point q, const Box& box) {
  constexpr int kSamples = 64;
  for (int i = 0; i <= kSamples; ++i) {
    const double x = p.x + (q.x - p.x) * i / double{kSamples};
    const double y = p.y + (q.y - p.y) * i / double{kSamples};
    if (x > box.left && x < box.right && y > box.top && y < box.bottom) return true;
  }
  return false;
}

// Rooms whose boxes overlap, and lines (routes, stubs, loops) that cross a
// box other than their own rooms' (whose boxes they start and end on).
struct Faults {
  std::size_t overlaps = 0;
  std::size_t crossings = 0;
};

Faults FindFaults(const MapLayout& layout, std::span<const LayoutExit> exits) {
  // Rooms by a coarse grid of buckets, so a big map is checked in time.
  constexpr int kBucket = 256;
  std::map<std::pair<int, int>, std::vector<std::size_t>> buckets;
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    buckets[{layout.centres[k].x / kBucket, layout.centres[k].y / kBucket}].push_back(k);
  }
  const auto near = [&](int x, int y, const auto& visit) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const auto found = buckets.find({x / kBucket + dx, y / kBucket + dy});
        if (found == buckets.end()) continue;
        for (const std::size_t k : found->second) visit(k);
      }
    }
  };
  Faults faults;
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    const Box a = RoomBox(layout.centres[k]);
    near(layout.centres[k].x, layout.centres[k].y, [&](std::size_t j) {
      if (j > k && Overlap(a, RoomBox(layout.centres[j]))) ++faults.overlaps;
    });
  }
  const auto check = [&](const std::vector<Point>& route) {
    std::set<std::size_t> crossed;
    for (std::size_t p = 0; p + 1 < route.size(); ++p) {
      for (int i = 0; i <= 16; ++i) {
        const int x = route[p].x + (route[p + 1].x - route[p].x) * i / 16;
        const int y = route[p].y + (route[p + 1].y - route[p].y) * i / 16;
        near(x, y, [&](std::size_t k) {
          if (Crosses(route[p], route[p + 1], RoomBox(layout.centres[k]))) crossed.insert(k);
        });
      }
    }
    faults.crossings += crossed.size();
  };
  for (std::size_t i = 0; i < exits.size(); ++i) {
    check(layout.routes[i]);
    check(layout.targetStubs[i]);
  }
  return faults;
}

double Length(const std::vector<Point>& line) {
  double length = 0;
  for (std::size_t p = 0; p + 1 < line.size(); ++p) {
    length += std::hypot(line[p + 1].x - line[p].x, line[p + 1].y - line[p].y);
  }
  return length;
}

// Whether p lies on the edge of box.
bool OnEdge(Point p, const Box& box) {
  const bool withinX = p.x >= box.left && p.x <= box.right;
  const bool withinY = p.y >= box.top && p.y <= box.bottom;
  return (withinX && (p.y == box.top || p.y == box.bottom)) ||
         (withinY && (p.x == box.left || p.x == box.right));
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

TEST(LayoutTest, EachCompassDirectionPutsTheNeighbourThatWay) {
  // Room 0 in the middle, one neighbour each way, linked both ways.
  std::vector<LayoutExit> exits;
  for (std::size_t d = 0; d < 8; ++d) {
    const auto way = static_cast<Direction>(d);
    exits.push_back({0, way, d + 1});
    exits.push_back({d + 1, static_cast<Direction>((d + 4) % 8), 0});
  }
  const MapLayout layout = LayOutMap(9, exits, 0);
  for (std::size_t d = 0; d < 8; ++d) {
    const Point s = Step(static_cast<Direction>(d));
    const Point a = layout.centres[0];
    const Point b = layout.centres[d + 1];
    EXPECT_EQ(b.x - a.x, s.x * kCellWidth) << "direction " << d;
    EXPECT_EQ(b.y - a.y, s.y * kCellHeight) << "direction " << d;
    EXPECT_TRUE(layout.straight[2 * d]);
  }
}

TEST(LayoutTest, RoomsReachedOnlyByUpOrInGoOnTheirOwnLevelBesideTheFirst) {
  // 0 -e- 1 on the first level; 1 up to 2; 2 -n- 3; 0 in to 4 (no compass exit).
  const std::vector<LayoutExit> exits = {{0, kEast, 1},  {1, kWest, 0},  {1, kUp, 2}, {2, kDown, 1},
                                         {2, kNorth, 3}, {3, kSouth, 2}, {0, kIn, 4}};
  const MapLayout layout = LayOutMap(5, exits, 0);
  ASSERT_EQ(layout.panels.size(), 3u);
  EXPECT_EQ(layout.panels[0].label, "Level 1");
  EXPECT_EQ(layout.centres[1].y, layout.centres[0].y);
  EXPECT_EQ(layout.centres[3].x, layout.centres[2].x);
  EXPECT_LT(layout.centres[3].y, layout.centres[2].y);
  // The other levels stand in a row to the right of the first.
  for (const std::size_t room : {2u, 4u}) {
    EXPECT_GT(RoomBox(layout.centres[room]).left, layout.panels[0].box.right) << room;
  }
  for (const Panel& panel : layout.panels) EXPECT_EQ(panel.box.top, layout.panels[0].box.top);
  // Up, down and in are stubs at both ends, never lines across the page.
  for (const std::size_t i : {2u, 3u, 6u}) {
    EXPECT_EQ(layout.drawing[i], ExitDrawing::kStubs) << i;
    EXPECT_FALSE(layout.straight[i]) << i;
  }
  EXPECT_EQ(FindFaults(layout, exits).crossings, 0u);
}

TEST(LayoutTest, ContradictionKeepsTheMajorityStraightAndRoutesTheBentExit) {
  // A square 0 1 / 2 3 linked both ways, and a bent exit: 3's north leads
  // to 0, which stands north-west of it.
  const std::vector<LayoutExit> exits = {{0, kEast, 1},  {1, kWest, 0},  {0, kSouth, 2},
                                         {2, kNorth, 0}, {1, kSouth, 3}, {3, kNorth, 1},
                                         {2, kEast, 3},  {3, kWest, 2},  {3, kNorth, 0}};
  const MapLayout layout = LayOutMap(4, exits, 0);
  for (std::size_t i = 0; i + 1 < exits.size(); ++i) {
    EXPECT_TRUE(layout.straight[i]) << "exit " << i;
  }
  EXPECT_FALSE(layout.straight.back());
  EXPECT_GT(layout.routes.back().size(), 2u);
  EXPECT_EQ(FindFaults(layout, exits).crossings, 0u);
}

TEST(LayoutTest, DanglingExitsAreShortStubsOutOfTheirBox) {
  const std::vector<LayoutExit> exits = {{0, kNorth, std::nullopt}, {0, kUp, std::nullopt}};
  const MapLayout layout = LayOutMap(1, exits, 0);
  for (const auto& route : layout.routes) {
    ASSERT_EQ(route.size(), 2u);
    const double length = std::hypot(route[1].x - route[0].x, route[1].y - route[0].y);
    EXPECT_GT(length, 10);
    EXPECT_LT(length, kCellHeight - kBoxHeight);
  }
  EXPECT_LT(layout.routes[0][1].y, RoomBox(layout.centres[0]).top);
}

TEST(LayoutTest, RoomsWithoutExitsAndEmptyMapsStillLayOut) {
  EXPECT_TRUE(LayOutMap(0, {}, std::nullopt).centres.empty());
  const MapLayout layout = LayOutMap(50, {}, std::nullopt);
  ASSERT_EQ(layout.panels.size(), 1u);
  EXPECT_EQ(FindFaults(layout, {}).overlaps, 0u);
}

TEST(LayoutTest, ThousandsOfRoomsWantingOneCellAllGetTheirOwn) {
  // Every room's south leads to the hub: all of them want the cell above it.
  constexpr std::size_t kRooms = 5000;
  std::vector<LayoutExit> exits;
  for (std::size_t k = 1; k < kRooms; ++k) exits.push_back({k, kSouth, 0});
  const MapLayout layout = LayOutMap(kRooms, exits, 0);
  const Faults faults = FindFaults(layout, {});
  EXPECT_EQ(faults.overlaps, 0u);
  EXPECT_EQ(layout.centres[1].y + kCellHeight, layout.centres[0].y);
}

// Two floors of four rooms in a square, joined by stairs and by a slope
// written as compass exits (east from one floor, west back from the other).
std::vector<LayoutExit> TwoFloorsWithASlope() {
  std::vector<LayoutExit> exits;
  for (const std::size_t base : {0u, 4u}) {
    // base: NW, +1 NE, +2 SW, +3 SE
    exits.push_back({base, kEast, base + 1});
    exits.push_back({base + 1, kWest, base});
    exits.push_back({base + 2, kEast, base + 3});
    exits.push_back({base + 3, kWest, base + 2});
    exits.push_back({base, kSouth, base + 2});
    exits.push_back({base + 2, kNorth, base});
    exits.push_back({base + 1, kSouth, base + 3});
    exits.push_back({base + 3, kNorth, base + 1});
  }
  exits.push_back({0, kUp, 4});
  exits.push_back({4, kDown, 0});
  exits.push_back({3, kEast, 6});  // the slope: one floor's SE to the other's SW
  exits.push_back({6, kWest, 3});
  return exits;
}

TEST(LayoutTest, EachFloorHasItsOwnPanelWhateverJoinsThem) {
  const std::vector<LayoutExit> exits = TwoFloorsWithASlope();
  const MapLayout layout = LayOutMap(8, exits, 0);
  ASSERT_EQ(layout.panels.size(), 2u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(layout.roomPanel[k], k < 4 ? 0u : 1u) << k;
    EXPECT_TRUE(Inside(RoomBox(layout.centres[k]), layout.panels[layout.roomPanel[k]].box)) << k;
  }
  EXPECT_FALSE(Overlap(layout.panels[0].box, layout.panels[1].box));
  // Within a floor every exit is straight; the stairs and the slope are
  // stubs at both ends.
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(layout.drawing[i], ExitDrawing::kStraight) << i;
  for (std::size_t i = 16; i < exits.size(); ++i) {
    EXPECT_EQ(layout.drawing[i], ExitDrawing::kStubs) << i;
  }
  EXPECT_EQ(FindFaults(layout, exits).crossings, 0u);
}

TEST(LayoutTest, StubsStartOnTheirRoomsAndStayShort) {
  // 0 up to 1 and down back (a stair both ways); 0 in to 2 with no way
  // back; 3 out to 0 with no way back.
  const std::vector<LayoutExit> exits = {{0, kUp, 1},  {1, kDown, 0}, {0, kIn, 2},
                                         {3, kOut, 0}, {3, kEast, 4}, {4, kWest, 3}};
  const MapLayout layout = LayOutMap(5, exits, 0);
  for (const std::size_t i : {0u, 1u, 2u, 3u}) {
    const LayoutExit& e = exits[i];
    ASSERT_EQ(layout.drawing[i], ExitDrawing::kStubs) << i;
    const std::vector<Point>& here = layout.routes[i];
    const std::vector<Point>& there = layout.targetStubs[i];
    ASSERT_EQ(here.size(), 2u);
    ASSERT_EQ(there.size(), 2u);
    EXPECT_TRUE(OnEdge(here.front(), RoomBox(layout.centres[e.from]))) << i;
    EXPECT_TRUE(OnEdge(there.front(), RoomBox(layout.centres[*e.to]))) << i;
    for (const auto* stub : {&here, &there}) {
      EXPECT_GT(Length(*stub), 10) << i;
      EXPECT_LT(Length(*stub), kCellHeight - kBoxHeight) << i;
    }
  }
  // Up leaves upwards, and its far end stands where down leaves the target:
  // a stair both ways is one line at each end.
  EXPECT_LT(layout.routes[0][1].y, layout.routes[0][0].y);
  EXPECT_EQ(layout.targetStubs[0], layout.routes[1]);
  EXPECT_EQ(layout.targetStubs[1], layout.routes[0]);
  // In with no way back: its far end is on the target's out side.
  EXPECT_EQ(layout.targetStubs[2].front().x, RoomBox(layout.centres[2]).left);
  EXPECT_EQ(FindFaults(layout, exits).crossings, 0u);
}

TEST(LayoutTest, StubsComingIntoOneSideStandApart) {
  // Rooms 1..4 all say up to 0; none of those is 0's own way down.
  std::vector<LayoutExit> exits = {{0, kDown, 5}};
  for (std::size_t k = 1; k <= 4; ++k) exits.push_back({k, kUp, 0});
  const MapLayout layout = LayOutMap(6, exits, 0);
  std::set<std::pair<int, int>> starts = {{layout.routes[0][0].x, layout.routes[0][0].y}};
  for (std::size_t i = 1; i <= 4; ++i) {
    EXPECT_TRUE(starts.insert({layout.targetStubs[i][0].x, layout.targetStubs[i][0].y}).second)
        << i;
    EXPECT_TRUE(OnEdge(layout.targetStubs[i][0], RoomBox(layout.centres[0]))) << i;
  }
}

TEST(LayoutTest, ExitsToTheirOwnRoomAreLoopsOnIt) {
  // A room whose north, northeast, up and in lead back to itself, beside
  // a neighbour to the east.
  const std::vector<LayoutExit> exits = {{0, kNorth, 0}, {0, kNortheast, 0}, {0, kUp, 0},
                                         {0, kIn, 0},    {0, kEast, 1},      {1, kWest, 0}};
  const MapLayout layout = LayOutMap(2, exits, 0);
  const Box box = RoomBox(layout.centres[0]);
  const Box gap{box.left - 20, box.top - 20, box.right + 20, box.bottom + 20};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(layout.drawing[i], ExitDrawing::kLoop) << i;
    const std::vector<Point>& loop = layout.routes[i];
    ASSERT_GE(loop.size(), 4u) << i;
    EXPECT_TRUE(OnEdge(loop.front(), box)) << i;
    EXPECT_TRUE(OnEdge(loop.back(), box)) << i;
    EXPECT_NE(loop.front(), loop.back()) << i;
    for (const Point& p : loop) {
      EXPECT_TRUE(p.x >= gap.left && p.x <= gap.right && p.y >= gap.top && p.y <= gap.bottom) << i;
      EXPECT_TRUE(p.x >= layout.panels[0].box.left && p.y >= layout.panels[0].box.top) << i;
    }
    // Out of the box: its middle points are not inside it.
    for (std::size_t p = 1; p + 1 < loop.size(); ++p) {
      EXPECT_FALSE(loop[p].x > box.left && loop[p].x < box.right && loop[p].y > box.top &&
                   loop[p].y < box.bottom)
          << i;
    }
  }
  EXPECT_EQ(FindFaults(layout, exits).crossings, 0u);
}

TEST(LayoutTest, CrossingDiagonalsOfASquareLeaveOneStraight) {
  // A square 0 1 / 2 3 with both diagonals, each both ways.
  const std::vector<LayoutExit> exits = {
      {0, kEast, 1},      {1, kWest, 0},      {2, kEast, 3},      {3, kWest, 2},
      {0, kSouth, 2},     {2, kNorth, 0},     {1, kSouth, 3},     {3, kNorth, 1},
      {0, kSoutheast, 3}, {3, kNorthwest, 0}, {2, kNortheast, 1}, {1, kSouthwest, 2}};
  const MapLayout layout = LayOutMap(4, exits, 0);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(layout.drawing[i], ExitDrawing::kStraight) << i;
  EXPECT_EQ(layout.drawing[10], ExitDrawing::kStubs);
  EXPECT_EQ(layout.drawing[11], ExitDrawing::kStubs);
}

TEST(LayoutTest, AFilledGridWithARoomWantingEachCellStillGivesEachItsOwn) {
  const testing::CaveMap map = testing::BuildCostShape("pushed-grid", 1, 3000);
  const std::vector<LayoutExit> exits = map.LayoutExits();
  const MapLayout layout = LayOutMap(map.cells.size(), exits, 0);
  const Faults faults = FindFaults(layout, exits);
  EXPECT_EQ(faults.overlaps, 0u);
  EXPECT_EQ(faults.crossings, 0u);
  for (std::size_t k = 0; k < map.cells.size(); ++k) {
    ASSERT_TRUE(Inside(RoomBox(layout.centres[k]), layout.panels[layout.roomPanel[k]].box)) << k;
  }
}

// The measure of the layout on generated caves of several shapes: of the
// compass exits between rooms of one floor that are not bent, at least
// 99.5% point their way within 30 degrees, and 98% on every map; no rooms
// overlap; no line crosses a room box. Seeds 11 and 12 of every shape, and
// maps that once fell short: on "ruin" 14 a passage bent both ways (so its
// rooms confirm each other) shifted a block of rooms two rows off.
TEST(LayoutTest, GeneratedCavesKeepTheirShape) {
  std::vector<std::pair<std::string, std::uint32_t>> maps;
  for (const std::string& shape : testing::CaveShapes()) {
    for (const std::uint32_t seed : {11u, 12u}) maps.emplace_back(shape, seed);
  }
  maps.emplace_back("ruin", 14u);
  std::size_t exitsMeasured = 0;
  std::size_t pointingTheirWay = 0;
  for (const auto& [shape, seed] : maps) {
    const testing::CaveMap cave = testing::GrowShape(shape, seed, 800, 3);
    const std::vector<LayoutExit> exits = cave.LayoutExits();
    const MapLayout layout = LayOutMap(cave.cells.size(), exits, 0);
    const Faults faults = FindFaults(layout, exits);
    EXPECT_EQ(faults.overlaps, 0u) << shape << " " << seed;
    EXPECT_EQ(faults.crossings, 0u) << shape << " " << seed;
    std::size_t here = 0;
    std::size_t good = 0;
    for (const testing::CaveExit& e : cave.exits) {
      if (!cave.Measured(e)) continue;
      ++here;
      if (PointsItsWay(layout, e.exit, 30.0)) ++good;
    }
    EXPECT_GE(good * 100, here * 98) << shape << " " << seed << ": " << good << " of " << here;
    exitsMeasured += here;
    pointingTheirWay += good;
  }
  const double fidelity =
      100.0 * static_cast<double>(pointingTheirWay) / static_cast<double>(exitsMeasured);
  RecordProperty("fidelity_percent", std::to_string(fidelity));
  std::printf("layout fidelity: %zu of %zu exits point their way (%.2f%%)\n", pointingTheirWay,
              exitsMeasured, fidelity);
  EXPECT_GE(fidelity, 99.5);
}

// Each tree's placing on its own (the layout keeps the better per panel)
// gives every room of a panel a cell of its own: the tree over the likeliest
// links outvotes every exit that disagrees with it, so a room can be left
// with no exit to be placed by ("ruin" 21 had one, left on the first room's
// cell).
TEST(LayoutTest, EitherTreesPlacingGivesEachRoomItsOwnCell) {
  std::vector<std::pair<std::string, std::uint32_t>> maps;
  for (const std::string& shape : testing::CaveShapes()) maps.emplace_back(shape, 11u);
  maps.emplace_back("ruin", 21u);
  for (const auto& [shape, seed] : maps) {
    const testing::CaveMap cave = testing::GrowShape(shape, seed, 800, 3);
    const std::vector<LayoutExit> exits = cave.LayoutExits();
    const RoomLinks links(cave.cells.size(), exits);
    const LevelPlan plan = PlanLevels(cave.cells.size(), exits, links, 0);
    for (const TreeOf tree : {TreeOf::kConfirmedLinks, TreeOf::kLikeliestLinks}) {
      const std::vector<Point> cells = PlaceCells(cave.cells.size(), exits, links,
                                                  SettleDisputes(exits, links, plan, tree), plan);
      for (std::size_t panel = 0; panel < plan.panels.size(); ++panel) {
        std::set<std::pair<int, int>> taken;
        for (const std::size_t room : plan.panels[panel]) {
          EXPECT_TRUE(taken.insert({cells[room].x, cells[room].y}).second)
              << shape << " " << seed << " tree " << static_cast<int>(tree) << " room " << room;
        }
      }
    }
  }
}

// Floors stay apart on generated caves: rooms of different true floors
// never share a panel.
TEST(LayoutTest, GeneratedFloorsGetPanelsOfTheirOwn) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    const testing::CaveMap cave = testing::GrowShape("floors", seed, 800, 3);
    const std::vector<LayoutExit> exits = cave.LayoutExits();
    const MapLayout layout = LayOutMap(cave.cells.size(), exits, 0);
    std::map<std::size_t, std::set<int>> floorsOf;
    for (std::size_t k = 0; k < cave.cells.size(); ++k) {
      floorsOf[layout.roomPanel[k]].insert(cave.levels[k]);
    }
    for (const auto& [panel, floors] : floorsOf) {
      EXPECT_EQ(floors.size(), 1u) << "seed " << seed << " panel " << panel;
    }
    for (std::size_t i = 0; i < exits.size(); ++i) {
      if (exits[i].direction >= kUp) {
        EXPECT_EQ(layout.drawing[i], ExitDrawing::kStubs);
      }
    }
  }
}

// Where a label needs it, its panel grows: the panels move apart, each with
// its rooms and lines, so no two overlap and the layout keeps its faults at
// none.
TEST(LayoutTest, GrownPanelsMoveApartWithEverythingOnThem) {
  const testing::CaveMap cave = testing::GrowShape("floors", 1, 800, 3);
  const std::vector<LayoutExit> exits = cave.LayoutExits();
  const MapLayout before = LayOutMap(cave.cells.size(), exits, 0);
  std::set<int> shelves;
  for (const Panel& panel : before.panels) shelves.insert(panel.box.top);
  ASSERT_GE(shelves.size(), 2u);
  ASSERT_GE(before.panels.size(), 4u);
  // Each panel by other amounts on each side, more than the gaps between
  // panels.
  std::vector<Box> growth;
  for (int g = 0; g < static_cast<int>(before.panels.size()); ++g) {
    growth.push_back({g * 7 % 40, 10 + g * 13 % 50, 170 + g * 29 % 60, 100 + g * 31 % 70});
  }
  MapLayout after = before;
  const std::vector<Point> moved = GrowPanels(after, exits, growth);
  ASSERT_EQ(moved.size(), before.panels.size());
  EXPECT_EQ(moved[0], (Point{0, 10}));
  for (std::size_t p = 0; p < after.panels.size(); ++p) {
    const Box& b = before.panels[p].box;
    const Box& a = after.panels[p].box;
    EXPECT_EQ(a.right - a.left, b.right - b.left + growth[p].left + growth[p].right) << p;
    EXPECT_EQ(a.bottom - a.top, b.bottom - b.top + growth[p].top + growth[p].bottom) << p;
    EXPECT_TRUE(Inside(a, {0, 0, after.width, after.height})) << p;
    for (std::size_t q = p + 1; q < after.panels.size(); ++q) {
      EXPECT_FALSE(Overlap(a, after.panels[q].box)) << p << " " << q;
    }
  }
  const auto shifted = [](Point p, Point by) { return Point{p.x + by.x, p.y + by.y}; };
  for (std::size_t k = 0; k < after.centres.size(); ++k) {
    const std::size_t panel = after.roomPanel[k];
    EXPECT_EQ(after.centres[k], shifted(before.centres[k], moved[panel])) << k;
    EXPECT_TRUE(Inside(RoomBox(after.centres[k]), after.panels[panel].box)) << k;
  }
  for (std::size_t i = 0; i < exits.size(); ++i) {
    for (std::size_t j = 0; j < after.routes[i].size(); ++j) {
      EXPECT_EQ(after.routes[i][j],
                shifted(before.routes[i][j], moved[after.roomPanel[exits[i].from]]));
    }
    for (std::size_t j = 0; j < after.targetStubs[i].size(); ++j) {
      EXPECT_EQ(after.targetStubs[i][j],
                shifted(before.targetStubs[i][j], moved[after.roomPanel[*exits[i].to]]));
    }
  }
  EXPECT_EQ(FindFaults(after, exits).overlaps, 0u);
  EXPECT_EQ(FindFaults(after, exits).crossings, FindFaults(before, exits).crossings);
}

}  // namespace
}  // namespace zelvor::drawing
