/*
 * Parses the rules' markdown into one RuleSection per "## " heading, with views into the markdown
 * for most fields and a copied string for the joined description. ParseRuleSections finds each
 * section's span and ParseSection reads its lines; RuleDocumentation reparses the whole built-in
 * text on every call and picks the section whose id matches the rule's. The views stay valid only
 * as long as the markdown they point into.
 */
#include "findings/rule_docs.h"

#include <algorithm>

namespace zelvor {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text's length, so a prefix longer than the text simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// The lines of text, each without its line feed.
std::vector<std::string_view> Lines(std::string_view text) {
  // A trailing line feed adds no empty last line, since the loop stops once the text is used up.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

RuleSection ParseSection(std::string_view text) {
  RuleSection section;
  section.text = text;
  const std::vector<std::string_view> lines = Lines(text);
  // The text always starts with "## " here, so skipping three characters leaves "ID name"; with no
  // blank the whole heading is the id and the name stays empty.
  std::string_view heading = lines.front().substr(3);
  const std::size_t blank = heading.find(' ');
  section.id = heading.substr(0, blank);
  if (blank != std::string_view::npos) section.name = heading.substr(blank + 1);
  bool inProse = false;
  bool examples = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (StartsWith(line, "Severity: ")) {
      section.severity = line.substr(10);
    } else if (StartsWith(line, "Message: \"") && line.size() >= 11 && line.back() == '"') {
      // "Message: \"x\"" has 12 characters, and substr(10, 1) gives x, dropping both quotes.
      section.messages.push_back(line.substr(10, line.size() - 11));
    } else if (StartsWith(line, "Faulty:")) {
      examples = true;
    } else if (examples) {
      // Past the examples only the fix paragraph's first word is read.
      if (StartsWith(line, "Fix: ")) section.fix = line.substr(5, line.find('.') - 5);
    } else if (!section.severity.empty() && (inProse || !line.empty())) {
      // Paragraphs as plain text: the lines of one joined by blanks.
      inProse = true;
      std::string& prose = section.description;
      if (line.empty()) {
        // Several blank lines in a row give one paragraph break, since the check sees the line
        // feed already added.
        if (!prose.empty() && prose.back() != '\n') prose.append("\n\n");
      } else {
        if (!prose.empty() && prose.back() != '\n') prose.push_back(' ');
        prose.append(line);
      }
    }
  }
  // Drops the paragraph break a trailing blank line left behind.
  section.description = std::string(TrimEnd(section.description));
  return section;
}

}  // namespace

std::vector<RuleSection> ParseRuleSections(std::string_view markdown) {
  std::vector<RuleSection> sections;
  // A document not starting with a section begins at its first "\n## "; one with none yields no
  // sections.
  std::size_t start = StartsWith(markdown, "## ") ? 0 : markdown.find("\n## ");
  while (start != std::string_view::npos) {
    if (markdown[start] == '\n') ++start;
    const std::size_t end = markdown.find("\n## ", start);
    // A top-level heading between sections (a group of rules) ends the one
    // before it.
    const std::size_t group = markdown.find("\n# ", start);
    // npos is the largest size_t, so min picks whichever heading comes first, and npos only when
    // neither follows.
    const std::size_t bodyEnd = std::min(end, group);
    const std::string_view body = TrimEnd(markdown.substr(
        start, bodyEnd == std::string_view::npos ? std::string_view::npos : bodyEnd - start));
    sections.push_back(ParseSection(body));
    sections.back().text = markdown.substr(start, body.size() + 1);  // with its line feed
    // The next section starts at the next "## " even when a "# " group heading came first, so that
    // heading belongs to no section.
    start = end;
  }
  return sections;
}

RuleSection RuleDocumentation(RuleId rule) {
  for (RuleSection& section : ParseRuleSections(RulesMarkdown())) {
    if (section.id == Rule(rule).id) return section;
  }
  // An empty section when no heading carries the rule's id.
  return {};
}

}  // namespace zelvor
