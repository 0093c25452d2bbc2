// Every rule of the checker, with its stable id and name: the entries of
// core/rules.def, where a rule is added.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zelvor {

enum class Severity { kError, kWarning };

// One entry per rule, in the order of core/rules.def.
enum class RuleId : std::size_t {
#define ZELVOR_STANDARD_RULE(Name, ...) k##Name,
#define ZELVOR_OPTIONAL_RULE(Name, ...) k##Name,
#include "core/rules.def"
  kCount
};

struct RuleInfo {
  RuleId rule;
  std::string_view id;    // "ZV" and three digits
  std::string_view name;  // lower-case words joined by "-"
  Severity severity;
  std::string_view summary;  // one sentence, for listings and SARIF
  bool standard = true;      // false: an optional check, off unless enabled
};

// The whole table, in RuleId order.
std::span<const RuleInfo> AllRules();
const RuleInfo& Rule(RuleId rule);
// A rule by its id or its name (letter case of the id ignored); nothing when
// neither matches.
std::optional<RuleId> FindRule(std::string_view idOrName);

}  // namespace zelvor
