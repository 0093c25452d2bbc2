// unused-directive: a zelvor-disable directive must name a rule by its id
// or name and must have suppressed a finding of this run. A directive for
// an optional check this run does not make is not judged: whether it is
// needed cannot be told. Last in the rule table, so it sees every other
// finding's directive used.
#include <string>

#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class UnusedDirectiveCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void WholeFile(HeldFindings& held) override {
    for (const Suppressions::Entry& entry : file_.Directives().Entries()) {
      const FindingPlace place =
          Checker::RangePlace(RuleId::kUnusedDirective, entry.lineIndex, entry.begin, entry.end);
      if (!entry.rule) {
        held.push_back({place,
                        entry.name.empty()
                            ? "Location " + entry.location + " has a directive that names no rule"
                            : "Location " + entry.location + " has a directive for '" + entry.name +
                                  "', which is no rule",
                        entry.location});
      } else if (!entry.used &&
                 (Rule(*entry.rule).standard || file_.Checks().IsEnabled(*entry.rule))) {
        held.push_back({place,
                        "Location " + entry.location + " has a directive for '" + entry.name +
                            "' that suppresses nothing",
                        entry.location});
      }
    }
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnusedDirectiveCheck(const Checker& file) {
  return std::make_unique<UnusedDirectiveCheck>(file);
}

}  // namespace zelvor
