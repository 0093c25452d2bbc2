// TestMovements: warn about exits with no way back.
#include <array>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "rules/one_way_judgement.h"

namespace zelvor {
namespace {

struct MovementRow {
  Direction way;
  std::string_view name;
};

// In and out are not walked: they need no way back.
constexpr std::array<MovementRow, 10> kMovementRows = {{
    {kNorth, "north"},
    {kNortheast, "northeast"},
    {kEast, "east"},
    {kSoutheast, "southeast"},
    {kSouth, "south"},
    {kSouthwest, "southwest"},
    {kWest, "west"},
    {kNorthwest, "northwest"},
    {kUp, "up"},
    {kDown, "down"},
}};

// The way back of each direction; in and out have none.
constexpr std::array<Direction, kDirectionCount> kBack = {
    kSouth, kSouthwest, kWest, kNorthwest, kNorth,          kNortheast,
    kEast,  kSoutheast, kDown, kUp,        kDirectionCount, kDirectionCount};

}  // namespace

bool IsOneWayExit(const RoomTable& names, const RoomTable& exits, ExitIndex& index,
                  std::string_view room, Direction way, std::string_view target) {
  if (kBack[way] == kDirectionCount || target.empty()) return false;
  if (const std::size_t back = exits.Lookup(target); back != RoomTable::kNone) {
    return index.At(exits, back)[kBack[way]] != room;
  }
  // A location without exits has no way back; a target that is no location
  // at all is reported by TestLinks instead.
  return names.HasKey(target);
}

void Checker::TestMovements(std::string_view room) {
  const std::size_t entry = ExitsEntryOf(room);
  if (entry == RoomTable::kNone) return;
  const ExitTargets& targets = exitIndex_->At(RoomExits, entry);
  const ExitLinks& links = exitIndex_->Links(RoomName, RoomExits, entry);
  for (const MovementRow& row : kMovementRows) {
    if (targets[row.way].empty()) continue;
    // IsOneWayExit with the target's entries looked up once.
    const std::size_t back = links.exits[row.way];
    const bool oneWay = back != RoomTable::kNone
                            ? !SameText(exitIndex_->At(RoomExits, back)[kBack[row.way]], room)
                            : links.named[row.way] != RoomTable::kNone;
    if (oneWay) {
      std::string message = "Location ";
      message.append(room).append(" '").append(row.name).append("' link is one way only");
      IssueWarning(message, ExitPlace(RuleId::kOneWayExit, room, kExitKeys[row.way]));
    }
    Yield();
  }
}

}  // namespace zelvor
