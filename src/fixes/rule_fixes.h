// Which rules have a fix, how safe it is, and the hook that makes it: one
// entry per rule, so that a rule's fix moves with the rule.
#pragma once

#include <optional>
#include <string_view>

#include "core/check_selection.h"
#include "fixes/fix.h"
#include "fixes/map_check.h"
#include "fixes/map_layout.h"

namespace zelvor {

// What a rule's fix reads: the map's text, what checking it gave, where its
// lines stand and the optional checks of the run.
struct FixContext {
  std::string_view text;
  const CheckedMap& checked;
  const MapLayout& layout;
  const CheckSelection& checks;
};

// The fix of one finding of the rule, made on the text as it stands; nothing
// when the finding has no mend that is sure to be right. The engine checks
// the mended map before it offers or makes the fix.
using FixMaker = std::optional<Fix> (*)(const FixContext& context, const MapFinding& finding);

// The fix of rule, when it has one.
struct RuleFix {
  FixSafety safety;
  FixMaker make;
};
std::optional<RuleFix> FixOfRule(RuleId rule);

// The rules' hooks (src/fixes/*_fix.cpp).
std::optional<Fix> ExitKeySpellingFix(const FixContext& context, const MapFinding& finding);
std::optional<Fix> UnreadDuplicateFix(const FixContext& context, const MapFinding& finding);
std::optional<Fix> WayBackFix(const FixContext& context, const MapFinding& finding);

}  // namespace zelvor
