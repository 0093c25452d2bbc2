// TestExitKeys, optional checks of the keys of each exits element inside a
// location: keys that are no direction (the game ignores them) and a
// direction named twice (only its first value is read).
#include <algorithm>
#include <array>
#include <string>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {

void Checker::TestExitKeys() {
  const bool unknownKeys = checks_.IsEnabled(RuleId::kUnknownExitKey);
  const bool duplicateKeys = checks_.IsEnabled(RuleId::kDuplicateExitKey);
  if (!unknownKeys && !duplicateKeys) return;
  bool inBlock = false;
  std::string number;
  std::string buffer;
  for (std::size_t i = 0; i < Locations.size(); ++i) {
    const std::string_view word = ElementWord(Locations[i]);
    if (word == "location") {
      const StrippedLine line(Locations[i], buffer);
      number = NthField(line.text, '\'', 2);
      inBlock = true;
    } else if (word == "/location") {
      inBlock = false;
    } else if (word == "exits" && inBlock) {
      const StrippedLine line(Locations[i], buffer);
      // The exits text as the parser files it, and where it stands in the line.
      const std::string_view exits = AttributesOf(line.text, kExitsHead);
      const std::size_t offset = StrippedOffset(Locations[i]) +
                                 static_cast<std::size_t>(exits.data() - line.text.data());
      std::array<bool, kDirectionCount> seen{};
      // Fields at apostrophes alternate between keys and values: the keys
      // are the first field and every second one after it.
      std::size_t start = 0;
      while (start <= exits.size()) {
        const std::size_t open = exits.find('\'', start);
        const std::size_t fieldEnd = open == std::string_view::npos ? exits.size() : open;
        const std::string_view key = Trim(exits.substr(start, fieldEnd - start));
        if (!key.empty()) {
          const auto keyBegin = offset + static_cast<std::size_t>(key.data() - exits.data());
          const FindingPlace at = {RuleId::kUnknownExitKey, i, keyBegin, keyBegin + key.size(),
                                   number};
          const auto known = std::find(kExitKeys.begin(), kExitKeys.end(), key);
          if (known == kExitKeys.end()) {
            if (unknownKeys) {
              IssueWarning("Location " + number + " has an exit key '" + std::string(key) +
                               "' that is no direction; the game ignores it",
                           at);
            }
          } else if (seen[static_cast<std::size_t>(known - kExitKeys.begin())]) {
            if (duplicateKeys) {
              FindingPlace second = at;
              second.rule = RuleId::kDuplicateExitKey;
              IssueWarning("Location " + number + " has a second '" + std::string(key) +
                               "' exit; only the first is read",
                           second);
            }
          } else {
            seen[static_cast<std::size_t>(known - kExitKeys.begin())] = true;
          }
        }
        if (open == std::string_view::npos) break;
        // Past the value: its closing apostrophe, or the text's end.
        const std::size_t close = exits.find('\'', open + 1);
        if (close == std::string_view::npos) break;
        start = close + 1;
      }
    }
    Yield();
  }
}

}  // namespace zelvor
