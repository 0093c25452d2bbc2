// unknown-exit-key: a direction's key in capitals or spelled out ("N=",
// "east=", "North =") written as the direction's key. Safe: the exit is read
// as the author evidently meant, and only when the direction is not there
// already and the exit it makes adds no finding.
#include <array>
#include <cctype>

#include "core/text.h"
#include "fixes/rule_fixes.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
namespace {

struct DirectionWord {
  std::string_view word;
  Direction direction;
};
constexpr std::array<DirectionWord, 20> kDirectionWords = {{
    {"n", kNorth}, {"north", kNorth}, {"ne", kNortheast}, {"northeast", kNortheast},
    {"e", kEast},  {"east", kEast},   {"se", kSoutheast}, {"southeast", kSoutheast},
    {"s", kSouth}, {"south", kSouth}, {"sw", kSouthwest}, {"southwest", kSouthwest},
    {"w", kWest},  {"west", kWest},   {"nw", kNorthwest}, {"northwest", kNorthwest},
    {"up", kUp},   {"down", kDown},   {"in", kIn},        {"out", kOut},
}};

// The direction a key evidently means: its letters, in any case, with
// blanks, "-" and "_" left out, are a direction's key or its name.
std::optional<Direction> MeantDirection(std::string_view key) {
  if (key.empty() || key.back() != '=') return std::nullopt;
  std::string letters;
  for (const char c : key.substr(0, key.size() - 1)) {
    if (IsTrimmed(c) || c == '-' || c == '_') continue;
    if (std::isalpha(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const DirectionWord& word : kDirectionWords) {
    if (word.word == letters) return word.direction;
  }
  return std::nullopt;
}

// The value that follows the key ending at keyEnd in the line: the text
// between the next two apostrophes (to the attributes' end when the second
// is missing); nothing when only blanks do not stand before the first.
std::optional<std::string> ValueAfter(std::string_view attributes, std::size_t keyEnd) {
  std::size_t at = keyEnd;
  while (at < attributes.size() && IsTrimmed(attributes[at])) ++at;
  if (at >= attributes.size() || attributes[at] != '\'') return std::nullopt;
  const std::size_t close = attributes.find('\'', at + 1);
  return std::string(attributes.substr(
      at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1));
}

}  // namespace

std::optional<Fix> ExitKeySpellingFix(const FixContext& context, const MapFinding& finding) {
  if (!finding.location || finding.end <= finding.begin) return std::nullopt;
  const std::string_view key = context.text.substr(finding.begin, finding.end - finding.begin);
  const std::optional<Direction> direction = MeantDirection(key);
  if (!direction) return std::nullopt;
  const std::string_view written = kExitKeys[*direction];

  Fix fix;
  fix.rule = finding.rule;
  fix.safety = FixSafety::kSafe;
  fix.title = "Write the key as '" + std::string(written) + "'";
  fix.message = finding.message;
  fix.findingBegin = finding.begin;
  fix.findingEnd = finding.end;
  fix.edits.push_back({finding.begin, finding.end, std::string(written)});

  const std::string& room = *finding.location;
  const std::size_t line = context.layout.LineAt(finding.begin);
  if (context.layout.ExitsLineOf(room) != line) {
    // An exits line the parser does not file for the room: mending its key
    // changes nothing the game reads.
    return fix;
  }
  const auto exits = context.checked.exits.find(room);
  const std::optional<ExitsAttributes> attributes =
      AttributesOfExitsLine(context.text, context.layout.Range(line));
  if (exits == context.checked.exits.end() || !attributes ||
      attributes->text != exits->second.text) {
    return std::nullopt;
  }
  // The direction named anywhere already (even as a value) would make the
  // mended key a second one, or the one read in place of the first.
  if (AttributeRange(attributes->text, written)) return std::nullopt;
  const std::size_t keyEnd =
      finding.end - static_cast<std::size_t>(attributes->text.data() - context.text.data());
  const std::optional<std::string> target = ValueAfter(attributes->text, keyEnd);
  if (!target) return std::nullopt;
  if (target->empty()) return fix;
  // The exit it makes must lead to a location, and back (for the directions
  // whose way back is checked).
  if (context.checked.named.count(*target) == 0) return std::nullopt;
  const bool wayBackChecked =
      *direction < kIn || context.checks.IsEnabled(RuleId::kInOutWithoutWayBack);
  if (wayBackChecked) {
    const auto back = context.checked.exits.find(*target);
    const std::size_t opposite = OppositeDirection(*direction);
    if (back == context.checked.exits.end() || back->second.targets[opposite] != room) {
      return std::nullopt;
    }
  }
  fix.adds.push_back({room, *direction, *target});
  return fix;
}

}  // namespace zelvor
