#include "core/exit_targets.h"

#include <algorithm>

#include "core/room_table.h"
#include "core/text.h"

namespace zelvor {

namespace {

// DirectionOfKey for a key of two to five characters whose last is '=':
// the letters before it told apart by their count and a switch.
inline std::size_t DirectionOfLetters(const char* k, std::size_t letters) {
  switch (letters) {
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
      switch (k[0]) {
        case 'n':
          return k[1] == 'e' ? kNortheast : k[1] == 'w' ? kNorthwest : kDirectionCount;
        case 's':
          return k[1] == 'e' ? kSoutheast : k[1] == 'w' ? kSouthwest : kDirectionCount;
        case 'u':
          return k[1] == 'p' ? kUp : kDirectionCount;
        case 'i':
          return k[1] == 'n' ? kIn : kDirectionCount;
        default:
          return kDirectionCount;
      }
    case 3:
      return k[0] == 'o' && k[1] == 'u' && k[2] == 't' ? kOut : kDirectionCount;
    case 4:
      return k[0] == 'd' && k[1] == 'o' && k[2] == 'w' && k[3] == 'n' ? kDown : kDirectionCount;
    default:
      return kDirectionCount;
  }
}

}  // namespace

std::size_t DirectionOfKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 5 || key.back() != '=') return kDirectionCount;
  return DirectionOfLetters(key.data(), key.size() - 1);
}

ExitTargets ReadExitTargets(std::string_view exits) {
  ExitTargets targets;
  ReadExitTargets(exits, targets);
  return targets;
}

void ReadExitTargets(std::string_view exits, ExitTargets& targets) {
  // The first field (at apostrophes) whose trimmed text is a key gives that
  // key's target, the field after it; later fields with the same key do not
  // count, even when the first one's target is empty. One walk over the
  // bytes: fields are short, so each is scanned rather than searched for.
  targets.fill({});
  std::uint32_t found = 0;  // bit d: direction d's key met
  // The direction whose key was the field before, whose target is this
  // field; kDirectionCount when none.
  std::size_t pending = kDirectionCount;
  const char* const data = exits.data();
  const std::size_t size = exits.size();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < size && data[end] != '\'') ++end;
    if (pending != kDirectionCount) {
      targets[pending] = exits.substr(start, end - start);
      pending = kDirectionCount;
    }
    // Every key is two to five characters ending in "=", with trimmed
    // characters around: most fields (the targets among them) end in
    // neither and are passed over at once.
    if (end - start >= 2 && (data[end - 1] == '=' || IsTrimmed(data[end - 1]))) {
      std::size_t first = start;
      std::size_t last = end;
      while (first < last && IsTrimmed(data[first])) ++first;
      while (last > first && IsTrimmed(data[last - 1])) --last;
      if (last - first >= 2 && last - first <= 5 && data[last - 1] == '=') {
        const std::size_t d = DirectionOfLetters(data + first, last - first - 1);
        if (d != kDirectionCount && (found & (1u << d)) == 0) {
          found |= 1u << d;
          // A key in the last field has no target: it stays empty.
          pending = d;
        }
      }
    }
    if (end == size) return;
    start = end + 1;
  }
}

void ExitIndex::Reserve(const RoomTable& exits, std::size_t entry) {
  if (entry >= state_.size()) {
    // Entries past those of earlier files are made; those before keep their
    // old contents, which their state says are not read.
    const std::size_t count = std::max(exits.Count(), entry + 1);
    if (count > targets_.size()) {
      targets_.resize(count);
      links_.resize(count);
    }
    state_.resize(count, 0);
  }
}

const ExitTargets& ExitIndex::Read(const RoomTable& exits, std::size_t entry) {
  Reserve(exits, entry);
  ReadExitTargets(exits.ValueAt(entry), targets_[entry]);
  state_[entry] |= kTargetsRead;
  return targets_[entry];
}

const ExitLinks& ExitIndex::Links(const RoomTable& names, const RoomTable& exits,
                                  std::size_t entry) {
  const ExitTargets& targets = At(exits, entry);
  ExitLinks& links = links_[entry];
  if ((state_[entry] & kLinksFound) == 0) {
    const bool oneSet = names.SharesNumbers(exits);
    const bool oneHash = names.HashesLike(exits);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      links.named[d] = RoomTable::kNone;
      links.exits[d] = RoomTable::kNone;
      if (targets[d].empty()) continue;
      const std::uint64_t hash = exits.Hash(targets[d]);
      if (oneSet) {
        // One probe finds the target's number, and its entry in both tables.
        const std::uint32_t number = exits.Numbers().Find(targets[d], hash);
        links.named[d] = names.EntryOf(number);
        links.exits[d] = exits.EntryOf(number);
      } else {
        links.named[d] = names.Lookup(targets[d], oneHash ? hash : names.Hash(targets[d]));
        links.exits[d] = exits.Lookup(targets[d], hash);
      }
    }
    state_[entry] |= kLinksFound;
  }
  return links;
}

void ExitIndex::Clear() {
  // The targets and links stay made for the next file's entries.
  state_.clear();
}

}  // namespace zelvor
