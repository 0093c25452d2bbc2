#include "core/exit_targets.h"

#include "core/room_table.h"
#include "core/text.h"

namespace zelvor {

std::size_t DirectionOfKey(std::string_view key) {
  if (key.size() < 2 || key.back() != '=') return kDirectionCount;
  const std::string_view k = key.substr(0, key.size() - 1);
  switch (k.size()) {
    case 1:
      switch (k[0]) {
        case 'n':
          return kNorth;
        case 'e':
          return kEast;
        case 's':
          return kSouth;
        case 'w':
          return kWest;
        default:
          return kDirectionCount;
      }
    case 2:
      if (k == "ne") return kNortheast;
      if (k == "se") return kSoutheast;
      if (k == "sw") return kSouthwest;
      if (k == "nw") return kNorthwest;
      if (k == "up") return kUp;
      if (k == "in") return kIn;
      return kDirectionCount;
    case 3:
      return k == "out" ? kOut : kDirectionCount;
    case 4:
      return k == "down" ? kDown : kDirectionCount;
    default:
      return kDirectionCount;
  }
}

ExitTargets ReadExitTargets(std::string_view exits) {
  // The first field (at apostrophes) whose trimmed text is a key gives that
  // key's target, the field after it; later fields with the same key do not
  // count, even when the first one's target is empty. One walk over the
  // bytes: fields are short, so each is scanned rather than searched for.
  ExitTargets targets{};
  std::array<bool, kDirectionCount> found{};
  const char* const data = exits.data();
  const std::size_t size = exits.size();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < size && data[end] != '\'') ++end;
    std::size_t first = start;
    std::size_t last = end;
    while (first < last && IsTrimmed(data[first])) ++first;
    while (last > first && IsTrimmed(data[last - 1])) --last;
    // Every key is two to five characters ending in "=": most fields (the
    // targets among them) are passed over at once.
    if (last - first >= 2 && last - first <= 5 && data[last - 1] == '=') {
      const std::size_t d = DirectionOfKey(std::string_view(data + first, last - first));
      if (d != kDirectionCount && !found[d]) {
        found[d] = true;
        if (end < size) {
          std::size_t close = end + 1;
          while (close < size && data[close] != '\'') ++close;
          targets[d] = exits.substr(end + 1, close - end - 1);
        }
      }
    }
    if (end == size) return targets;
    start = end + 1;
  }
}

void ExitIndex::Reserve(const RoomTable& exits, std::size_t entry) {
  if (entry >= targets_.size()) {
    targets_.resize(exits.Count());
    links_.resize(exits.Count());
    state_.resize(exits.Count());
  }
}

const ExitTargets& ExitIndex::Read(const RoomTable& exits, std::size_t entry) {
  Reserve(exits, entry);
  targets_[entry] = ReadExitTargets(exits.ValueAt(entry));
  state_[entry] |= kTargetsRead;
  return targets_[entry];
}

const ExitLinks& ExitIndex::Links(const RoomTable& names, const RoomTable& exits,
                                  std::size_t entry) {
  const ExitTargets& targets = At(exits, entry);
  ExitLinks& links = links_[entry];
  if ((state_[entry] & kLinksFound) == 0) {
    const bool oneHash = names.HashesLike(exits);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      links.named[d] = RoomTable::kNone;
      links.exits[d] = RoomTable::kNone;
      if (targets[d].empty()) continue;
      const std::uint64_t hash = exits.Hash(targets[d]);
      links.named[d] = names.Lookup(targets[d], oneHash ? hash : names.Hash(targets[d]));
      links.exits[d] = exits.Lookup(targets[d], hash);
    }
    state_[entry] |= kLinksFound;
  }
  return links;
}

void ExitIndex::Clear() {
  targets_.clear();
  links_.clear();
  state_.clear();
}

}  // namespace zelvor
