/*
 * Builds a map's outline in one pass, reading the text as the checker does: lines end at carriage
 * returns, the second line is the header, and each line whose element word is "location" opens a
 * location that takes in later lines until "/location" or the next location. Every span is a byte
 * offset in the whole text, made from the line's base plus a place in the line. After construction
 * nothing changes: the queries scan the locations in text order, and Find uses the last-by-number
 * map filled once the scan ends.
 */
#include "lsp/map_outline.h"

#include <algorithm>
#include <array>

#include "core/checker.h"
#include "core/exit_targets.h"
#include "core/orbit_index.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor::lsp {
namespace {

// The value of key='value' found by the checker's attribute lookup in text
// (a view into line), placed at offset base of the file.
std::optional<HeaderValue> AttributeValue(std::string_view text, std::size_t base,
                                          std::string_view key) {
  const std::optional<TextRange> range = AttributeRange(text, key);
  if (!range) return std::nullopt;
  const std::string_view value = Checker::GetTextFromElement(text, key);
  // The value starts after the first apostrophe from the attribute's start, and its length is the
  // looked-up value's: for n='12' starting at 4 in a line based at 100, open is 6 and the span is
  // 107 to 109.
  const std::size_t open = text.find('\'', range->begin);
  const std::size_t begin = open == std::string_view::npos ? range->end : open + 1;
  return HeaderValue{std::string(value), {base + begin, base + begin + value.size()}};
}

// The words between an element's tags (for names and descriptions).
std::string InnerText(std::string_view line) {
  // Everything between the first '>' and the last '<', trimmed: "<name>Deck</name>" gives "Deck".
  // A lone "<name>" gives nothing, because its '<' comes before its '>'.
  const std::size_t open = line.find('>');
  const std::size_t close = line.rfind('<');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open) {
    return {};
  }
  return std::string(Trim(line.substr(open + 1, close - open - 1)));
}

}  // namespace

MapOutline::MapOutline(std::string_view text) {
  title_ = std::string(FirstQuotedText(text));
  MapLocation* current = nullptr;
  std::size_t lineNumber = 0;
  std::size_t previousLineEnd = 0;
  // start may equal the text's size, so a text ending in a carriage return still yields a final
  // empty line. The break below ends the loop.
  for (std::size_t start = 0; start <= text.size(); ++lineNumber) {
    const std::size_t cr = text.find('\r', start);
    const std::size_t end = cr == std::string_view::npos ? text.size() : cr;
    std::string_view line = text.substr(start, end - start);
    std::size_t base = start;
    // The line feed of a CRLF line end belongs to the line before.
    if (!line.empty() && line.front() == '\n') {
      line.remove_prefix(1);
      ++base;
    }
    const Span lineSpan{base, end};
    // The first line (lineNumber 0) is never read. Elements count only from the third line on.
    if (lineNumber == 1) {
      headerLine_ = lineSpan;
      launch_ = AttributeValue(line, base, "from=");
      orbit_ = AttributeValue(line, base, "to=");
    } else if (lineNumber > 1) {
      const std::string_view word = ElementWord(line);
      if (word == "location") {
        if (current != nullptr) current->lastLineEnd = previousLineEnd;
        locations_.emplace_back();
        current = &locations_.back();
        current->startLine = lineSpan;
        current->block = lineSpan;
        current->lastLineEnd = end;
        // The number runs from the line's first apostrophe to the next one, or to the line's end.
        // With no apostrophe the number stays empty, and its span is empty at the line's start.
        const std::size_t open = line.find('\'');
        if (open != std::string_view::npos) {
          const std::size_t close = line.find('\'', open + 1);
          const std::size_t valueEnd = close == std::string_view::npos ? line.size() : close;
          current->number = std::string(line.substr(open + 1, valueEnd - open - 1));
          current->numberValue = {base + open + 1, base + valueEnd};
        } else {
          current->numberValue = {base, base};
        }
      } else if (current != nullptr) {
        current->block.end = end;
        if (word == "name") {
          current->name = InnerText(line);
        } else if (word == "desc" && current->firstDesc.empty()) {
          current->firstDesc = InnerText(line);
        } else if (word == "exits") {
          // exitsBase maps offsets in exits, a view into the stripped copy, back to the file: the
          // line's base, plus StrippedOffset, plus the view's place in stripped.text.
          const StrippedLine stripped(line);
          const std::string_view exits = AttributesOf(stripped.text, kExitsHead);
          const std::size_t exitsBase =
              base + StrippedOffset(line) +
              static_cast<std::size_t>(exits.data() - stripped.text.data());
          current->exitsLine = lineSpan;
          current->exits.clear();
          const ExitTargets targets = ReadExitTargets(exits);
          for (std::size_t d = 0; d < kDirectionCount; ++d) {
            if (targets[d].empty()) continue;
            const std::optional<TextRange> range = AttributeRange(exits, kExitKeys[d]);
            if (!range) continue;
            const std::optional<HeaderValue> value = AttributeValue(exits, exitsBase, kExitKeys[d]);
            current->exits.push_back({static_cast<Direction>(d),
                                      std::string(targets[d]),
                                      {exitsBase + range->begin, exitsBase + range->end},
                                      value ? value->value : Span{}});
          }
          // In the order the line writes them.
          std::sort(current->exits.begin(), current->exits.end(),
                    [](const ExitLink& a, const ExitLink& b) {
                      return a.attribute.begin < b.attribute.begin;
                    });
          // Before the closing "/>" (or ">"), else at the line's end.
          const std::string_view trimmed = Trim(line);
          // The end of the trimmed line, moved back before "/>" or ">": for "<exits n='2'/>" it is
          // 12, the '/'.
          std::size_t insert =
              static_cast<std::size_t>(trimmed.data() - line.data()) + trimmed.size();
          if (trimmed.size() >= 2 && trimmed.substr(trimmed.size() - 2) == "/>") {
            insert -= 2;
          } else if (!trimmed.empty() && trimmed.back() == '>') {
            insert -= 1;
          }
          current->exitsInsert = base + insert;
        } else if (word == "/location") {
          // The end line stays in the block, but lastLineEnd stops at the line before. Clearing
          // current keeps the update below from moving it.
          current->lastLineEnd = previousLineEnd;
          current = nullptr;
        }
      }
      if (current != nullptr) current->lastLineEnd = end;
    }
    previousLineEnd = end;
    if (cr == std::string_view::npos) break;
    start = cr + 1;
  }
  // Later locations overwrite earlier ones, so each number maps to its last location. A location
  // without a number is entered under the empty string.
  for (std::size_t i = 0; i < locations_.size(); ++i) lastByNumber_[locations_[i].number] = i;
}

const MapLocation* MapOutline::Find(std::string_view number) const {
  const auto found = lastByNumber_.find(std::string(number));
  return found == lastByNumber_.end() ? nullptr : &locations_[found->second];
}

const MapLocation* MapOutline::StartingAt(std::size_t offset) const {
  for (const MapLocation& location : locations_) {
    if (location.startLine.Holds(offset)) return &location;
  }
  return nullptr;
}

const MapLocation* MapOutline::Around(std::size_t offset) const {
  for (const MapLocation& location : locations_) {
    if (location.block.Holds(offset)) return &location;
  }
  return nullptr;
}

MapOutline::ExitHit MapOutline::ExitAt(std::size_t offset) const {
  for (const MapLocation& location : locations_) {
    if (!location.exitsLine || !location.exitsLine->Holds(offset)) continue;
    for (const ExitLink& exit : location.exits) {
      if (exit.attribute.Holds(offset)) return {&location, &exit};
    }
  }
  return {};
}

// Splits at the first two dots. For "Sol.Deck.12" with its value at b, the title is "Deck" at b+4
// to b+8 and the number is "12" at b+9 to b+11. A third dot ends the number. With no dot both
// spans stay {0,0}.
OrbitParts SplitOrbit(const HeaderValue& orbit) {
  OrbitParts parts;
  const std::string_view text = orbit.text;
  const std::size_t first = text.find('.');
  const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
  parts.system = text.substr(0, first);
  if (first == std::string_view::npos) return parts;
  const std::size_t titleEnd = second == std::string_view::npos ? text.size() : second;
  parts.title = text.substr(first + 1, titleEnd - first - 1);
  parts.titleSpan = {orbit.value.begin + first + 1, orbit.value.begin + titleEnd};
  if (second == std::string_view::npos) return parts;
  const std::size_t third = text.find('.', second + 1);
  const std::size_t numberEnd = third == std::string_view::npos ? text.size() : third;
  parts.number = text.substr(second + 1, numberEnd - second - 1);
  parts.numberSpan = {orbit.value.begin + second + 1, orbit.value.begin + numberEnd};
  return parts;
}

std::string_view DirectionWord(Direction direction) { return kDirectionWords[direction]; }

std::string_view ExitKeyName(Direction direction) {
  const std::string_view key = kExitKeys[direction];
  return key.substr(0, key.size() - 1);
}

// kBack pairs each of the first ten directions with its opposite. Any direction past them has no
// way back.
std::optional<Direction> BackDirection(Direction direction) {
  static constexpr std::array<Direction, 10> kBack = {
      kSouth, kSouthwest, kWest, kNorthwest, kNorth, kNortheast, kEast, kSoutheast, kDown, kUp};
  if (direction >= kBack.size()) return std::nullopt;
  return kBack[direction];
}

}  // namespace zelvor::lsp
