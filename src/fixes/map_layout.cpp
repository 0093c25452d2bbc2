/*
 * Splits a map's text into lines and their first words, then indexes location numbers to their
 * start lines and to their exits lines. Exits lines are filed under the number of the last start
 * line seen, as the parser does. LineAt maps a byte offset back to its line by binary search over
 * line starts. EndLineAfter scans forward from a start line for its closing line.
 * AttributesOfExitsLine splits an exits line's range into attribute text and an insertion point.
 */
#include "fixes/map_layout.h"

#include <algorithm>

#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {

MapLayout::MapLayout(std::string_view text) : text_(text) {
  CutLines(text, lines_, ranges_, words_);
  // As the parser: line 0 is never read, and the current number is that of
  // the last start line met, never cleared.
  std::optional<std::string> current;
  for (std::size_t i = 1; i < lines_.size(); ++i) {
    if (words_[i] == "location") {
      const StrippedLine stripped(lines_[i]);
      current = std::string(NthField(stripped.text, '\'', 2));
      startLines_[*current] = i;
    } else if (words_[i] == "exits") {
      // An exits line before any start line is filed under the empty string; a later exits line
      // for the same number replaces the earlier one.
      exitsLines_[current.value_or(std::string())] = i;
    }
  }
}

std::size_t MapLayout::LineBegin(std::size_t i) const {
  return static_cast<std::size_t>(lines_[i].data() - text_.data());
}

std::size_t MapLayout::LineAt(std::size_t offset) const {
  // The last line that begins at or before offset.
  const auto after = std::upper_bound(
      lines_.begin(), lines_.end(), offset, [this](std::size_t at, std::string_view line) {
        return at < static_cast<std::size_t>(line.data() - text_.data());
      });
  return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
}

std::optional<std::size_t> MapLayout::ExitsLineOf(const std::string& room) const {
  const auto it = exitsLines_.find(room);
  if (it == exitsLines_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::size_t> MapLayout::StartLineOf(const std::string& room) const {
  const auto it = startLines_.find(room);
  if (it == startLines_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::size_t> MapLayout::EndLineAfter(std::size_t start) const {
  for (std::size_t i = start + 1; i < words_.size(); ++i) {
    if (words_[i] == "/location") return i;
    // A new start line before a closing one means this location has no end line.
    if (words_[i] == "location") break;
  }
  return std::nullopt;
}

std::optional<ExitsAttributes> AttributesOfExitsLine(std::string_view text,
                                                     std::string_view range) {
  // The last byte of range is kept out of the body and only decides selfClosed.
  if (range.size() < kExitsHead) return std::nullopt;
  const std::string_view body = range.substr(0, range.size() - 1);
  const std::string_view attributes = TrimRange(body.substr(std::min(body.size(), kExitsHead)));
  const std::string_view kept = TrimRange(body);  // starts with the element word
  ExitsAttributes found;
  found.text = attributes;
  // insertAt is the offset in text just past the body with trailing blanks trimmed, so text
  // inserted there lands before the element's end.
  found.insertAt = static_cast<std::size_t>(kept.data() + kept.size() - text.data());
  found.selfClosed = range.back() == '/';
  return found;
}

}  // namespace zelvor
