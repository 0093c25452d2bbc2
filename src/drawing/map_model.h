// What the page shows of one tested map: copied out of the checker while its
// room tables exist, so that the page can be written after they are gone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/exit_targets.h"
#include "findings/rule_table.h"

namespace zelvor::drawing {

// How the exit rules judge an exit.
enum class ExitKind { kTwoWay, kOneWay, kDangling };

struct MapExit {
  Direction direction = kNorth;
  std::string target;  // as the exits text writes it
  ExitKind kind = ExitKind::kTwoWay;
  // The target's index in MapModel::rooms; none for a dangling exit.
  std::optional<std::size_t> targetRoom;
};

struct MapRoom {
  std::string number;
  std::string name;
  std::string description;  // its lines joined by carriage returns
  std::vector<MapExit> exits;  // in direction order
};

struct MapFinding {
  RuleId rule = RuleId::kTextOutsideLocation;
  Severity severity = Severity::kError;
  std::string message;  // as reported, leading blanks included
  std::size_t line = 1;
  std::optional<std::string> location;
};

struct MapModel {
  std::string fileName;
  std::string title;  // as parsed; empty when the map has none
  bool spaceMap = false;
  std::string launch;       // the launch location number as written
  std::string orbitMap;     // the orbit reference's map title and location
  std::string orbitNumber;  // (empty for the space map)
  std::vector<MapRoom> rooms;  // the named locations, in the order they were named
  std::vector<MapFinding> findings;
};

}  // namespace zelvor::drawing
