// Where the labels of stubs stand ("up to 12, Level 2"): each inside its own
// level's panel, over no room box, no stub or loop, no other label and not
// the panel's title, on screen and so in print.
//
// A label lies in one of four bands in the gap between two rows of boxes:
// beside its stub's tip where that is free, else in another band or slid
// along one. Where only a place past the panel's edge is free, the panel
// grows to hold it: panels then move apart, everything on a panel with it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "drawing/layout.h"

namespace zelvor::drawing {

// A label to place: its stub's outer end and the side away from its box.
struct StubLabelWish {
  Point tip;
  Point centre;  // of the stub's room
  bool leftward = false;
  bool above = false;  // in the gap above its room's row, else below it
  int width = 0;       // of its text, in pixels
  std::size_t panel = 0;
};

// The text's start, or its end when leftward (text-anchor end), on its
// baseline.
struct LabelPlace {
  Point at;
  bool leftward = false;
};

struct PlacedLabels {
  std::vector<LabelPlace> places;  // by wish
  // By panel: how far each side grows (left, top, right, bottom), 0 mostly.
  std::vector<Box> growth;
};

// marks: the boxes round the stubs and loops already drawn, and the panel of
// each; labels keep off them too.
PlacedLabels PlaceStubLabels(const MapLayout& layout, std::span<const StubLabelWish> wishes,
                             std::span<const Box> marks, std::span<const std::size_t> markPanels);

// Grows each panel by its growth, moving panels apart along their shelf and
// shelves down, with their rooms and the lines drawn on them (an exit's on
// its room's panel, a target stub on its target's). Returns how far each
// panel's contents moved.
std::vector<Point> GrowPanels(MapLayout& layout, std::span<const LayoutExit> exits,
                              std::span<const Box> growth);

}  // namespace zelvor::drawing
