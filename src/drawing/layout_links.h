// The exits of a map as links between rooms, kept by both of their rooms,
// for the layout's walks over a room's neighbours.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "drawing/layout.h"

namespace zelvor::drawing {

inline bool IsCompass(Direction d) { return d < kUp; }

struct Link {
  std::size_t room = 0;  // the other room
  std::size_t exit = 0;  // the exit's index
  bool compass = false;  // whether the exit's direction is a compass one
};

class RoomLinks {
 public:
  // Exits to nowhere and to their own room are left out.
  RoomLinks(std::size_t roomCount, std::span<const LayoutExit> exits);

  std::span<const Link> Of(std::size_t room) const {
    return {links_.data() + start_[room], links_.data() + start_[room + 1]};
  }
  // Whether exit's target leads back to its room the opposite way.
  bool Confirmed(std::size_t exit) const { return confirmed_[exit]; }

 private:
  std::vector<std::size_t> start_;  // by room, into links_
  std::vector<Link> links_;
  std::vector<bool> confirmed_;  // by exit
};

}  // namespace zelvor::drawing
