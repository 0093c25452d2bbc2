// A unified diff of one file's bytes before and after edits, as `diff -u`
// writes it and `patch` reads it: lines are cut after each line feed (a map
// whose lines end with carriage returns alone is one line), three lines of
// context, "\ No newline at end of file" where the last line has none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fixes/fix.h"

namespace zelvor {

// The diff of before and before with changes made (sorted, apart from each
// other), headed "--- oldLabel" and "+++ newLabel"; empty when there are no
// changes.
std::string UnifiedDiff(std::string_view before, const std::vector<TextEdit>& changes,
                        std::string_view oldLabel, std::string_view newLabel);

}  // namespace zelvor
