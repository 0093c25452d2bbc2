// The fix engine: the fixes the rules declare, made on one map and checked
// before they are offered or made. A fix is kept only when the mended map
// gives no finding the map did not give, the finding it mends is gone, and
// every exit the game read is read as before (the fix's own new exits
// aside). The command line, the language server and any other front end
// make their fixes here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "fixes/fix.h"

namespace zelvor {

// One map as a front end holds it: its file name, its decoded text and the
// optional checks of its world.
struct MapToFix {
  std::string_view name;
  std::string_view text;
  CheckSelection checks;
};

// Whether rule has a fix that a run allowing fixes up to `most` makes.
bool HasFix(RuleId rule, FixSafety most);

// The fixes, each alone, of the findings whose range meets [begin, end] and
// of no other, on the text as it stands, in the findings' order: an
// editor's quick fixes.
std::vector<Fix> FixesAt(const MapToFix& map, std::size_t begin, std::size_t end);

struct FixedMap {
  std::string text;               // the mended text (the map's when nothing was made)
  std::vector<TextEdit> changes;  // text as edits of the map's text
  std::vector<Fix> made;          // the fixes made, in the order made
};

// Every fix up to `most` made, round after round, until none is left that
// passes the check: a second run makes nothing.
FixedMap FixAll(const MapToFix& map, FixSafety most);

}  // namespace zelvor
