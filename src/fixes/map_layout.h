// Where a map's locations stand in its text, as the parser files them: the
// lines cut at carriage returns, the last start line of each location number
// and the exits line whose text the parser files for it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor {

class MapLayout {
 public:
  // text must outlive the layout.
  explicit MapLayout(std::string_view text);

  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Line(std::size_t i) const { return lines_[i]; }
  // Offset of line i's first byte in the text.
  std::size_t LineBegin(std::size_t i) const;
  // The line that holds offset (a carriage return belongs to the line it ends).
  std::size_t LineAt(std::size_t offset) const;
  // The stripped range of line i (StrippedRange), a view into the text.
  std::string_view Range(std::size_t i) const { return ranges_[i]; }

  // The line of the last exits line the parser files under room, and of
  // room's last start line; nothing when there is none.
  std::optional<std::size_t> ExitsLineOf(const std::string& room) const;
  std::optional<std::size_t> StartLineOf(const std::string& room) const;
  // The end line of the block that start line `start` opens, when one
  // follows before the next start line.
  std::optional<std::size_t> EndLineAfter(std::size_t start) const;

 private:
  std::string_view text_;
  std::vector<std::string_view> lines_;
  std::vector<std::string_view> ranges_;
  std::vector<std::string_view> words_;
  std::map<std::string, std::size_t> exitsLines_;
  std::map<std::string, std::size_t> startLines_;
};

// An exits line's attributes as the parser cuts them (the stripped line less
// its last character and its element word, trimmed), with where they stand.
struct ExitsAttributes {
  std::string_view text;  // a view into the map's text
  // Where an attribute added at the end goes: just past the last one (past
  // the element word when there is none).
  std::size_t insertAt = 0;
  bool selfClosed = false;  // the cut last character is the "/" of "/>"
};
std::optional<ExitsAttributes> AttributesOfExitsLine(std::string_view text, std::string_view range);

}  // namespace zelvor
