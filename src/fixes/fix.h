// A fix: the edits that mend one finding, and whether the game still reads
// the map as before everywhere else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/exit_targets.h"
#include "core/rule_table.h"

namespace zelvor {

// Safe: the game reads the map as the author evidently meant and nothing
// else changes. Unsafe: it changes how the game plays (a way back may have
// been left out on purpose). Ordered: a run that allows unsafe fixes allows
// safe ones too.
enum class FixSafety { kSafe, kUnsafe };

// Replace [begin, end) of a map's decoded text with text.
struct TextEdit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;
  bool operator==(const TextEdit&) const = default;
};

// An exit the game reads once the fix is made and did not read before.
struct AddedExit {
  std::string room;
  Direction direction = kNorth;
  std::string target;
  bool operator==(const AddedExit&) const = default;
};

// The direction whose exit leads back: OppositeDirection (core/exit_targets.h).

struct Fix {
  RuleId rule = RuleId::kOneWayExit;
  FixSafety safety = FixSafety::kSafe;
  std::string title;  // what an editor shows, "Write the key as 'n='"
  // The finding it mends: its message and range in the decoded text.
  std::string message;
  std::size_t findingBegin = 0;
  std::size_t findingEnd = 0;
  std::vector<TextEdit> edits;  // in the text's order, none overlapping
  // The exits it means to add; any other change to the exits the game
  // reads turns the fix down.
  std::vector<AddedExit> adds;
};

}  // namespace zelvor
