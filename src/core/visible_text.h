// Text from maps and names made safe to show on a terminal or in the window.
#pragma once

#include <string>
#include <string_view>

namespace zelvor {

enum class Tabs { kKept, kEscaped };
// Besides the controls, the characters a text widget starts a line or a
// paragraph at: U+2028, U+2029, and U+FDD0 and U+FDD1, which Qt's text
// document takes as frame bounds.
enum class Separators { kKept, kEscaped };
// The characters that reorder the text around them on a bidirectional
// display: U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069.
// Escaped, each is written \u{XXXX}.
enum class Bidi { kKept, kEscaped };

// text with every control character written as \xNN, byte by byte, so that
// it can neither drive a terminal nor start a line of its own: C0 controls
// (line feeds included; tabs as asked), DEL, and C1 controls whether encoded
// as UTF-8 (U+0080 to U+009F) or as a lone byte. Everything else is kept,
// but line separators and bidirectional controls when asked.
std::string VisibleControls(std::string_view text, Tabs tabs = Tabs::kKept,
                            Separators separators = Separators::kKept, Bidi bidi = Bidi::kKept);

// What kind of text the checker appends to its report: the banner of a file
// (" Testing " and the map's title) or any other entry.
enum class ReportEntry { kBanner, kOther };

// An entry the checker appends to its report, split into its text (the
// checker's words and the map text they quote) and the checker's own line
// ends after it. The checker's words hold no control characters and no entry
// ends with map text but the banner, whose title may end in line feeds of its
// own; so the banner has one line end, any other entry all its trailing ones.
struct ReportEntryParts {
  std::string_view text;
  std::string_view lineEnds;
};
ReportEntryParts SplitReportEntry(std::string_view entry, ReportEntry kind);

// The entry with every control character of its text visible and its line
// ends kept.
std::string VisibleReportEntry(std::string_view entry, ReportEntry kind,
                               Separators separators = Separators::kKept, Bidi bidi = Bidi::kKept);

}  // namespace zelvor
