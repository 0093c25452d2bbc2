/*
 * Parses "<!-- zelvor-disable ... -->" comment lines into directive entries and answers whether a
 * rule's finding at a location is suppressed. Add records each named rule under a key built from
 * rule and location. Suppress looks that key up and marks every directive in its group as used.
 * Clear empties both for the next file.
 */
#include "core/suppressions.h"

#include <cstring>

#include "core/text.h"

namespace zelvor {
namespace {

constexpr std::string_view kOpen = "<!--";
constexpr std::string_view kClose = "-->";
constexpr std::string_view kKeyword = "zelvor-disable";

bool IsSeparator(char c) { return c == ',' || IsTrimmed(c); }

}  // namespace

std::optional<std::vector<DirectiveName>> ReadDirective(std::string_view line) {
  const std::string_view text = Trim(line);
  // The size check rejects "<!-->", which starts with the opening and ends with the closing but
  // shares its dashes between them.
  if (!text.starts_with(kOpen) || !text.ends_with(kClose) ||
      text.size() < kOpen.size() + kClose.size()) {
    return std::nullopt;
  }
  const auto textBegin = static_cast<std::size_t>(text.data() - line.data());
  const std::string_view inner =
      Trim(text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size()));
  if (!inner.starts_with(kKeyword)) return std::nullopt;
  // The keyword must end at whitespace or at the comment's end, so "zelvor-disabled" is not a
  // directive.
  if (inner.size() > kKeyword.size() && !IsTrimmed(inner[kKeyword.size()])) return std::nullopt;

  std::vector<DirectiveName> names;
  const auto innerBegin = static_cast<std::size_t>(inner.data() - line.data());
  std::size_t at = kKeyword.size();
  while (at < inner.size()) {
    while (at < inner.size() && IsSeparator(inner[at])) ++at;
    const std::size_t begin = at;
    while (at < inner.size() && !IsSeparator(inner[at])) ++at;
    if (at > begin) {
      // Offsets count from the line's start: in "<!-- zelvor-disable ZV001 -->" the name spans 20
      // to 25.
      names.push_back({inner.substr(begin, at - begin), innerBegin + begin, innerBegin + at});
    }
  }
  // A directive naming nothing gets one empty name spanning the whole comment, which Add then
  // records without a rule.
  if (names.empty()) names.push_back({{}, textBegin, textBegin + text.size()});
  return names;
}

const std::string& Suppressions::KeyOf(RuleId rule, std::string_view location) {
  const auto number = static_cast<std::size_t>(rule);
  // The rule number's bytes form a fixed-width prefix before the location, so no two rule and
  // location pairs give the same key. The returned reference is to key_, which the next call
  // rewrites.
  key_.assign(sizeof number, '\0');
  std::memcpy(key_.data(), &number, sizeof number);
  key_.append(location);
  return key_;
}

bool Suppressions::Add(std::string_view location, std::size_t lineIndex, std::string_view line) {
  const std::optional<std::vector<DirectiveName>> names = ReadDirective(line);
  if (!names) return false;
  for (const DirectiveName& name : *names) {
    const std::optional<RuleId> rule = name.text.empty() ? std::nullopt : FindRule(name.text);
    if (rule) groups_[KeyOf(*rule, location)].entries.push_back(entries_.size());
    entries_.push_back({std::string(location), rule, std::string(name.text), lineIndex, name.begin,
                        name.end, false});
  }
  return true;
}

bool Suppressions::Suppress(RuleId rule, std::string_view location) {
  const auto found = groups_.find(KeyOf(rule, location));
  if (found == groups_.end()) return false;
  Group& group = found->second;
  // Marked once: the findings of one location may be as many as its
  // directives.
  if (!group.used) {
    for (const std::size_t entry : group.entries) entries_[entry].used = true;
    group.used = true;
  }
  return true;
}

void Suppressions::Clear() {
  entries_.clear();
  // Clearing walks every bucket even when empty: only after a file that had
  // directives.
  if (!groups_.empty()) groups_.clear();
}

}  // namespace zelvor
