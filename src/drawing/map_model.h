// What the page shows of one tested map, read out of the checker while its
// header values and room tables exist. The texts are views into those: the
// model is drawn at once (CheckerView::FileTested), never kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exit_targets.h"
#include "core/rule_table.h"

namespace zelvor::drawing {

// How the exit rules judge an exit.
enum class ExitKind { kTwoWay, kOneWay, kDangling };

struct MapExit {
  Direction direction = kNorth;
  std::string_view target;  // as the exits text writes it
  ExitKind kind = ExitKind::kTwoWay;
  // The target's index in MapModel::rooms; none for a dangling exit.
  std::optional<std::size_t> targetRoom;
};

struct MapRoom {
  std::string_view number;
  std::string_view name;
  std::string_view description;  // its lines joined by carriage returns
  std::vector<MapExit> exits;    // in direction order
};

struct MapFinding {
  RuleId rule = RuleId::kTextOutsideLocation;
  Severity severity = Severity::kError;
  std::string message;  // as reported, leading blanks included
  std::size_t line = 1;
  std::optional<std::string> location;
  std::optional<std::size_t> room;  // the location's index in MapModel::rooms, when named
};

struct MapModel {
  std::string_view fileName;
  std::string_view title;  // as parsed; empty when the map has none
  bool spaceMap = false;
  std::string_view launch;                // the launch location number as written
  std::optional<std::size_t> launchRoom;  // its index in rooms, when it names one
  std::string_view orbitMap;              // the orbit reference's map title and location
  std::string_view orbitNumber;           // (empty for the space map)
  std::vector<MapRoom> rooms;             // the named locations, in the order they were named
  std::vector<MapFinding> findings;
  bool lineFeedsAlone = false;  // its lines end in LF alone: one line to the checker
};

}  // namespace zelvor::drawing
