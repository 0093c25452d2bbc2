// duplicate-exit-key: a direction named twice in one exits element. The game
// reads the first only, so the second (its key and value, with the blanks
// before them) goes. Safe: no exit the game reads changes, which the engine
// checks, since a value that reads as the key can make a later field the one
// read.
#include "core/text.h"
#include "fixes/rule_fixes.h"

namespace zelvor {

std::optional<Fix> UnreadDuplicateFix(const FixContext& context, const MapFinding& finding) {
  if (finding.end <= finding.begin) return std::nullopt;
  const std::string_view text = context.text;
  const std::string_view line = context.layout.Line(context.layout.LineAt(finding.begin));
  const std::size_t lineBegin = static_cast<std::size_t>(line.data() - text.data());
  const std::size_t lineEnd = lineBegin + line.size();
  // From just past the previous value's closing apostrophe...
  std::size_t begin = finding.begin;
  while (begin > lineBegin && IsTrimmed(text[begin - 1])) --begin;
  if (begin == lineBegin || text[begin - 1] != '\'') return std::nullopt;
  // ... to just past this value's.
  std::size_t open = finding.end;
  while (open < lineEnd && IsTrimmed(text[open])) ++open;
  if (open >= lineEnd || text[open] != '\'') return std::nullopt;
  const std::size_t close = text.find('\'', open + 1);
  if (close == std::string_view::npos || close >= lineEnd) return std::nullopt;

  Fix fix;
  fix.rule = finding.rule;
  fix.safety = FixSafety::kSafe;
  fix.title = "Remove the unread second '" +
              std::string(text.substr(finding.begin, finding.end - finding.begin)) + "' exit";
  fix.message = finding.message;
  fix.findingBegin = finding.begin;
  fix.findingEnd = finding.end;
  fix.edits.push_back({begin, close + 1, ""});
  return fix;
}

}  // namespace zelvor
