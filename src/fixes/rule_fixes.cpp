/*
 * Maps each rule to its fix. Both exit-key rules get safe fixes, the two way-back rules share one
 * unsafe fix, and every other rule gets none.
 */
#include "fixes/rule_fixes.h"

namespace zelvor {

std::optional<RuleFix> FixOfRule(RuleId rule) {
  switch (rule) {
    case RuleId::kUnknownExitKey:
      return RuleFix{FixSafety::kSafe, &ExitKeySpellingFix};
    case RuleId::kDuplicateExitKey:
      return RuleFix{FixSafety::kSafe, &UnreadDuplicateFix};
    case RuleId::kOneWayExit:
    case RuleId::kInOutWithoutWayBack:
      return RuleFix{FixSafety::kUnsafe, &WayBackFix};
    default:
      return std::nullopt;
  }
}

}  // namespace zelvor
