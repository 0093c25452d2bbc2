// Which rooms of a map share a panel.
//
// A panel holds the rooms of one floor that compass exits join. Up and down
// say their target stands a floor higher or lower, in and out that it stands
// in another place (a building, a ship): each is a floor of its own, so its
// rooms go in a panel of their own, whatever compass exits also join them
// (a slope, a way back written as a compass direction). Where exits
// contradict one another the stronger ones decide: up, down, in and out
// before compass exits, compass exits in a square or triangle of passages
// (the fabric of a cave) before lone ones, those near a stair before those
// far from one. An exit between panels is drawn as two stubs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "drawing/layout.h"
#include "drawing/layout_links.h"

namespace zelvor::drawing {

inline constexpr std::size_t kNoPanel = static_cast<std::size_t>(-1);

struct LevelPlan {
  // Each panel's rooms; the first is where its placing starts. The panel of
  // first comes first, then those reached from placed panels, then the rest
  // by their first room.
  std::vector<std::vector<std::size_t>> panels;
  std::vector<std::size_t> panelOf;   // by room; kNoPanel for unlinked rooms
  std::vector<std::size_t> unlinked;  // rooms with no exit to or from another room
};

LevelPlan PlanLevels(std::size_t roomCount, std::span<const LayoutExit> exits,
                     const RoomLinks& links, std::optional<std::size_t> first);

}  // namespace zelvor::drawing
