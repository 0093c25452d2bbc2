// Control characters from maps and names made visible for a terminal and the window.
#include "core/visible_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/terminal_report.h"
#include "core/checker.h"

namespace zelvor {
namespace {

TEST(VisibleControls, EscapesEveryControlAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xA2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xA2"},
      {"a\tb", "a\tb"},
      {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
      {"line\nforged\r", "line\\x0Aforged\\x0D"},
      {std::string("nul\0del\x7F", 8), "nul\\x00del\\x7F"},
      {"c1 \xC2\x9B"
       "2J \xC2\x85",
       "c1 \\xC2\\x9B2J \\xC2\\x85"},                 // U+009B, U+0085
      {"nbsp \xC2\xA0", "nbsp \xC2\xA0"},             // U+00A0 is no control
      {"lone \x9B and \xE9", "lone \\x9B and \xE9"},  // not UTF-8
      {"cut \xC2", "cut \xC2"},                       // truncated sequence
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleControls(c.text), c.shown) << c.text;
  EXPECT_EQ(VisibleControls("a\tb", Tabs::kEscaped), "a\\x09b");
}

// The separators a text widget breaks lines at are escaped only when asked.
TEST(VisibleControls, EscapesLineSeparatorsWhenAsked) {
  const std::string text =
      "a\xE2\x80\xA8"
      "b\xE2\x80\xA9"
      "c\xEF\xB7\x90"
      "d\xEF\xB7\x91"
      "e\xE2\x80\xAA\n";
  EXPECT_EQ(VisibleControls(text), text.substr(0, text.size() - 1) + "\\x0A");
  EXPECT_EQ(VisibleControls(text, Tabs::kKept, Separators::kEscaped),
            "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9c\\xEF\\xB7\\x90d\\xEF\\xB7\\x91"
            "e\xE2\x80\xAA\\x0A");  // U+202A is no separator
}

// The bidirectional controls are escaped only when asked, each as its code
// point; their neighbours and broken sequences are not theirs.
TEST(VisibleControls, EscapesBidirectionalControlsWhenAsked) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"\xD8\x9C", "\\u{061C}"},
           {"\xE2\x80\x8E", "\\u{200E}"},
           {"\xE2\x80\x8F", "\\u{200F}"},
           {"\xE2\x80\xAA", "\\u{202A}"},
           {"\xE2\x80\xAB", "\\u{202B}"},
           {"\xE2\x80\xAC", "\\u{202C}"},
           {"\xE2\x80\xAD", "\\u{202D}"},
           {"a\xE2\x80\xAE"
            "b",
            "a\\u{202E}b"},
           {"\xE2\x81\xA6", "\\u{2066}"},
           {"\xE2\x81\xA7", "\\u{2067}"},
           {"\xE2\x81\xA8", "\\u{2068}"},
           {"\xE2\x81\xA9\x1b", "\\u{2069}\\x1B"},
           // Neighbours: U+200D, U+2010, U+2029 (a separator), U+202F, U+2065,
           // U+206A, U+061B; then a cut sequence.
           {"\xE2\x80\x8D\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B",
            "\xE2\x80\x8D\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B"},
           {"\xE2\x80", "\xE2\\x80"},  // a lone continuation byte, as before
       }) {
    EXPECT_EQ(VisibleControls(c.text, Tabs::kKept, Separators::kKept, Bidi::kEscaped), c.shown)
        << c.shown;
    EXPECT_EQ(VisibleControls(c.text),
              VisibleControls(c.text, Tabs::kKept, Separators::kKept, Bidi::kKept));
  }
  EXPECT_EQ(VisibleControls("\xE2\x80\xAE"), "\xE2\x80\xAE");
  EXPECT_EQ(VisibleReportEntry(" Testing \xE2\x80\xAE"
                               "x\n",
                               ReportEntry::kBanner, Separators::kKept, Bidi::kEscaped),
            " Testing \\u{202E}x\n");
}

// Only the checker's own line ends after an entry are kept: all of them
// after an ordinary entry, one after a banner, whose title may end in line
// feeds; every other control is the map's.
TEST(VisibleReportEntry, KeepsOnlyTheCheckersLineEnds) {
  struct Case {
    std::string entry;
    ReportEntry kind;
    std::string text;
    std::string lineEnds;
  };
  const std::vector<Case> cases = {
      {" Testing completed\n\n", ReportEntry::kOther, " Testing completed", "\n\n"},
      {" Working Directory is /w\n/\n\n", ReportEntry::kOther, " Working Directory is /w\n/",
       "\n\n"},
      {" Testing T\n\n\n", ReportEntry::kBanner, " Testing T\n\n", "\n"},
      {" Testing T\r\n", ReportEntry::kBanner, " Testing T\r", "\n"},
      {" Testing ", ReportEntry::kBanner, " Testing ", ""},
      {"\n\n", ReportEntry::kOther, "", "\n\n"},
      {"", ReportEntry::kBanner, "", ""},
  };
  for (const Case& c : cases) {
    const ReportEntryParts parts = SplitReportEntry(c.entry, c.kind);
    EXPECT_EQ(parts.text, c.text) << c.entry;
    EXPECT_EQ(parts.lineEnds, c.lineEnds) << c.entry;
    EXPECT_EQ(VisibleReportEntry(c.entry, c.kind), VisibleControls(c.text) + c.lineEnds);
  }
  EXPECT_EQ(VisibleReportEntry(" Testing a\tb\xE2\x80\xA9\x1b[2J\n\n", ReportEntry::kBanner,
                               Separators::kEscaped),
            " Testing a\tb\\xE2\\x80\\xA9\\x1B[2J\\x0A\n");
}

// The report view keeps the checker's own line ends and makes the map's
// visible, the banner's title included when it ends with line feeds.
TEST(TerminalReportView, KeepsOnlyTheCheckersLineEndsWhenVisible) {
  const auto shown = [](bool visible) {
    std::FILE* out = std::tmpfile();
    TerminalReport report(out, false, visible);
    report.AppendReport(" Working Directory is /w\n/\n\n", kReportPurple);
    report.TestingFile({0, "a.loc", "T\n\n"});
    report.AppendReport(" Testing T\n\n\n", kReportPurple);
    report.AppendReport("      Error - Location 1\n2 has an 'up' link\n", kErrorRed);
    report.AppendReport(" Testing completed\n\n", kReportPurple);
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
    std::fclose(out);
    return text;
  };
  EXPECT_EQ(shown(true),
            " Working Directory is /w\\x0A/\n\n"
            " Testing T\\x0A\\x0A\n"
            "      Error - Location 1\\x0A2 has an 'up' link\n"
            " Testing completed\n\n");
  EXPECT_EQ(shown(false),
            " Working Directory is /w\n/\n\n Testing T\n\n\n"
            "      Error - Location 1\n2 has an 'up' link\n Testing completed\n\n");
}

}  // namespace
}  // namespace zelvor
