/*
 * Turns check words from zelvor.toml or the command line into lists of optional rule ids, and
 * applies such lists to a selection. OptionalChecksListed cuts a comma-separated list, trims each
 * word and resolves it through OptionalChecksNamed, which knows "all", ids and names. On the first
 * bad word both give an empty list with error set.
 */
#include "core/check_selection.h"

#include "core/text.h"

namespace zelvor {

void CheckSelection::Apply(bool enable, const std::vector<RuleId>& rules) {
  // Rules apply in list order, so a rule named twice is enabled or disabled as its last mention
  // says.
  for (const RuleId rule : rules) {
    if (enable) {
      Enable(rule);
    } else {
      Disable(rule);
    }
  }
}

std::vector<RuleId> OptionalChecksNamed(std::string_view word, std::string& error) {
  std::vector<RuleId> rules;
  if (word == "all") {
    for (const RuleInfo& info : AllRules()) {
      if (!info.standard) rules.push_back(info.rule);
    }
    return rules;
  }
  const std::optional<RuleId> rule = FindRule(word);
  if (!rule) {
    error.assign("unknown check '").append(word).append("'");
  } else if (Rule(*rule).standard) {
    error.clear();
    error.push_back('\'');
    error.append(word).append("' is a standard rule, which always runs");
  } else {
    rules.push_back(*rule);
  }
  return rules;
}

std::vector<RuleId> OptionalChecksListed(std::string_view list, std::string& error) {
  std::vector<RuleId> rules;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view word = Trim(list.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // "a,,b", a trailing "a," or a list of blanks each give an empty word here and fail the whole
    // list.
    if (word.empty()) {
      error.assign("empty check name in '").append(list).append("'");
      return {};
    }
    const std::vector<RuleId> named = OptionalChecksNamed(word, error);
    // An empty result means OptionalChecksNamed set error, so the list stops at this word.
    if (named.empty()) return {};
    rules.insert(rules.end(), named.begin(), named.end());
    if (comma == std::string_view::npos) return rules;
    start = comma + 1;
  }
}

}  // namespace zelvor
