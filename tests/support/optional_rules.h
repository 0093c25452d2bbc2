// The optional rules of the rule table, for tests that turn them all on or
// expect "all" to name them.
#pragma once

#include <vector>

#include "core/check_selection.h"
#include "core/rule_table.h"

namespace zelvor::test_support {

inline std::vector<RuleId> OptionalRules() {
  std::vector<RuleId> rules;
  for (const RuleInfo& info : AllRules()) {
    if (!info.standard) rules.push_back(info.rule);
  }
  return rules;
}

inline CheckSelection EveryOptionalCheck() {
  CheckSelection all;
  for (const RuleId rule : OptionalRules()) all.Enable(rule);
  return all;
}

}  // namespace zelvor::test_support
