// The exit targets of the locations of the file under test, each exits text
// read once: the link and one-way rules ask for a location's twelve targets,
// and for a target's way back, many times over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelvor {

class RoomTable;

// The exit directions, in the order the link rule tests them.
enum Direction : std::size_t {
  kNorth,
  kNortheast,
  kEast,
  kSoutheast,
  kSouth,
  kSouthwest,
  kWest,
  kNorthwest,
  kUp,
  kDown,
  kIn,
  kOut,
  kDirectionCount
};

// Each direction's key in an exits text.
inline constexpr std::array<std::string_view, kDirectionCount> kExitKeys = {
    "n=", "ne=", "e=", "se=", "s=", "sw=", "w=", "nw=", "up=", "down=", "in=", "out="};

// Each direction's word, as findings and editors name it.
inline constexpr std::array<std::string_view, kDirectionCount> kDirectionWords = {
    "north", "northeast", "east", "southeast", "south", "southwest",
    "west",  "northwest", "up",   "down",      "in",    "out"};

// The way back of each direction: the compass points face each other, up
// and down, in and out.
constexpr Direction OppositeDirection(Direction way) {
  switch (way) {
    case kUp:
      return kDown;
    case kDown:
      return kUp;
    case kIn:
      return kOut;
    case kOut:
      return kIn;
    default:
      return static_cast<Direction>((way + 4) % 8);
  }
}

// Whether an exit that way must have a way back: in and out never need one.
constexpr bool NeedsWayBack(Direction way) {
  return way != kIn && way != kOut && way < kDirectionCount;
}

// The target of each direction: what GetTextFromElement reads from the exits
// text under the direction's key (empty when the key is not there).
using ExitTargets = std::array<std::string_view, kDirectionCount>;

// The direction whose key is key ("n=" ... "out="); kDirectionCount for any
// other text. Cheaper than comparing with all twelve keys.
std::size_t DirectionOfKey(std::string_view key);

// All twelve targets of an exits text in one walk over its fields.
ExitTargets ReadExitTargets(std::string_view exits);
// The same, written into targets.
void ReadExitTargets(std::string_view exits, ExitTargets& targets);

// A key of an exits element as it stands in its line.
struct ExitKeyField {
  std::string_view key;   // trimmed, "=" included ("n=", "nrth=")
  std::size_t begin = 0;  // byte offsets of key in the line
  std::size_t end = 0;
  std::size_t direction = 0;  // DirectionOfKey(key): kDirectionCount for no direction
};

// Where each target leads: its entry in the map's names table and in its
// exits table (RoomTable::Lookup), kNone for a target not filed there and
// for every empty target.
struct ExitLinks {
  std::array<std::size_t, kDirectionCount> named;
  std::array<std::size_t, kDirectionCount> exits;
};

class ExitIndex {
 public:
  // The targets of the exits text of entry (RoomTable::Lookup) in exits;
  // read on first use. The views point into the table's values: valid while
  // the table is unchanged.
  const ExitTargets& At(const RoomTable& exits, std::size_t entry) {
    if (entry < state_.size() && (state_[entry] & kTargetsRead) != 0) return targets_[entry];
    return Read(exits, entry);
  }
  // Where the targets of that entry lead in names and in exits, looked up on
  // first use (each target hashed once when the two tables share a hash key).
  // Every call passes the same two tables.
  const ExitLinks& Links(const RoomTable& names, const RoomTable& exits, std::size_t entry);
  // Forgets every location; the tables are about to change.
  void Clear();

 private:
  static constexpr std::uint8_t kTargetsRead = 1;
  static constexpr std::uint8_t kLinksFound = 2;

  // The entry's slots, made when the table has grown past them.
  void Reserve(const RoomTable& exits, std::size_t entry);
  // At, the first time for entry.
  const ExitTargets& Read(const RoomTable& exits, std::size_t entry);

  std::vector<ExitTargets> targets_;  // by the table's entry index
  std::vector<ExitLinks> links_;
  // Per entry: bit 0 its targets read, bit 1 its links looked up.
  std::vector<std::uint8_t> state_;
};

}  // namespace zelvor
