/*
 * Writes report text to a FILE stream, optionally shaped by VisibleReportEntry first and
 * optionally coloured with ANSI escapes. AppendReport is the entry point: it shapes the text, then
 * Write colours it line by line, while unreadable files are only collected here, not printed.
 */
#include "cli/terminal_report.h"

#include <utility>

#include "core/checker.h"
#include "core/text.h"
#include "core/visible_text.h"

namespace zelvor {

// The three report colours use basic ANSI codes; any other value is sent as 24-bit RGB from its
// low three bytes, e.g. 0x336699 gives "\x1b[38;2;51;102;153m".
std::string ColourEscape(Rgb colour) {
  switch (colour) {
    case kErrorRed:
      return "\x1b[31m";
    case kWarningBlue:
      return "\x1b[34m";
    case kReportPurple:
      return "\x1b[35m";
    default:
      return "\x1b[38;2;" + std::to_string((colour >> 16) & 0xFF) + ";" +
             std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF) + "m";
  }
}

TerminalReport::TerminalReport(std::FILE* out, bool colour, bool visible)
    : out_(out), colour_(colour), visible_(visible) {}

void TerminalReport::UnreadableFile(std::string_view name, std::string_view reason) {
  unreadable_.push_back({std::string(name), std::string(reason)});
}

void TerminalReport::AppendReport(std::string_view text, Rgb colour) {
  // bannerNext_ is read and cleared in one step, so only the entry right after it was set is shown
  // as a banner.
  const bool banner = std::exchange(bannerNext_, false);
  if (!visible_) {
    Write(text, colour);
    return;
  }
  const std::string shown = VisibleReportEntry(
      text, banner ? ReportEntry::kBanner : ReportEntry::kOther, Separators::kKept, Bidi::kEscaped);
  Write(shown, colour);
}

void TerminalReport::Write(std::string_view text, Rgb colour) {
  if (!colour_) {
    std::fwrite(text.data(), 1, text.size(), out_);
    return;
  }
  // Colour each line's text and reset before its line break, so that a
  // line break never carries a colour into the next line.
  const std::string escape = ColourEscape(colour);
  static constexpr std::string_view kReset = "\x1b[0m";
  std::size_t start = 0;
  // E.g. "a\n\nb" writes escape, a, reset, newline, newline, escape, b, reset: empty lines get no
  // escapes, and a trailing newline ends the loop.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!piece.empty()) {
      std::fwrite(escape.data(), 1, escape.size(), out_);
      std::fwrite(piece.data(), 1, piece.size(), out_);
      std::fwrite(kReset.data(), 1, kReset.size(), out_);
    }
    if (end == std::string_view::npos) break;
    std::fputc('\n', out_);
    start = end + 1;
  }
}

}  // namespace zelvor
