// The rules' documentation, docs/rules.md, built into the program: what
// --explain prints and what the SARIF log describes each rule with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/rule_table.h"

namespace zelvor {

// The whole of docs/rules.md.
std::string_view RulesMarkdown();

// One rule's section as docs/rules.md gives it.
struct RuleSection {
  std::string_view text;      // from its "## ID name" heading to the next, ending with "\n"
  std::string_view id;        // from the heading
  std::string_view name;      // from the heading
  std::string_view severity;  // the "Severity:" line's word
  std::vector<std::string_view> messages;  // the "Message:" lines, without quotes
  // The prose between the messages and "Faulty:", its paragraphs' lines
  // joined by blanks, paragraphs apart by a blank line.
  std::string description;
  // The "Fix:" paragraph's first word, "safe" or "unsafe"; empty when the
  // rule has no automatic fix.
  std::string_view fix;
};

// Every "## " section of markdown, in order.
std::vector<RuleSection> ParseRuleSections(std::string_view markdown);

// The section of rule in the built-in documentation; empty text when it has
// none (the table and docs/rules.md are kept in step by a test).
RuleSection RuleDocumentation(RuleId rule);

}  // namespace zelvor
