// The state of the optional block-structure checks while TestEndings walks
// the lines of the file under test: they ride on its walk, so that their
// cost is what they add per line, not a second walk. Their findings are
// held until the standard rules of the file have run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checker.h"

namespace zelvor {

struct HeldFinding {
  FindingPlace place;
  std::string message;
  std::optional<std::string> location;
};

struct BlockWalk {
  bool exitKeys = false;  // the exit-key checks are enabled
  std::vector<HeldFinding> held;
  std::size_t startLines = 0;
  bool inBlock = false;
  std::size_t blockStart = 0;
  bool blockNamed = false;
  // The current block's number: a view into its start line, or into
  // numberBuffer, which only that line's stripping writes.
  std::string_view number;
  std::string numberBuffer;
  std::optional<std::size_t> nameOpen;  // the line of a name still open
  std::optional<std::string> nameLocation;
  std::optional<std::size_t> descOpen;
  std::optional<std::string> descLocation;
  std::string buffer;

  void Hold(const FindingPlace& place, std::string message, std::optional<std::string> location) {
    held.push_back({place, std::move(message), std::move(location)});
  }
};

}  // namespace zelvor
