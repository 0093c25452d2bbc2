// Every kind of finding points at the faulty text: the text under its range
// is what an editor would underline.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/checker.h"
#include "core/rule_table.h"

namespace zelvor {
namespace {

// A finding reduced to what the cases compare: its rule id, its line and the text under its range.
// The defaulted == lets EXPECT_EQ compare whole vectors.
struct Placed {
  std::string id;
  std::size_t line;
  std::string underlined;  // lineText under [column, endColumn)
  bool operator==(const Placed&) const = default;
};

// gtest prints Placed values in failure messages through this overload, instead of dumping raw
// bytes.
void PrintTo(const Placed& p, std::ostream* os) {
  *os << p.id << " line " << p.line << " '" << p.underlined << "'";
}

// Records each finding's rule and underlined text, and checks that the byte
// offsets in the file say the same as the line and columns.
class PlaceView final : public CheckerView {
 public:
  // Columns are 1-based and endColumn is exclusive. endColumn may be one past the line's end,
  // which allows an empty range there. Example: in "  </location>  ", column 3 and endColumn 14
  // give "</location>", 11 bytes.
  void Finding(const FindingRecord& f) override {
    EXPECT_GE(f.line, 1u);
    EXPECT_LE(f.column, f.endColumn);
    EXPECT_LE(f.endColumn, f.lineText.size() + 1);
    const std::string_view underlined = f.lineText.substr(f.column - 1, f.endColumn - f.column);
    EXPECT_EQ(f.end - f.begin, underlined.size());
    // The file offsets [begin, end) must cut the same bytes out of the loaded text, so the checker
    // pointer has to be set before any finding arrives.
    EXPECT_EQ(std::string_view(checker->LocationFile[f.fileIndex]).substr(f.begin, f.end - f.begin),
              underlined);
    // Findings in the other loaded files still pass through the checks above, but only those for
    // the file under test are kept.
    if (f.fileName == fileName) {
      placed.push_back({std::string(Rule(f.rule).id), f.line, std::string(underlined)});
    }
  }

  // Set after the Checker is built, because the Checker takes this view in its constructor.
  const Checker* checker = nullptr;
  std::string fileName;
  std::vector<Placed> placed;
};

// Each line ends in a bare CR, the same ending that Lines uses by default. This is the space map,
// with location 42, that the to= values of the cases point at.
const std::string kSpace =
    "<?xml ?>\r<kestrane-map title='Sol Space'>\r<location num='42'>\r"
    "<name>High Orbit</name>\r</location>\r</kestrane-map>\r";

// The ending follows every line, the last one too: {"a", "b"} gives "a\rb\r".
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r") {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(end);
  return text;
}

// The findings of map.loc, checked beside the space map above.
std::vector<Placed> PlacesIn(const std::string& name, const std::string& text) {
  PlaceView view;
  view.fileName = name;
  Checker checker(view, CheckerEnvironment{});
  view.checker = &checker;
  std::vector<MapFileText> files = {{name, text}};
  // A file under test named space.loc takes the place of kSpace, so that two files of that name
  // are never loaded.
  if (name != "space.loc") files.push_back({"space.loc", kSpace});
  checker.LoadTexts("/world/", std::move(files));
  // Findings reach view.Finding while this runs, so view.placed is complete once it returns.
  checker.TestCommand();
  return view.placed;
}

std::string Map(const std::string& header, const std::vector<std::string>& body) {
  std::vector<std::string> lines = {"<?xml ?>", header};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("</kestrane-map>");
  return Lines(lines);
}

const std::string kGoodHeader = "<kestrane-map title='Mire' from='1' to='Sol.Sol Space.42'>";
const std::vector<std::string> kRoom1 = {"<location num='1'>", "<name>Jetty</name>", "</location>"};

struct Case {
  std::string what;
  std::string name;
  std::string text;
  std::vector<Placed> expected;
};

// Each expected list is in the order that the checker reports the findings.
std::vector<Case> Cases() {
  // Each stray line breaks the element structure in one way. kRoom1 is added after them so that
  // the map still has a location.
  std::vector<std::string> stray = {"  </location>  ", "\t</name>",           "</desc>",
                                    "<exits n='1'/>",  "<events enter='x'/>", "enter='x' n='1'",
                                    " stray words "};
  stray.insert(stray.end(), kRoom1.begin(), kRoom1.end());
  // Leading and trailing blanks are left out of the underline: "  </location>  " gives
  // "</location>". A line with two stray attributes gives one finding for each attribute, and each
  // underlines only its own attribute.
  return {
      {"element structure: the trimmed line, or the stray attribute",
       "mire.loc",
       Map(kGoodHeader, stray),
       {{"ZV101", 3, "</location>"},
        {"ZV102", 4, "</name>"},
        {"ZV103", 5, "</desc>"},
        {"ZV104", 6, "<exits n='1'/>"},
        {"ZV105", 7, "<events enter='x'/>"},
        {"ZV106", 8, "enter='x'"},
        {"ZV107", 8, "n='1'"},
        {"ZV108", 9, "stray words"}}},
      {"title rules: the title's value",
       "ab.loc",
       Map("<kestrane-map title='ab' from='1' to='Sol.Sol Space.42'>", kRoom1),
       {{"ZV203", 2, "ab"}}},
      {"an empty title: the header line",
       "none.loc",
       Map(" <kestrane-map title='' from='1' to='Sol.Sol Space.42'> ", kRoom1),
       {{"ZV202", 2, "<kestrane-map title='' from='1' to='Sol.Sol Space.42'>"}}},
      {"the space map's title",
       "space.loc",
       Lines({"<?xml ?>", "<kestrane-map title='Sol space' from='1'>", "</kestrane-map>"}),
       {{"ZV201", 2, "Sol space"}, {"ZV301", 2, "from='1'"}}},
      {"launch rules: the from= attribute",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='9' to='Sol.Sol Space.42'>", kRoom1),
       {{"ZV304", 2, "from='9'"}}},
      {"a launch that is no number",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='x' to='Sol.Sol Space.42'>", kRoom1),
       {{"ZV303", 2, "from='x'"}}},
      {"an orbit map that is not loaded",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='1' to='Tarn.Tarn Space.42'>", kRoom1),
       {{"ZV308", 2, "to='Tarn.Tarn Space.42'"}}},
      {"a missing orbit: the header line",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='1'>", kRoom1),
       {{"ZV302", 2, "<kestrane-map title='Mire' from='1'>"},
        {"ZV308", 2, "<kestrane-map title='Mire' from='1'>"}}},
      {"an empty launch value: that attribute",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='' to='Sol.Sol Space.42'>", kRoom1),
       {{"ZV302", 2, "from=''"}}},
      {"orbit rules: the to= attribute",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='1' to='sol.Sol Space.7'>", kRoom1),
       {{"ZV306", 2, "to='sol.Sol Space.7'"}, {"ZV309", 2, "to='sol.Sol Space.7'"}}},
      {"orbit characters and title form",
       "mire.loc",
       Map("<kestrane-map title='Mire' to='Sol.Sol-Space.42' from='1'>", kRoom1),
       {{"ZV305", 2, "to='Sol.Sol-Space.42'"}, {"ZV308", 2, "to='Sol.Sol-Space.42'"}}},
      {"an orbit title not of the system",
       "mire.loc",
       Map("<kestrane-map title='Mire' from='1' to='Sol.Tarn Space.42'>", kRoom1),
       {{"ZV307", 2, "to='Sol.Tarn Space.42'"}, {"ZV308", 2, "to='Sol.Tarn Space.42'"}}},
      {"exit rules: the first attribute with the key, in the exits line filed",
       "mire.loc",
       Map(kGoodHeader, {"<location num='1'>", "<name>Jetty</name>", "<exits n='9'/>",
                         "<exits  s='2' e='8' e='1' s='3'/>", "</location>", "<location num='2'>",
                         "<name>Path</name>", "</location>"}),
       {{"ZV401", 6, "e='8'"}, {"ZV501", 6, "s='2'"}}},
      {"exit rules on an exits line without its closing \"/>\": the whole last attribute",
       "mire.loc",
       Map(kGoodHeader,
           {"<location num='1'>", "<name>Jetty</name>", "<exits n='2' e='8'>", "</location>",
            "<location num='2'>", "<name>Path</name>", "<exits s='1'/>", "</location>"}),
       {{"ZV401", 5, "e='8'"}}},
  };
}

TEST(FindingPlaces, EachKindUnderlinesItsFaultyText) {
  for (const Case& c : Cases()) {
    // c.what names the failing case in the message.
    EXPECT_EQ(PlacesIn(c.name, c.text), c.expected) << c.what;
  }
}

TEST(FindingPlaces, ColumnsCountBytesFromTheLineAnEditorShows) {
  // CRLF: the line feed that begins each line is no part of it; the columns
  // count bytes, so a two-byte letter before the exit moves it by two.
  const std::string text = Map(kGoodHeader, {"<location num='1'>", "<name>Jetty</name>",
                                             "<exits é='1' n='9'/>", "</location>"});
  // The LF is put right after each CR, so every line ends in CRLF.
  std::string crlf;
  for (const char c : text) {
    crlf.push_back(c);
    if (c == '\r') crlf.push_back('\n');
  }
  PlaceView view;
  view.fileName = "mire.loc";
  Checker checker(view, CheckerEnvironment{});
  view.checker = &checker;
  checker.LoadTexts("/world", {{"mire.loc", crlf}, {"space.loc", kSpace}});
  checker.TestCommand();
  // "é" takes two bytes, so n='9' begins at byte column 15, not 14. Any other finding in mire.loc
  // fails this check.
  ASSERT_EQ(view.placed, (std::vector<Placed>{{"ZV401", 5, "n='9'"}}));
}

// Only CR ends a line here, so a file with bare LFs is one long line.
TEST(FindingPlaces, AFileWithoutHeaderLinePointsAtItsFirstLine) {
  // Line feeds only: one line, the whole file.
  const std::string text = "<?xml ?>\n<kestrane-map title='Flat'>\n</kestrane-map>";
  const std::vector<Placed> placed = PlacesIn("flat.loc", text);
  // This guarantees that the loop below checks at least one finding.
  ASSERT_FALSE(placed.empty());
  for (const Placed& p : placed) {
    EXPECT_EQ(p.line, 1u);
    EXPECT_EQ(p.underlined, text) << p.id;
  }
  // An empty file: an empty range at line 1, column 1.
  for (const Placed& p : PlacesIn("empty.loc", "")) {
    EXPECT_EQ(p.line, 1u);
    EXPECT_EQ(p.underlined, "") << p.id;
  }
}

}  // namespace
}  // namespace zelvor
