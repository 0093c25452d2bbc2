// one-way-exit and in-out-without-way-back: the way back added to the
// target, in its opposite slot, when that slot is free (no exit is read
// there). Unsafe: a one-way passage may be what the author wants. Never
// over an exit that is there: with the slot taken there is no fix.
#include <algorithm>

#include "core/text.h"
#include "fixes/rule_fixes.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

// The line end that follows offset's line: "\r", or "\r\n" in a file whose
// lines end so; empty at the text's end.
std::string_view LineEndAfter(std::string_view text, std::size_t lineEnd) {
  if (lineEnd >= text.size() || text[lineEnd] != '\r') return {};
  return lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n' ? text.substr(lineEnd, 2)
                                                                : text.substr(lineEnd, 1);
}

// The blanks and tabs a line starts with.
std::string_view Indentation(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return line.substr(0, n);
}

// The edit that adds key='number' to the exits that the parser files for
// room target; nothing when it cannot be written with certainty.
std::optional<TextEdit> AddExitEdit(const FixContext& context, const std::string& target,
                                    std::string_view key, const std::string& number) {
  const std::string_view text = context.text;
  const auto exits = context.checked.exits.find(target);
  const std::optional<std::size_t> exitsLine = context.layout.ExitsLineOf(target);
  if (exits == context.checked.exits.end() || !exitsLine) {
    if (exits != context.checked.exits.end() || exitsLine) return std::nullopt;
    // No exits line: one before the end line of the location's (last)
    // block, ended and indented as the line before that.
    const std::optional<std::size_t> start = context.layout.StartLineOf(target);
    const std::optional<std::size_t> end =
        start ? context.layout.EndLineAfter(*start) : std::nullopt;
    if (!end) return std::nullopt;
    const std::size_t before = *end - 1;
    const std::size_t beforeEnd =
        context.layout.LineBegin(before) + context.layout.Line(before).size();
    const std::string_view lineEnd = LineEndAfter(text, beforeEnd);
    if (lineEnd.empty()) return std::nullopt;
    std::string_view previous = context.layout.Line(before);
    if (previous.starts_with('\n')) previous.remove_prefix(1);
    const std::size_t at = beforeEnd + lineEnd.size();
    std::string line(Indentation(previous));
    line.append("<exits ").append(key).append("'").append(number).append("'/>");
    line.append(lineEnd);
    return TextEdit{at, at, std::move(line)};
  }
  const std::optional<ExitsAttributes> attributes =
      AttributesOfExitsLine(text, context.layout.Range(*exitsLine));
  if (!attributes || attributes->text != exits->second.text) return std::nullopt;
  const std::string_view written = attributes->text;
  const std::size_t writtenAt = static_cast<std::size_t>(written.data() - text.data());
  if (const std::optional<TextRange> there = AttributeRange(written, key)) {
    // The key is there with nothing read from it: its empty value filled,
    // when it is written key='' exactly.
    const std::string_view attribute = written.substr(there->begin, there->end - there->begin);
    if (attribute.size() != key.size() + 2 || !attribute.ends_with("''")) return std::nullopt;
    const std::size_t at = writtenAt + there->end - 1;
    return TextEdit{at, at, number};
  }
  // At the end of an element closed by "/>", whose values are all closed.
  if (!attributes->selfClosed || std::count(written.begin(), written.end(), '\'') % 2 != 0) {
    return std::nullopt;
  }
  std::string attribute = " ";
  attribute.append(key).append("'").append(number).append("'");
  return TextEdit{attributes->insertAt, attributes->insertAt, std::move(attribute)};
}

}  // namespace

std::optional<Fix> WayBackFix(const FixContext& context, const MapFinding& finding) {
  if (!finding.location || finding.end <= finding.begin) return std::nullopt;
  const std::string& room = *finding.location;
  // The finding stands on the exit's key='value'.
  const std::string_view attribute =
      context.text.substr(finding.begin, finding.end - finding.begin);
  const std::size_t equals = attribute.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::size_t direction = DirectionOfKey(Trim(attribute.substr(0, equals + 1)));
  if (direction == kDirectionCount) return std::nullopt;
  const auto exits = context.checked.exits.find(room);
  if (exits == context.checked.exits.end()) return std::nullopt;
  const std::string& target = exits->second.targets[direction];
  if (target.empty() || context.checked.named.count(target) == 0) return std::nullopt;
  const Direction back = OppositeDirection(static_cast<Direction>(direction));
  // The slot taken (an exit read there, to any location): no fix.
  if (const auto targetExits = context.checked.exits.find(target);
      targetExits != context.checked.exits.end() && !targetExits->second.targets[back].empty()) {
    return std::nullopt;
  }
  const std::optional<TextEdit> edit = AddExitEdit(context, target, kExitKeys[back], room);
  if (!edit) return std::nullopt;
  Fix fix;
  fix.rule = finding.rule;
  fix.safety = FixSafety::kUnsafe;
  fix.title =
      "Add the way back: " + std::string(kExitKeys[back]) + "'" + room + "' in location " + target;
  fix.message = finding.message;
  fix.findingBegin = finding.begin;
  fix.findingEnd = finding.end;
  fix.edits.push_back(*edit);
  fix.adds.push_back({target, back, room});
  return fix;
}

}  // namespace zelvor
