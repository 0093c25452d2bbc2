/*
 * Turns a map's kept exits into links grouped by room in one flat array, each exit stored under
 * both of its rooms, so Of reads a room's neighbours as the slice between two start_ offsets. It
 * then marks each kept exit whose target's last exit the opposite way leads back to its room;
 * dropped exits stay unconfirmed.
 */
#include "drawing/layout_links.h"

#include <array>

namespace zelvor::drawing {

RoomLinks::RoomLinks(std::size_t roomCount, std::span<const LayoutExit> exits)
    : start_(roomCount + 1, 0), confirmed_(exits.size(), false) {
  const auto linked = [&](const LayoutExit& e) {
    return e.to && *e.to != e.from && e.from < roomCount && *e.to < roomCount &&
           e.direction < kDirectionCount;
  };
  for (const LayoutExit& e : exits) {
    if (!linked(e)) continue;
    // Counts sit one slot ahead so that the prefix sum below turns them into offsets: exits 0→1
    // and 1→2 over three rooms give 0,1,2,1, then starts 0,1,3,4.
    ++start_[e.from + 1];
    ++start_[*e.to + 1];
  }
  for (std::size_t k = 0; k < roomCount; ++k) start_[k + 1] += start_[k];
  links_.resize(start_[roomCount]);
  // Each room's write position starts at its offset and advances as links are placed, so every
  // slice fills in exit order.
  std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
  for (std::size_t i = 0; i < exits.size(); ++i) {
    const LayoutExit& e = exits[i];
    if (!linked(e)) continue;
    links_[next[e.from]++] = {*e.to, i, IsCompass(e.direction)};
    links_[next[*e.to]++] = {e.from, i, IsCompass(e.direction)};
  }
  // The way back: each room's target by direction, the last exit written
  // for a direction standing.
  constexpr auto kNowhere = static_cast<std::size_t>(-1);
  std::vector<std::array<std::size_t, kDirectionCount>> targets(roomCount);
  for (auto& t : targets) t.fill(kNowhere);
  for (const LayoutExit& e : exits) {
    if (linked(e)) targets[e.from][e.direction] = *e.to;
  }
  for (std::size_t i = 0; i < exits.size(); ++i) {
    const LayoutExit& e = exits[i];
    confirmed_[i] = linked(e) && targets[*e.to][OppositeDirection(e.direction)] == e.from;
  }
}

}  // namespace zelvor::drawing
