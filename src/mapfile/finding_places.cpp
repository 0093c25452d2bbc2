// Where each kind of finding stands: the exact text in the file under test
// that an editor or a CI annotation points at. Worked out only when a
// finding is reported, never on the path of a clean map.
#include <string>

#include "core/checker.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {
FindingPlace Checker::LinePlace(RuleId rule, std::size_t i) const {
  const std::string_view line = Locations[i];
  const std::string_view text = Trim(line);
  if (text.empty()) return {rule, i, 0, line.size(), std::nullopt};
  const auto begin = static_cast<std::size_t>(text.data() - line.data());
  return {rule, i, begin, begin + text.size(), std::nullopt};
}

FindingPlace Checker::HeaderPlace(RuleId rule) const {
  // A file of one line has no header: its first line stands for it, whole.
  if (Locations.size() < 2) {
    return {rule, 0, 0, Locations.empty() ? 0 : Locations[0].size(), std::nullopt};
  }
  return LinePlace(rule, 1);
}

FindingPlace Checker::TitlePlace(RuleId rule) const {
  if (Locations.size() < 2 || MapTitle.empty()) return HeaderPlace(rule);
  // The title is the header's second field at apostrophes.
  const std::string_view header = Locations[1];
  const std::size_t open = header.find('\'');
  const std::size_t close = header.find('\'', open + 1);
  return {rule, 1, open + 1, close == std::string_view::npos ? header.size() : close, std::nullopt};
}

FindingPlace Checker::StrayAttributePlace(RuleId rule, std::size_t i, std::string_view key) const {
  const std::string_view line = Locations[i];
  const StrippedLine stripped(line);
  if (const std::optional<TextRange> range = AttributeRange(stripped.text, key)) {
    const std::size_t offset = StrippedOffset(line);
    return {rule, i, offset + range->begin, offset + range->end, std::nullopt};
  }
  return LinePlace(rule, i);
}

FindingPlace Checker::HeaderAttributePlace(RuleId rule, std::string_view key) const {
  if (Locations.size() < 2) return HeaderPlace(rule);
  if (const std::optional<TextRange> range = AttributeRange(Locations[1], key)) {
    return {rule, 1, range->begin, range->end, std::nullopt};
  }
  return HeaderPlace(rule);
}

FindingPlace Checker::ExitPlace(RuleId rule, std::string_view room, std::string_view key) const {
  const std::size_t entry = RoomExits.Lookup(room);
  if (entry >= exitsLineIndex_.size()) return {rule, 0, 0, 0, room};
  const std::size_t i = exitsLineIndex_[entry];
  const std::string_view line = Locations[i];
  const StrippedLine stripped(line);
  // The exits text as the parser files it, a view into the stripped line.
  const std::string_view exits = AttributesOf(stripped.text, kExitsHead);
  FindingPlace place = LinePlace(rule, i);
  place.location = room;
  // The exits text lacks the line's last character, the "/" of "/>"; on a
  // line without "/>" that is the last value's closing apostrophe, which
  // belongs to the attribute.
  const auto exitsBegin = static_cast<std::size_t>(exits.data() - stripped.text.data());
  const std::string_view rest = stripped.text.substr(exitsBegin);
  std::optional<TextRange> range = AttributeRange(rest, key);
  if (range && rest[range->end - 1] != '\'') {
    range = AttributeRange(exits, key);
  }
  if (range) {
    const std::size_t offset = StrippedOffset(line) + exitsBegin;
    place.begin = offset + range->begin;
    place.end = offset + range->end;
  }
  return place;
}

FindingPlace Checker::StartLinePlace(RuleId rule, std::size_t i) const {
  const std::string_view line = Locations[i];
  const std::size_t open = line.find('\'');
  const std::size_t close = open == std::string_view::npos ? open : line.find('\'', open + 1);
  if (close == std::string_view::npos || close == open + 1) return LinePlace(rule, i);
  return {rule, i, open + 1, close, std::nullopt};
}

FindingPlace Checker::ElementWordPlace(RuleId rule, std::size_t i) const {
  const std::string_view line = Locations[i];
  const std::string_view word = ElementWord(line);
  if (word.empty()) return LinePlace(rule, i);
  const auto begin = static_cast<std::size_t>(word.data() - line.data());
  return {rule, i, begin, begin + word.size(), std::nullopt};
}

FindingPlace Checker::LineEndPlace(RuleId rule, std::size_t i) const {
  FindingPlace place = LinePlace(rule, i);
  if (place.end == place.begin) return place;
  // The last character, all of its bytes.
  const std::string_view line = Locations[i];
  place.begin = place.end - 1;
  while (place.begin > 0 && (static_cast<unsigned char>(line[place.begin]) & 0xC0) == 0x80) {
    --place.begin;
  }
  return place;
}

FindingPlace Checker::RangePlace(RuleId rule, std::size_t i, std::size_t begin, std::size_t end) {
  return {rule, i, begin, end, std::nullopt};
}

}  // namespace zelvor
