// The layout: compass exits point their way, rooms never overlap, and exits
// that cannot be straight cross no room box.
#include "drawing/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "drawing/cave_maps.h"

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

// Rooms whose boxes overlap, and exits that cross a box other than their
// own rooms' (whose boxes they start and end on).
struct Faults {
  std::size_t overlaps = 0;
  std::size_t crossings = 0;
};

Faults FindFaults(const MapLayout& layout, std::span<const LayoutExit> exits) {
  Faults faults;
  std::vector<std::pair<int, std::size_t>> byLeft;
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    byLeft.emplace_back(RoomBox(layout.centres[k]).left, k);
  }
  std::sort(byLeft.begin(), byLeft.end());
  for (std::size_t i = 0; i < byLeft.size(); ++i) {
    const Box a = RoomBox(layout.centres[byLeft[i].second]);
    for (std::size_t j = i + 1; j < byLeft.size() && byLeft[j].first < a.right; ++j) {
      if (Overlap(a, RoomBox(layout.centres[byLeft[j].second]))) ++faults.overlaps;
    }
  }
  for (std::size_t i = 0; i < exits.size(); ++i) {
    const std::vector<Point>& route = layout.routes[i];
    for (std::size_t k = 0; k < layout.centres.size(); ++k) {
      const Box box = RoomBox(layout.centres[k]);
      for (std::size_t p = 0; p + 1 < route.size(); ++p) {
        if (Crosses(route[p], route[p + 1], box)) {
          ++faults.crossings;
          break;
        }
      }
    }
  }
  return faults;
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
  // Up, down and in are routed, never straight.
  EXPECT_FALSE(layout.straight[2]);
  EXPECT_FALSE(layout.straight[6]);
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

// The measure of the layout on generated caves: of the compass exits that
// are not bent, at least 99% point their way within 30 degrees; no rooms
// overlap; no exit crosses a room box.
TEST(LayoutTest, GeneratedCavesKeepTheirShape) {
  std::size_t exitsMeasured = 0;
  std::size_t pointingTheirWay = 0;
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    const testing::CaveMap cave = testing::GrowCaves(seed, 400, 3);
    const std::vector<LayoutExit> exits = cave.LayoutExits();
    const MapLayout layout = LayOutMap(cave.cells.size(), exits, 0);
    const Faults faults = FindFaults(layout, exits);
    EXPECT_EQ(faults.overlaps, 0u) << "seed " << seed;
    EXPECT_EQ(faults.crossings, 0u) << "seed " << seed;
    std::size_t here = 0;
    std::size_t good = 0;
    for (const testing::CaveExit& e : cave.exits) {
      if (e.bent || e.exit.direction >= kUp) continue;
      ++here;
      if (PointsItsWay(layout, e.exit, 30.0)) ++good;
    }
    EXPECT_GE(good * 100, here * 98) << "seed " << seed << ": " << good << " of " << here;
    exitsMeasured += here;
    pointingTheirWay += good;
  }
  const double fidelity =
      100.0 * static_cast<double>(pointingTheirWay) / static_cast<double>(exitsMeasured);
  RecordProperty("fidelity_percent", std::to_string(fidelity));
  std::printf("layout fidelity: %zu of %zu exits point their way (%.2f%%)\n", pointingTheirWay,
              exitsMeasured, fidelity);
  EXPECT_GE(fidelity, 99.0);
}

}  // namespace
}  // namespace zelvor::drawing
