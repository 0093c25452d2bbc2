// The drawing of one map: an inline SVG element, and a view of each of its
// levels that only print shows.
#pragma once

#include <string>
#include <string_view>

#include "drawing/map_model.h"

namespace zelvor::drawing {

// The id of room k's element for maps drawn with idPrefix.
std::string RoomAnchor(std::string_view idPrefix, std::size_t room);

// "north", "north-east", ..., "up", "down", "in", "out".
std::string_view DirectionWord(Direction direction);

// Lays out map and appends its SVG to out; label (escaped already) names the
// drawing for screen readers. Each room is one element with data-location
// and the id RoomAnchor gives; each exit the link rule reads is one element
// with data-from, data-dir, data-to and the class dangling or one-way where
// the rules judge it so, level for up, down, in and out. Those are drawn as
// short stubs labelled with where they lead (a link there) at both ends,
// each label inside its level's panel, never as a line across the drawing; an exit to its own room
// is a loop on it. Room names are wrapped to fit their box; rooms with findings are outlined in the
// report's colours.
void AppendMapSvg(std::string& out, const MapModel& map, std::string_view idPrefix,
                  std::string_view label);

}  // namespace zelvor::drawing
