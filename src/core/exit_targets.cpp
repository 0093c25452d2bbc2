#include "core/exit_targets.h"

#include "core/room_table.h"
#include "core/text.h"

namespace zelvor {

ExitTargets ReadExitTargets(std::string_view exits) {
  // The first field (at apostrophes) whose trimmed text is a key gives that
  // key's target, the field after it; later fields with the same key do not
  // count, even when the first one's target is empty.
  ExitTargets targets{};
  std::array<bool, kDirectionCount> found{};
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = exits.find('\'', start);
    const std::string_view field = Trim(
        exits.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // Every key is two to five characters ending in "=": most fields (the
    // targets among them) are passed over at once.
    const bool mayBeKey = field.size() >= 2 && field.size() <= 5 && field.back() == '=';
    for (std::size_t d = 0; mayBeKey && d < kDirectionCount; ++d) {
      if (!found[d] && field == kExitKeys[d]) {
        found[d] = true;
        if (end != std::string_view::npos) targets[d] = NthField(exits.substr(end + 1), '\'', 1);
        break;
      }
    }
    if (end == std::string_view::npos) return targets;
    start = end + 1;
  }
}

namespace {
constexpr std::uint8_t kTargetsRead = 1;
constexpr std::uint8_t kLinksFound = 2;
}  // namespace

void ExitIndex::Reserve(const RoomTable& exits, std::size_t entry) {
  if (entry >= targets_.size()) {
    targets_.resize(exits.Count());
    links_.resize(exits.Count());
    state_.resize(exits.Count());
  }
}

const ExitTargets& ExitIndex::At(const RoomTable& exits, std::size_t entry) {
  Reserve(exits, entry);
  if ((state_[entry] & kTargetsRead) == 0) {
    targets_[entry] = ReadExitTargets(exits.ValueAt(entry));
    state_[entry] |= kTargetsRead;
  }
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
