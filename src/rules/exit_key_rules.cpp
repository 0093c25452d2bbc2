// Optional checks of the keys of one exits element inside a location: keys
// that are no direction (the game ignores them) and a direction named twice
// (only its first value is read). TestBlockStructure hands over each exits
// line inside a block.
#include <algorithm>
#include <array>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

// The direction whose key is key ("n=" ... "out="); kDirectionCount for any
// other text. Cheaper than comparing with all twelve keys.
std::size_t DirectionOfKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 5 || key.back() != '=') return kDirectionCount;
  switch (key[0]) {
    case 'n':
    case 's':
    case 'e':
    case 'w':
    case 'u':
    case 'd':
    case 'i':
    case 'o':
      break;
    default:
      return kDirectionCount;
  }
  const auto known = std::find(kExitKeys.begin(), kExitKeys.end(), key);
  return static_cast<std::size_t>(known - kExitKeys.begin());
}

}  // namespace

void Checker::TestExitKeysOf(std::size_t i, std::string_view stripped,
                             std::string_view number) {
  // The exits text as the parser files it, and where it stands in the line.
  const std::string_view exits = AttributesOf(stripped, kExitsHead);
  const std::size_t offset = StrippedOffset(Locations[i]) +
                             static_cast<std::size_t>(exits.data() - stripped.data());
  std::array<bool, kDirectionCount> seen{};
  // Fields at apostrophes alternate between keys and values: the keys are
  // the first field and every second one after it.
  std::size_t start = 0;
  for (;;) {
    const std::size_t open = exits.find('\'', start);
    const std::size_t fieldEnd = open == std::string_view::npos ? exits.size() : open;
    const std::string_view key = Trim(exits.substr(start, fieldEnd - start));
    if (!key.empty()) {
      const auto keyBegin = offset + static_cast<std::size_t>(key.data() - exits.data());
      const std::size_t direction = DirectionOfKey(key);
      if (direction == kDirectionCount) {
        IssueWarning("Location " + std::string(number) + " has an exit key '" +
                         std::string(key) + "' that is no direction; the game ignores it",
                     {RuleId::kUnknownExitKey, i, keyBegin, keyBegin + key.size(), number});
      } else if (seen[direction]) {
        IssueWarning("Location " + std::string(number) + " has a second '" + std::string(key) +
                         "' exit; only the first is read",
                     {RuleId::kDuplicateExitKey, i, keyBegin, keyBegin + key.size(), number});
      }
      if (direction != kDirectionCount) seen[direction] = true;
    }
    if (open == std::string_view::npos) return;
    // Past the value: its closing apostrophe, or the text's end.
    const std::size_t close = exits.find('\'', open + 1);
    if (close == std::string_view::npos) return;
    start = close + 1;
  }
}

}  // namespace zelvor
