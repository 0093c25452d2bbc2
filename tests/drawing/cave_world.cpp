// Writes the generated cave shapes (cave_maps.h) as a world the checker
// reads, for the browser test to draw: one map per shape, each room
// numbered from 1, and a JSON file naming, per map file, the exits that are
// measured (compass exits between rooms of one true floor, not bent) as
// [from, direction key, to].
//
//   zelvor_cave_world FOLDER MEASURED.json ROOMS SEED
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "core/exit_targets.h"
#include "drawing/cave_maps.h"

namespace {

std::string Key(zelvor::Direction d) {
  const std::string_view key = zelvor::kExitKeys[d];
  return std::string(key.substr(0, key.size() - 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: zelvor_cave_world FOLDER MEASURED.json ROOMS SEED\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int rooms = std::atoi(argv[3]);
  const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
  std::ofstream(folder + "/space.loc")
      << "<?xml ?>\r<kestrane-map title='Tarn Space'>\r<location num='10'>\r"
         "<name>High Orbit</name>\r<desc>Stars.</desc>\r<exits />\r</location>\r"
         "</kestrane-map>\r";
  std::ofstream measured(argv[2]);
  measured << "{";
  const char* separator = "";
  for (const std::string& shape : zelvor::testing::CaveShapes()) {
    const zelvor::testing::CaveMap map = zelvor::testing::GrowShape(shape, seed, rooms, 3);
    std::ofstream out(folder + "/" + shape + ".loc");
    out << "<?xml ?>\r<kestrane-map title='" << shape << "' from='1' to='Tarn.Tarn Space.10'>\r";
    for (std::size_t k = 0; k < map.cells.size(); ++k) {
      out << "<location num='" << k + 1 << "'>\r<name>Cave " << k + 1
          << "</name>\r<desc>Rock.</desc>\r<exits";
      for (const zelvor::testing::CaveExit& e : map.exits) {
        if (e.exit.from == k && e.exit.to) {
          out << " " << Key(e.exit.direction) << "='" << *e.exit.to + 1 << "'";
        }
      }
      out << "/>\r</location>\r";
    }
    out << "</kestrane-map>\r";
    measured << separator << "\"" << shape << ".loc\": [";
    separator = ", ";
    const char* comma = "";
    for (const zelvor::testing::CaveExit& e : map.exits) {
      if (!map.Measured(e)) continue;
      measured << comma << "[\"" << e.exit.from + 1 << "\", \"" << Key(e.exit.direction) << "\", \""
               << *e.exit.to + 1 << "\"]";
      comma = ", ";
    }
    measured << "]";
  }
  measured << "}\n";
  return measured ? 0 : 1;
}
