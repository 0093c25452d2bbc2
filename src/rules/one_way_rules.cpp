// TestMovements: warn about exits with no way back.
#include <array>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "rules/one_way_judgement.h"

namespace zelvor {
namespace {

// In and out are not walked: they need no way back.
constexpr std::array<Direction, 10> kWalked = {
    kNorth, kNortheast, kEast, kSoutheast, kSouth, kSouthwest, kWest, kNorthwest, kUp, kDown};

}  // namespace

bool IsOneWayExit(const RoomTable& names, const RoomTable& exits, ExitIndex& index,
                  std::string_view room, Direction way, std::string_view target) {
  if (target.empty()) return false;
  const std::size_t back = exits.Lookup(target);
  // A location without exits has no way back; a target that is no location
  // at all is reported by TestLinks instead.
  return HasNoWayBack(way, room,
                      back != RoomTable::kNone ? std::optional<std::string_view>(
                                                     index.At(exits, back)[OppositeDirection(way)])
                                               : std::nullopt,
                      back == RoomTable::kNone && names.HasKey(target));
}

void Checker::TestMovements(std::string_view room) {
  const std::size_t entry = ExitsEntryOf(room);
  if (entry == RoomTable::kNone) return;
  const ExitTargets& targets = exitIndex_->At(RoomExits, entry);
  const ExitLinks& links = exitIndex_->Links(RoomName, RoomExits, entry);
  for (const Direction way : kWalked) {
    if (targets[way].empty()) continue;
    // IsOneWayExit with the target's entries looked up once.
    const std::size_t back = links.exits[way];
    const bool oneWay =
        HasNoWayBack(way, room,
                     back != RoomTable::kNone ? std::optional<std::string_view>(exitIndex_->At(
                                                    RoomExits, back)[OppositeDirection(way)])
                                              : std::nullopt,
                     links.named[way] != RoomTable::kNone);
    if (oneWay) {
      std::string message = "Location ";
      message.append(room)
          .append(" '")
          .append(kDirectionWords[way])
          .append("' link is one way only");
      IssueWarning(message, ExitPlace(RuleId::kOneWayExit, room, kExitKeys[way]));
    }
    Yield();
  }
}

}  // namespace zelvor
