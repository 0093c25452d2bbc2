// TestDirectives, an optional check of the file's zelvor-disable directives:
// each name must be a rule's id or name and must have suppressed a finding
// of this run. A directive for an optional check this run does not make is
// not judged: whether it is needed cannot be told.
#include <string>

#include "core/checker.h"

namespace zelvor {

void Checker::TestDirectives() {
  if (!checks_.IsEnabled(RuleId::kUnusedDirective)) return;
  for (const Suppressions::Entry& entry : suppressions_.Entries()) {
    FindingPlace place =
        RangePlace(RuleId::kUnusedDirective, entry.lineIndex, entry.begin, entry.end);
    place.location = entry.location;
    if (!entry.rule) {
      IssueWarning(entry.name.empty()
                       ? "Location " + entry.location + " has a directive that names no rule"
                       : "Location " + entry.location + " has a directive for '" + entry.name +
                             "', which is no rule",
                   place);
    } else if (!entry.used && (Rule(*entry.rule).standard || checks_.IsEnabled(*entry.rule))) {
      IssueWarning("Location " + entry.location + " has a directive for '" + entry.name +
                       "' that suppresses nothing",
                   place);
    }
  }
}

}  // namespace zelvor
