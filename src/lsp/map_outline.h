// What the editor features need to know about one map: its header values
// and its locations with their exits, each with its place in the text. Read
// the way the checker reads a map (lines at carriage returns, elements by
// their first word), so that it names the same locations the checker sees.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/exit_targets.h"

namespace zelvor::lsp {

// Byte offsets in the map's text.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool Holds(std::size_t offset) const { return offset >= begin && offset <= end; }
};

struct ExitLink {
  Direction direction = kNorth;
  std::string target;
  Span attribute;  // key='value'
  Span value;      // between the apostrophes
};

struct MapLocation {
  std::string number;
  std::string name;       // empty when it has no name line
  std::string firstDesc;  // its first description line's words
  Span startLine;
  Span numberValue;
  Span block;  // from the start line to the end of its end line (or its last line)
  std::optional<Span> exitsLine;
  std::size_t exitsInsert = 0;  // where a new exit attribute goes in the exits line
  std::size_t lastLineEnd = 0;  // the end of the block's last line before its end line
  std::vector<ExitLink> exits;
};

// A header attribute's value and its place.
struct HeaderValue {
  std::string text;
  Span value;
};

class MapOutline {
 public:
  // text must outlive the outline.
  explicit MapOutline(std::string_view text);

  // The first quoted text of the file: what the orbit search knows it by.
  const std::string& title() const { return title_; }
  std::optional<Span> headerLine() const { return headerLine_; }
  const std::optional<HeaderValue>& launch() const { return launch_; }
  const std::optional<HeaderValue>& orbit() const { return orbit_; }
  const std::vector<MapLocation>& locations() const { return locations_; }

  // The last location of that number (the one the checker keeps), or null.
  const MapLocation* Find(std::string_view number) const;
  // The location whose start line holds offset, or null.
  const MapLocation* StartingAt(std::size_t offset) const;
  // The location whose block holds offset, or null.
  const MapLocation* Around(std::size_t offset) const;
  // The exit whose attribute holds offset, with its location; null when none.
  struct ExitHit {
    const MapLocation* location = nullptr;
    const ExitLink* exit = nullptr;
  };
  ExitHit ExitAt(std::size_t offset) const;

 private:
  std::string title_;
  std::optional<Span> headerLine_;
  std::optional<HeaderValue> launch_;
  std::optional<HeaderValue> orbit_;
  std::vector<MapLocation> locations_;
  // The last location of each number: a finding asks in constant time.
  std::unordered_map<std::string, std::size_t> lastByNumber_;
};

// The parts of an orbit reference "System.Title.Number" with their places.
struct OrbitParts {
  std::string_view system;
  std::string_view title;
  std::string_view number;
  Span titleSpan;
  Span numberSpan;
};
OrbitParts SplitOrbit(const HeaderValue& orbit);

// Each direction's word and the key of its way back (empty for in and out).
std::string_view DirectionWord(Direction direction);
std::string_view ExitKeyName(Direction direction);  // "n", "ne", ...
std::optional<Direction> BackDirection(Direction direction);

}  // namespace zelvor::lsp
