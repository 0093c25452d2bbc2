// The layout's benchmark.
//
//   layout_bench cost [ROOMS...]      time and peak memory of the layout by map
//                                     shape (default 20000 80000), one child
//                                     process per case
//   layout_bench compare DIR [ROOMS]  the layout against Graphviz's neato and
//                                     dot on the cave shapes (ROOMS 800):
//                                     compass fidelity, line crossings; DIR
//                                     keeps the DOT files and Graphviz's output
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "drawing/cave_maps.h"
#include "drawing/layout.h"

namespace {

using zelvor::drawing::Box;
using zelvor::drawing::ExitDrawing;
using zelvor::drawing::LayoutExit;
using zelvor::drawing::MapLayout;
using zelvor::drawing::Point;
using zelvor::testing::CaveMap;

// A point or a vector in drawing units; Graphviz's coordinates are brought into these units before
// they are measured.
struct Vec {
  double x = 0;
  double y = 0;
};
using Polyline = std::vector<Vec>;

// --- cost ---------------------------------------------------------------

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Whole seconds plus the nanoseconds as a fraction; called in the child, it counts that child's
  // CPU alone.
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Each shape and size is laid out in a forked child, which reports its counts and times through a
// pipe. The parent takes peak memory from wait4's usage of that child alone, so a case's figure is
// not raised by the cases run before it. It returns 1 only if a pipe cannot be made.
int Cost(const std::vector<int>& sizes) {
  std::printf(
      "| shape | rooms | exits | layout, wall | layout, CPU | CPU per 1,000 rooms | peak "
      "memory |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const std::string& shape : zelvor::testing::CostShapes()) {
    for (const int rooms : sizes) {
      int fds[2];
      if (pipe(fds) != 0) return 1;
      const pid_t child = fork();
      if (child == 0) {
        close(fds[0]);
        // Seed 7 fixes the map, so runs of the same shape and size are comparable.
        const CaveMap map = zelvor::testing::BuildCostShape(shape, 7, rooms);
        const std::vector<LayoutExit> exits = map.LayoutExits();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const MapLayout layout = zelvor::drawing::LayOutMap(map.cells.size(), exits, 0);
        const double cpu = CpuSeconds() - cpuStart;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char line[128];
        const int n = std::snprintf(line, sizeof line, "%zu %zu %.6f %.6f\n", map.cells.size(),
                                    exits.size() + (layout.width > 0 ? 0 : 1), seconds, cpu);
        // _exit leaves the stdio buffers the child inherited unflushed, so the table header still
        // buffered in the parent is not printed a second time.
        if (write(fds[1], line, static_cast<std::size_t>(n)) != n) _exit(1);
        _exit(0);
      }
      // With the write end closed here, read sees end of file if the child dies without writing.
      close(fds[1]);
      char buffer[128] = {};
      // One read of at most 127 bytes leaves the zeroed last byte as the terminator sscanf needs.
      const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
      close(fds[0]);
      int status = 0;
      rusage usage{};
      // Linux gives ru_maxrss in kilobytes, hence the division by 1024 below.
      wait4(child, &status, 0, &usage);
      std::size_t roomCount = 0;
      std::size_t exitCount = 0;
      double seconds = 0;
      double cpu = 0;
      // Nothing read, or fewer than four fields (a child that crashed or ran out of memory),
      // prints a "failed" row and moves on.
      if (got <= 0 ||
          std::sscanf(buffer, "%zu %zu %lf %lf", &roomCount, &exitCount, &seconds, &cpu) != 4) {
        std::printf("| %s | %d | failed | | | | |\n", shape.c_str(), rooms);
        continue;
      }
      // CPU per 1,000 rooms: 2.0 s of CPU for 20,000 rooms gives 1000 × 2.0 / 20 = 100 ms.
      std::printf("| %s | %zu | %zu | %.3f s | %.3f s | %.2f ms | %.1f MB |\n", shape.c_str(),
                  roomCount, exitCount, seconds, cpu,
                  1000.0 * cpu / (static_cast<double>(roomCount) / 1000.0),
                  static_cast<double>(usage.ru_maxrss) / 1024.0);
      std::fflush(stdout);
    }
  }
  return 0;
}

// --- measures -------------------------------------------------------------

double Cross(Vec o, Vec a, Vec b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Whether the insides of segments ab and cd cross (touching is not crossing).
bool ProperlyCross(Vec a, Vec b, Vec c, Vec d) {
  // Each d is the side on which one endpoint lies of the other segment's line: d1 and d2 for a and
  // b against cd, d3 and d4 for c and d against ab.
  const double d1 = Cross(c, d, a);
  const double d2 = Cross(c, d, b);
  const double d3 = Cross(a, b, c);
  const double d4 = Cross(a, b, d);
  constexpr double kEps = 1e-9;
  // Both pairs must lie strictly on opposite sides, beyond kEps, so collinear segments and
  // segments meeting at an endpoint are not counted.
  return ((d1 > kEps && d2 < -kEps) || (d1 < -kEps && d2 > kEps)) &&
         ((d3 > kEps && d4 < -kEps) || (d3 < -kEps && d4 > kEps));
}

// Pairs of lines that cross, each line a polyline; a line never crosses
// itself.
std::size_t Crossings(const std::vector<Polyline>& lines) {
  // Each segment keeps its x extent for the sweep below and the line it came from.
  struct Segment {
    Vec a;
    Vec b;
    std::size_t line;
    double minX;
    double maxX;
  };
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t p = 0; p + 1 < lines[i].size(); ++p) {
      const Vec a = lines[i][p];
      const Vec b = lines[i][p + 1];
      segments.push_back({a, b, i, std::min(a.x, b.x), std::max(a.x, b.x)});
    }
  }
  // With segments sorted by their left end, the inner loop can stop at the first segment starting
  // right of s's right end; no later one can share x with s.
  std::sort(segments.begin(), segments.end(),
            [](const Segment& s, const Segment& t) { return s.minX < t.minX; });
  std::set<std::pair<std::size_t, std::size_t>> crossing;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    for (std::size_t j = i + 1; j < segments.size() && segments[j].minX <= s.maxX; ++j) {
      const Segment& t = segments[j];
      if (t.line == s.line) continue;
      // Segments whose y ranges do not meet cannot cross; this skips the exact test for them.
      if (std::max(std::min(s.a.y, s.b.y), std::min(t.a.y, t.b.y)) >
          std::min(std::max(s.a.y, s.b.y), std::max(t.a.y, t.b.y))) {
        continue;
      }
      if (ProperlyCross(s.a, s.b, t.a, t.b)) {
        crossing.emplace(std::min(s.line, t.line), std::max(s.line, t.line));
      }
    }
  }
  return crossing.size();
}

// The vector between the rooms is mirrored in x, then turned by turn radians, and its cosine
// against the direction's step is compared with cos 30° ≈ 0.866. A vector (1, 1) against a step
// (1, 0) has cosine 0.707 and fails. A zero length, as when both rooms share a centre, counts as
// not pointing.
bool PointsWay(Vec from, Vec to, zelvor::Direction d, double turn, bool mirror) {
  const Point s = zelvor::drawing::Step(d);
  double x = to.x - from.x;
  double y = to.y - from.y;
  if (mirror) x = -x;
  const double c = std::cos(turn);
  const double sn = std::sin(turn);
  const double rx = x * c - y * sn;
  const double ry = x * sn + y * c;
  const double len = std::hypot(rx, ry) * std::hypot(s.x, s.y);
  if (len == 0) return false;
  return (rx * s.x + ry * s.y) / len >= std::cos(30.0 * std::numbers::pi / 180.0);
}

// Of the measured exits, how many point their way (within 30 degrees); for
// Graphviz, which knows no compass, under its best turn and mirror.
std::pair<std::size_t, std::size_t> Fidelity(const CaveMap& map, const std::vector<Vec>& at,
                                             bool bestTurn) {
  // Only exits the map counts as measured enter the ratio, for any layout.
  std::size_t measured = 0;
  for (const auto& e : map.exits) {
    if (map.Measured(e)) ++measured;
  }
  std::size_t best = 0;
  // With bestTurn, 2 mirrorings × 72 turns of 5° are tried and the best count kept; without it
  // only the drawing as it stands is measured.
  for (int mirror = 0; mirror < (bestTurn ? 2 : 1); ++mirror) {
    for (int degrees = 0; degrees < (bestTurn ? 360 : 1); degrees += 5) {
      std::size_t good = 0;
      for (const auto& e : map.exits) {
        if (!map.Measured(e)) continue;
        if (PointsWay(at[e.exit.from], at[*e.exit.to], e.exit.direction,
                      degrees * std::numbers::pi / 180.0, mirror == 1)) {
          ++good;
        }
      }
      best = std::max(best, good);
    }
  }
  return {best, measured};
}

// One line per pair of linked rooms (a two-way exit is one line).
std::vector<std::pair<std::size_t, std::size_t>> Pairs(const CaveMap& map,
                                                       std::vector<std::size_t>* firstExit) {
  // Keys hold the smaller room first, so a→b and b→a share one key and make one line; exits
  // without a target or leading to their own room are left out.
  std::set<std::pair<std::size_t, std::size_t>> seen;
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < map.exits.size(); ++i) {
    const auto& e = map.exits[i].exit;
    if (!e.to || *e.to == e.from) continue;
    const auto key = std::make_pair(std::min(e.from, *e.to), std::max(e.from, *e.to));
    if (!seen.insert(key).second) continue;
    pairs.push_back(key);
    // firstExit receives, in the same order as the pairs, the index of the exit that first
    // produced each pair.
    if (firstExit != nullptr) firstExit->push_back(i);
  }
  return pairs;
}

// --- Graphviz ---------------------------------------------------------------

struct Drawn {
  // at is indexed by room number; ok stays false when Graphviz could not be run.
  std::vector<Vec> at;
  std::vector<Polyline> lines;
  bool ok = false;
};

Drawn RunGraphviz(const std::string& tool, const CaveMap& map, const std::string& base) {
  const std::string dotFile = base + ".dot";
  const std::string plainFile = base + "." + tool + ".plain";
  {
    std::ofstream out(dotFile);
    // Boxes of the page's size, in inches at 72 points.
    out << "graph cave {\n  node [shape=box, width=1.61, height=0.61, fixedsize=true];\n";
    // neato is told to push overlapping boxes apart; dot is left as it is.
    if (tool == "neato") out << "  graph [overlap=false];\n";
    for (std::size_t k = 0; k < map.cells.size(); ++k) out << "  " << k << ";\n";
    for (const auto& [a, b] : Pairs(map, nullptr)) out << "  " << a << " -- " << b << ";\n";
    out << "}\n";
  }
  Drawn drawn;
  // Graphviz's output is kept: the maps depend on their seed only.
  const std::string command = tool + " -Tplain -o " + plainFile + " " + dotFile + " 2>/dev/null";
  // An existing plain file is reused and the tool is not run; a failed run returns the drawing
  // with ok false.
  if (!std::ifstream(plainFile).good() && std::system(command.c_str()) != 0) return drawn;
  std::ifstream in(plainFile);
  drawn.at.assign(map.cells.size(), {});
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "node") {
      std::size_t name = 0;
      Vec p;
      words >> name >> p.x >> p.y;
      // Plain output gives the centres in inches; they are scaled to points and y negated. Names
      // outside the room range are ignored.
      if (name < drawn.at.size()) drawn.at[name] = {p.x * 72, -p.y * 72};
    } else if (kind == "edge") {
      std::string tail;
      std::string head;
      std::size_t n = 0;
      // An edge line gives its two ends, a point count n, then n points, which are joined here as
      // a polyline.
      words >> tail >> head >> n;
      Polyline points;
      for (std::size_t i = 0; i < n; ++i) {
        Vec p;
        words >> p.x >> p.y;
        points.push_back({p.x * 72, -p.y * 72});
      }
      drawn.lines.push_back(std::move(points));
    }
  }
  drawn.ok = true;
  return drawn;
}

// --- ours -------------------------------------------------------------------

Polyline ToLine(const std::vector<Point>& route) {
  Polyline line;
  for (const Point& p : route) line.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  return line;
}

// overlaps counts pairs of room boxes that intersect; throughRooms counts lines with a sample
// point strictly inside some room box.
struct Ours {
  std::vector<Vec> at;
  std::vector<Polyline> lines;
  std::size_t overlaps = 0;
  std::size_t throughRooms = 0;
  std::size_t panels = 0;
  std::vector<Polyline> straightLines;  // the straight ones alone
};

// Strict comparisons, so a line ending on a box's border does not count as passing through it.
bool InsideBox(Vec p, const Box& b) {
  return p.x > b.left && p.x < b.right && p.y > b.top && p.y < b.bottom;
}

Ours RunOurs(const CaveMap& map) {
  const std::vector<LayoutExit> exits = map.LayoutExits();
  const MapLayout layout = zelvor::drawing::LayOutMap(map.cells.size(), exits, 0);
  Ours ours;
  ours.panels = layout.panels.size();
  for (const Point& c : layout.centres) {
    ours.at.push_back({static_cast<double>(c.x), static_cast<double>(c.y)});
  }
  std::vector<std::size_t> firstExit;
  // The pairs themselves are not needed; only the first exit per pair, so one route per linked
  // pair is measured, plus that exit's target stub as a separate line.
  Pairs(map, &firstExit);
  for (const std::size_t i : firstExit) {
    ours.lines.push_back(ToLine(layout.routes[i]));
    if (layout.drawing[i] == ExitDrawing::kStraight)
      ours.straightLines.push_back(ToLine(layout.routes[i]));
    if (!layout.targetStubs[i].empty()) ours.lines.push_back(ToLine(layout.targetStubs[i]));
  }
  // Overlaps and lines through boxes, by a grid of buckets.
  std::map<std::pair<int, int>, std::vector<std::size_t>> buckets;
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    const Point c = layout.centres[k];
    // Rooms go into buckets 200 units square by centre; the searches below look only at the 3 × 3
    // buckets around a point.
    buckets[{c.x / 200, c.y / 200}].push_back(k);
  }
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    const Box a = zelvor::drawing::RoomBox(layout.centres[k]);
    const Point c = layout.centres[k];
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const auto found = buckets.find({c.x / 200 + dx, c.y / 200 + dy});
        if (found == buckets.end()) continue;
        for (const std::size_t j : found->second) {
          // Only j above k, so each overlapping pair is counted once.
          if (j <= k) continue;
          const Box b = zelvor::drawing::RoomBox(layout.centres[j]);
          if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
            ++ours.overlaps;
          }
        }
      }
    }
  }
  for (const Polyline& line : ours.lines) {
    bool through = false;
    for (std::size_t p = 0; p + 1 < line.size() && !through; ++p) {
      // 33 points per segment, both ends included, are tested against nearby boxes.
      for (int i = 0; i <= 32 && !through; ++i) {
        const Vec q{line[p].x + (line[p + 1].x - line[p].x) * i / 32.0,
                    line[p].y + (line[p + 1].y - line[p].y) * i / 32.0};
        const auto found = buckets.find({static_cast<int>(q.x) / 200, static_cast<int>(q.y) / 200});
        for (int dx = -1; dx <= 1 && !through; ++dx) {
          for (int dy = -1; dy <= 1 && !through; ++dy) {
            const auto near =
                buckets.find({static_cast<int>(q.x) / 200 + dx, static_cast<int>(q.y) / 200 + dy});
            if (near == buckets.end()) continue;
            for (const std::size_t k : near->second) {
              if (InsideBox(q, zelvor::drawing::RoomBox(layout.centres[k]))) through = true;
            }
          }
        }
        (void)found;
      }
    }
    if (through) ++ours.throughRooms;
  }
  return ours;
}

// For each cave shape and seed, a map of the given size is grown and measured under our layout,
// then under neato and dot. Sums per layout feed the closing table.
int Compare(const std::string& dir, int rooms) {
  std::printf(
      "| shape | seed | rooms | measured exits | ours: fidelity | ours: crossings | panels | "
      "overlaps, lines through rooms | neato: fidelity | neato: crossings | dot: fidelity | "
      "dot: crossings |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  struct Total {
    std::size_t good = 0;
    std::size_t measured = 0;
    std::size_t crossings = 0;
    double worst = 100;
  };
  std::map<std::string, Total> totals;
  // LAYOUT_SEEDS: the seeds of the maps ("11 12"); LAYOUT_GRAPHVIZ=0: ours only.
  std::vector<std::uint32_t> seeds;
  {
    // Seeds are read as numbers separated by spaces; the first word that is not a number ends the
    // list.
    std::istringstream words(std::getenv("LAYOUT_SEEDS") != nullptr ? std::getenv("LAYOUT_SEEDS")
                                                                    : "11 12");
    for (std::uint32_t seed = 0; words >> seed;) seeds.push_back(seed);
  }
  // Graphviz runs unless LAYOUT_GRAPHVIZ is exactly "0".
  const bool graphviz = std::getenv("LAYOUT_GRAPHVIZ") == nullptr ||
                        std::string(std::getenv("LAYOUT_GRAPHVIZ")) != "0";
  for (const std::string& shape : zelvor::testing::CaveShapes()) {
    for (const std::uint32_t seed : seeds) {
      const CaveMap map = zelvor::testing::GrowShape(shape, seed, rooms, 3);
      const Ours ours = RunOurs(map);
      const auto [good, measured] = Fidelity(map, ours.at, false);
      const std::size_t crossings = Crossings(ours.lines);
      const auto percent = [](std::size_t a, std::size_t b) {
        // A map with no measured exits counts as 100%.
        return b == 0 ? 100.0 : 100.0 * static_cast<double>(a) / static_cast<double>(b);
      };
      auto& t = totals["ours"];
      t.good += good;
      t.measured += measured;
      t.crossings += crossings;
      // worst starts at 100 and keeps the lowest per-map fidelity.
      t.worst = std::min(t.worst, percent(good, measured));
      std::printf("| %s | %u | %zu | %zu | %.2f%% | %zu (%zu) | %zu | %zu, %zu |", shape.c_str(),
                  seed, map.cells.size(), measured, percent(good, measured), crossings,
                  Crossings(ours.straightLines), ours.panels, ours.overlaps, ours.throughRooms);
      for (const std::string tool : {"neato", "dot"}) {
        if (!graphviz) break;
        // Files are named dir/shape-seed, so a rerun with the same seeds reuses Graphviz's earlier
        // output.
        const Drawn drawn = RunGraphviz(tool, map, dir + "/" + shape + "-" + std::to_string(seed));
        if (!drawn.ok) {
          std::printf(" not run | |");
          continue;
        }
        const auto [g, m] = Fidelity(map, drawn.at, true);
        const std::size_t c = Crossings(drawn.lines);
        auto& tt = totals[tool];
        tt.good += g;
        tt.measured += m;
        tt.crossings += c;
        tt.worst = std::min(tt.worst, percent(g, m));
        std::printf(" %.2f%% | %zu |", percent(g, m), c);
      }
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  std::printf(
      "\n| layout | fidelity overall | worst map | crossings, all maps |\n|---|---|---|---|\n");
  for (const auto& [name, t] : totals) {
    // Overall fidelity pools all exits: maps of 90/100 and 10/10 give 100/110 ≈ 90.91%, not the
    // 95% mean of the two percentages.
    std::printf("| %s | %.2f%% | %.2f%% | %zu |\n", name.c_str(),
                t.measured == 0
                    ? 100.0
                    : 100.0 * static_cast<double>(t.good) / static_cast<double>(t.measured),
                t.worst, t.crossings);
  }
  return 0;
}

}  // namespace

// Three modes are chosen by the first argument; any other input prints the usage and exits with 2.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "cost") {
    std::vector<int> sizes;
    for (std::size_t i = 1; i < args.size(); ++i) sizes.push_back(std::stoi(args[i]));
    // No sizes given means the two defaults.
    if (sizes.empty()) sizes = {20000, 80000};
    return Cost(sizes);
  }
  // misses SHAPE SEED lays out an 800-room map and prints each measured exit whose drawn offset,
  // in whole cells, differs from its direction's step.
  if (args.size() >= 3 && args[0] == "misses") {
    const CaveMap map =
        zelvor::testing::GrowShape(args[1], static_cast<std::uint32_t>(std::stoi(args[2])), 800, 3);
    const std::vector<LayoutExit> exits = map.LayoutExits();
    const MapLayout layout = zelvor::drawing::LayOutMap(map.cells.size(), exits, 0);
    for (std::size_t i = 0; i < map.exits.size(); ++i) {
      const auto& e = map.exits[i];
      if (!map.Measured(e)) continue;
      const Point a = layout.centres[e.exit.from];
      const Point b = layout.centres[*e.exit.to];
      const Point s = zelvor::drawing::Step(e.exit.direction);
      // Integer division truncates: an offset of 1.5 cell widths counts as 1.
      const int dx = (b.x - a.x) / zelvor::drawing::kCellWidth;
      const int dy = (b.y - a.y) / zelvor::drawing::kCellHeight;
      if (dx == s.x && dy == s.y) continue;
      // Is the way back bent, or missing?
      std::string back = "none";
      // If several exits lead back, the last one found is reported.
      for (const auto& f : map.exits) {
        if (f.exit.from == *e.exit.to && f.exit.to == e.exit.from)
          back = std::to_string(f.exit.direction) + (f.bent ? "bent" : "");
      }
      std::printf(
          "exit %zu: %zu->%zu dir %zu drawn (%d,%d) panels %zu %zu back %s true from (%d,%d) to "
          "(%d,%d)\n",
          i, e.exit.from, *e.exit.to, static_cast<std::size_t>(e.exit.direction), dx, dy,
          layout.roomPanel[e.exit.from], layout.roomPanel[*e.exit.to], back.c_str(),
          map.cells[e.exit.from].x, map.cells[e.exit.from].y, map.cells[*e.exit.to].x,
          map.cells[*e.exit.to].y);
    }
    return 0;
  }
  if (args.size() >= 2 && args[0] == "compare") {
    return Compare(args[1], args.size() >= 3 ? std::stoi(args[2]) : 800);
  }
  std::fprintf(stderr, "usage: layout_bench cost [ROOMS...] | compare DIR [ROOMS]\n");
  return 2;
}
