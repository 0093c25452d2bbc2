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
  return {rule, 1, open + 1, close == std::string_view::npos ? header.size() : close,
          std::nullopt};
}

FindingPlace Checker::StrayAttributePlace(RuleId rule, std::size_t i,
                                          std::string_view key) const {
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
  if (const std::optional<TextRange> range = AttributeRange(exits, key)) {
    const std::size_t offset =
        StrippedOffset(line) + static_cast<std::size_t>(exits.data() - stripped.text.data());
    place.begin = offset + range->begin;
    place.end = offset + range->end;
  }
  return place;
}

}  // namespace zelvor
