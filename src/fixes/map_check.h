// One map checked on its own, as the fix engine needs it: its findings (those
// no directive suppresses) and the exits the game reads from it.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "core/exit_targets.h"
#include "core/rule_table.h"

namespace zelvor {

struct MapFinding {
  RuleId rule = RuleId::kTextOutsideLocation;
  std::string message;
  std::optional<std::string> location;  // the location number it is about
  std::size_t begin = 0;                // byte offsets in the decoded text
  std::size_t end = 0;
};

// What the parser files for a location: its exits text and the twelve
// targets read from it.
struct RoomExitsRead {
  std::string text;
  std::array<std::string, kDirectionCount> targets;
};

struct CheckedMap {
  std::vector<MapFinding> findings;            // in report order
  std::map<std::string, RoomExitsRead> exits;  // by location number
  std::set<std::string> named;                 // the locations with a name line
};

// The map named name (its name decides whether it is the space map) with
// decoded text, checked alone with the optional checks `checks`. Findings
// that read other maps (the orbit) are the same for every text that leaves
// the map's title and start lines alone, which fixes never touch.
// Without exits, only the findings are kept (cheaper, for a map that may
// have nothing to fix).
enum class ReadExits { kYes, kNo };
CheckedMap CheckMap(std::string_view name, std::string_view text, const CheckSelection& checks,
                    ReadExits exits = ReadExits::kYes);

}  // namespace zelvor
