// The report field of the command line: appended text goes straight to a
// stream, its colours as terminal escapes when asked for.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/checker_view.h"
#include "findings/unreadable_map.h"

namespace zelvor {

// The escape that switches a terminal to the colour nearest a report colour.
std::string ColourEscape(Rgb colour);

class TerminalReport final : public CheckerView {
 public:
  // visible: show the control characters that maps and names bring as \xNN,
  // and the bidirectional ones as \u{XXXX} (for a terminal, or with colour);
  // otherwise the text is written as it is.
  TerminalReport(std::FILE* out, bool colour, bool visible);

  void AppendReport(std::string_view text, Rgb colour) override;
  // Text already written stays on the terminal: ClearReport does nothing.
  void UnreadableFile(std::string_view name, std::string_view reason) override;
  void TestingFile(const TestedFile&) override { bannerNext_ = true; }

  // The files the load passed over because they could not be read.
  const std::vector<UnreadableMap>& Unreadable() const { return unreadable_; }

 private:
  void Write(std::string_view text, Rgb colour);

  std::FILE* out_;
  bool colour_;
  bool visible_;
  // The next text is the file's banner, whose title may end in line feeds
  // of its own.
  bool bannerNext_ = false;
  std::vector<UnreadableMap> unreadable_;
};

}  // namespace zelvor
