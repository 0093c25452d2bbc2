// The one-way rule's judgement of a single exit, for the rule itself and for
// views that draw exits.
#pragma once

#include <optional>
#include <string_view>

#include "core/exit_targets.h"

namespace zelvor {

class RoomTable;

// Whether the exit of room in direction way, leading to target (as room's
// exits text gives it), has no way back: target is a named location whose
// exits do not lead back to room in the opposite direction. In and out never
// need a way back; an empty target or one that names no location is no
// one-way exit (the link rule reports the latter). names and exits are the
// map's RoomName and RoomExits; index reads exits.
bool IsOneWayExit(const RoomTable& names, const RoomTable& exits, ExitIndex& index,
                  std::string_view room, Direction way, std::string_view target);

// Whether an exit of room leads nowhere back, whatever its direction:
// wayBack is the target's exit in the opposite direction when the target has
// exits, nothing when it has none; targetNamed whether it is a location.
inline bool LeadsNowhereBack(std::string_view room, std::optional<std::string_view> wayBack,
                             bool targetNamed) {
  return wayBack ? *wayBack != room : targetNamed;
}

// The one-way judgement for a caller that has looked the target up itself.
inline bool HasNoWayBack(Direction way, std::string_view room,
                         std::optional<std::string_view> wayBack, bool targetNamed) {
  return NeedsWayBack(way) && LeadsNowhereBack(room, wayBack, targetNamed);
}

}  // namespace zelvor
