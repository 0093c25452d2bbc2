// The drawing of one map: an inline SVG element.
#pragma once

#include <string>
#include <string_view>

#include "drawing/map_model.h"

namespace zelvor::drawing {

// The id of room k's element for maps drawn with idPrefix.
std::string RoomAnchor(std::string_view idPrefix, std::size_t room);

// Lays out map and appends its SVG to out. Each room is one element with
// data-location and the id RoomAnchor gives; each exit the link rule reads
// is one element with data-from, data-dir, data-to and the class dangling or
// one-way where the rules judge it so. Rooms with findings are outlined in
// the report's colours.
void AppendMapSvg(std::string& out, const MapModel& map, std::string_view idPrefix);

}  // namespace zelvor::drawing
