// Optional checks of the keys of one exits element inside a location: keys
// that are no direction (the game ignores them) and a direction named twice
// (only its first value is read). The block walk hands over each exits line
// inside a block.
#include <algorithm>
#include <array>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"
#include "rules/block_walk.h"

namespace zelvor {

void Checker::TestExitKeysOf(std::size_t i, std::string_view stripped, std::string_view number,
                             std::vector<HeldFinding>& held) const {
  // The exits text as the parser files it, and where it stands in the line.
  // "exits" and its blank are six bytes; the last character is one byte
  // unless it is not ASCII.
  // A bare "exits" line has nothing past its word.
  const std::string_view exits =
      stripped.size() > kExitsHead && static_cast<unsigned char>(stripped.back()) < 0x80
          ? Trim(stripped.substr(kExitsHead, stripped.size() - kExitsHead - 1))
          : AttributesOf(stripped, kExitsHead);
  const std::size_t offset =
      StrippedOffset(Locations[i]) + static_cast<std::size_t>(exits.data() - stripped.data());
  std::array<bool, kDirectionCount> seen{};
  // Fields at apostrophes alternate between keys and values: the keys are
  // the first field and every second one after it.
  const auto apostrophe = [&exits](std::size_t from) {
    while (from < exits.size() && exits[from] != '\'') ++from;
    return from < exits.size() ? from : std::string_view::npos;
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t open = apostrophe(start);
    const std::size_t fieldEnd = open == std::string_view::npos ? exits.size() : open;
    const std::string_view key = Trim(exits.substr(start, fieldEnd - start));
    // Text after the last value (a stray "/", words of a line that only
    // begins like an exits element) is no key: the unclosed-element checks
    // speak of it.
    if (!key.empty() && open != std::string_view::npos) {
      const auto keyBegin = offset + static_cast<std::size_t>(key.data() - exits.data());
      const std::size_t direction = DirectionOfKey(key);
      if (direction == kDirectionCount) {
        held.push_back({{RuleId::kUnknownExitKey, i, keyBegin, keyBegin + key.size(), {}},
                        "Location " + std::string(number) + " has an exit key '" +
                            std::string(key) + "' that is no direction; the game ignores it",
                        std::string(number)});
      } else if (seen[direction]) {
        held.push_back({{RuleId::kDuplicateExitKey, i, keyBegin, keyBegin + key.size(), {}},
                        "Location " + std::string(number) + " has a second '" + std::string(key) +
                            "' exit; only the first is read",
                        std::string(number)});
      }
      if (direction != kDirectionCount) seen[direction] = true;
    }
    if (open == std::string_view::npos) return;
    // Past the value: its closing apostrophe, or the text's end.
    const std::size_t close = apostrophe(open + 1);
    if (close == std::string_view::npos) return;
    start = close + 1;
  }
}

}  // namespace zelvor
