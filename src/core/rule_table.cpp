/*
 * Builds the rule table at compile time by expanding core/rules.def once per rule, in the same
 * order as RuleId, and checks at compile time that ids strictly rise. Lookups by RuleId index the
 * array directly, while lookups by text scan it from the start.
 */
#include "core/rule_table.h"

#include <array>
#include <cctype>

namespace zelvor {
namespace {

constexpr std::size_t kRuleCount = static_cast<std::size_t>(RuleId::kCount);

constexpr std::array<RuleInfo, kRuleCount> kRules = {{
#define ZELVOR_STANDARD_RULE(Name, id, name, severity, summary) \
  {RuleId::k##Name, id, name, Severity::k##severity, summary, true},
#define ZELVOR_OPTIONAL_RULE(Name, id, name, severity, summary) \
  {RuleId::k##Name, id, name, Severity::k##severity, summary, false},
#include "core/rules.def"
}};

// Ids rise through the table: no id is given twice.
constexpr bool IdsRise() {
  // Strict less-than rejects both a repeated id and an id listed out of order.
  for (std::size_t i = 1; i < kRuleCount; ++i) {
    if (!(kRules[i - 1].id < kRules[i].id)) return false;
  }
  return true;
}
static_assert(IdsRise(), "core/rules.def lists each rule once, in the order of its id");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The unsigned char cast keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const RuleInfo> AllRules() { return kRules; }

const RuleInfo& Rule(RuleId rule) { return kRules[static_cast<std::size_t>(rule)]; }

std::optional<RuleId> FindRule(std::string_view idOrName) {
  for (const RuleInfo& info : kRules) {
    if (SameIgnoringCase(info.id, idOrName) || info.name == idOrName) return info.rule;
  }
  return std::nullopt;
}

}  // namespace zelvor
