#include "support/random_world.h"

#include <string>

#include "support/recording_view.h"

namespace zelvor::test_support {

// Builds a world by drawing from one generator in a fixed order, so any change to the order or
// number of draws changes every world a seed gives. About four worlds in five get a space map,
// followed by up to six maps named m0.loc onward, each with up to twelve rooms.
std::vector<MapFileText> RandomWorld(std::mt19937& random) {
  const auto pick = [&](const std::vector<std::string>& options) {
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
  };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
  // Numbers are mostly a digit from 1 to 9; otherwise they take a leading-zero, empty, non-digit
  // or leading-space form.
  const auto number = [&] {
    return chance(0.85) ? std::to_string(std::uniform_int_distribution<int>(1, 9)(random))
                        : pick({"07", "", "a", " 3"});
  };
  std::vector<MapFileText> files;
  // The space map holds only location 4, so an orbit reference drawn by number() resolves only
  // when that draw gives 4.
  if (chance(0.8))
    files.push_back(
        {"space.loc", MapText({"<?xml ?>",
                               "<kestrane-map title='Sol "
                               "Space'>",
                               "<location num='4'>", "<name>Orbit</name>", "</location>"})});
  const int maps = std::uniform_int_distribution<int>(0, 6)(random);
  for (int m = 0; m < maps; ++m) {
    std::vector<std::string> lines = {
        "<?xml ?>", "<kestrane-map title='" + pick({"Bogmire", "ab", "Tarn", ""}) + "' from='" +
                        number() + "' to='Sol.Sol Space." + number() + "'>"};
    if (chance(0.2)) lines.push_back(pick({"</location>", "<exits n='1'/>", "stray words"}));
    const int rooms = std::uniform_int_distribution<int>(0, 12)(random);
    for (int r = 1; r <= rooms; ++r) {
      // Most rooms are numbered in order; the rest get a number from number(), which can repeat a
      // number or break it.
      lines.push_back("<location num='" + (chance(0.8) ? std::to_string(r) : number()) + "'>");
      if (chance(0.9)) lines.push_back("<name>" + pick({"Hall", "In Out", "x"}) + "</name>");
      if (chance(0.7)) lines.push_back("<desc>" + pick({"A room.", "", "<b>x</b>"}) + "</desc>");
      std::string exits = "<exits";
      for (int e = std::uniform_int_distribution<int>(0, 4)(random); e > 0; --e) {
        exits += " " + pick({"n", "s", "e", "w", "ne", "up", "in", "out", "nrth"}) + "='" +
                 number() + "'";
      }
      // The exits element ends self-closed, left open, or self-closed after a space.
      lines.push_back(exits + pick({"/>", ">", " />"}));
      if (chance(0.1))
        lines.push_back("<!-- zelvor-disable " + pick({"one-way-exit", "ZV401"}) + " -->");
      if (chance(0.9)) lines.push_back("</location>");
    }
    lines.push_back("</kestrane-map>");
    files.push_back({"m" + std::to_string(m) + ".loc", MapText(lines, pick({"\r", "\r\n"}))});
  }
  return files;
}

}  // namespace zelvor::test_support
