// The fix engine on maps in memory: which fixes it makes, what it leaves
// alone (a taken slot, a mend that would add a finding or change an exit the
// game reads), and that a second run makes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixes/edited_text.h"
#include "fixes/fix_engine.h"
#include "fixes/map_check.h"

namespace zelvor {
namespace {

// A map of the given lines between the header and the root end tag, each
// line ended by lineEnd.
std::string Map(const std::vector<std::string>& body, const std::string& lineEnd = "\r") {
  std::string text = "<?xml ?>" + lineEnd +
                     "<kestrane-map title='Bogmire' from='1' to='Sol.Sol Space.42'>" + lineEnd;
  for (const std::string& line : body) text += line + lineEnd;
  return text + "</kestrane-map>" + lineEnd;
}

// Location num with a name and the exits element given ("-": none).
std::vector<std::string> Room(const std::string& num, const std::string& exits) {
  std::vector<std::string> lines = {"<location num='" + num + "'>",
                                    "<name>Room " + num + "</name>"};
  // An exits element given ending in ">" is written without its "/".
  if (exits != "-") lines.push_back("<exits " + exits + (exits.ends_with('>') ? "" : "/>"));
  lines.push_back("</location>");
  return lines;
}

std::vector<std::string> Rooms(const std::vector<std::pair<std::string, std::string>>& rooms) {
  std::vector<std::string> body;
  for (const auto& [num, exits] : rooms) {
    const std::vector<std::string> room = Room(num, exits);
    body.insert(body.end(), room.begin(), room.end());
  }
  return body;
}

CheckSelection KeyChecks() {
  CheckSelection checks;
  checks.Enable(RuleId::kUnknownExitKey);
  checks.Enable(RuleId::kDuplicateExitKey);
  return checks;
}

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> rooms;
  FixSafety most;
  // The rooms' exits once fixed; empty: the map stays as it is.
  std::vector<std::pair<std::string, std::string>> fixed;
};

TEST(FixEngine, MakesWhatIsSureAndLeavesTheRest) {
  const std::vector<Case> cases = {
      {"a key in capitals, its way back there",
       {{"1", "N='2'"}, {"2", "s='1'"}},
       FixSafety::kSafe,
       {{"1", "n='2'"}, {"2", "s='1'"}}},
      {"keys spelled out, any case, a blank before the =",
       {{"1", "East='2' north ='3'"}, {"2", "w='1'"}, {"3", "s='1'"}},
       FixSafety::kSafe,
       {{"1", "e='2' n='3'"}, {"2", "w='1'"}, {"3", "s='1'"}}},
      {"a typo has no evident meaning", {{"1", "nrth='1'"}}, FixSafety::kUnsafe, {}},
      {"the mended key would make a one-way exit",
       {{"1", "N='2'"}, {"2", "-"}},
       FixSafety::kSafe,
       {}},
      {"the mended key would lead nowhere", {{"1", "N='9'"}}, FixSafety::kSafe, {}},
      {"the direction is there already: the mended key would be a second one",
       {{"1", "n='2' N='3'"}, {"2", "s='1'"}, {"3", "s='1'"}},
       FixSafety::kSafe,
       {}},
      {"the unread duplicate goes, the first stays",
       {{"1", "n='2' e='2' n='3'"}, {"2", "s='1' w='1'"}, {"3", "-"}},
       FixSafety::kSafe,
       {{"1", "n='2' e='2'"}, {"2", "s='1' w='1'"}, {"3", "-"}}},
      {"a value that reads as the key: the field read is no duplicate's, and stays so",
       {{"1", "e='n=' n='2' n='3'"}, {"2", "-"}, {"3", "-"}},
       FixSafety::kSafe,
       {{"1", "e='n=' n='2'"}, {"2", "-"}, {"3", "-"}}},
      {"way backs are unsafe: --fix leaves them",
       {{"1", "n='2'"}, {"2", "e='1'"}},
       FixSafety::kSafe,
       {}},
      {"the way back where the slot is free, in an element or a new line",
       {{"1", "n='2' up='3'"}, {"2", "e='1'"}, {"3", "-"}},
       FixSafety::kUnsafe,
       {{"1", "n='2' up='3' w='2'"}, {"2", "e='1' s='1'"}, {"3", "down='1'"}}},
      {"the slot taken by an exit to another location: no fix",
       {{"1", "n='2'"}, {"2", "s='3'"}, {"3", "n='2'"}},
       FixSafety::kUnsafe,
       {}},
      {"an empty value is no exit: filled",
       {{"1", "n='2'"}, {"2", "s=''"}},
       FixSafety::kUnsafe,
       {{"1", "n='2'"}, {"2", "s='1'"}}},
      {"two exits want one slot: the first gets it",
       {{"1", "n='3'"}, {"2", "n='3'"}, {"3", "-"}},
       FixSafety::kUnsafe,
       {{"1", "n='3'"}, {"2", "n='3'"}, {"3", "s='1'"}}},
      {"the safe mend wins the slot the unsafe one wanted",
       {{"1", "N='2'"}, {"2", "s='1'"}},
       FixSafety::kUnsafe,
       {{"1", "n='2'"}, {"2", "s='1'"}}},
      {"an element without its /> gets nothing added",
       {{"1", "n='2'"}, {"2", "e='1'>"}},
       FixSafety::kUnsafe,
       {{"1", "n='2' w='2'"}, {"2", "e='1'>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string map = Map(Rooms(c.rooms));
    const FixedMap fixed = FixAll({"bogmire.loc", map, KeyChecks()}, c.most);
    const std::string expected = c.fixed.empty() ? map : Map(Rooms(c.fixed));
    EXPECT_EQ(fixed.text, expected);
    EXPECT_EQ(ApplyEdits(map, fixed.changes), fixed.text);
    EXPECT_EQ(fixed.made.empty(), c.fixed.empty());
    // A second run makes nothing.
    const FixedMap again = FixAll({"bogmire.loc", fixed.text, KeyChecks()}, c.most);
    EXPECT_TRUE(again.made.empty());
    EXPECT_EQ(again.text, fixed.text);
  }
}

// Only the mended text changes, whatever the line ends: a new exits line is
// ended and indented as its neighbours.
TEST(FixEngine, KeepsLineEndsAndIndentation) {
  for (const std::string lineEnd : {"\r", "\r\n"}) {
    SCOPED_TRACE(lineEnd.size());
    const std::string map =
        Map({"<location num='1'>", "  <name>Jetty</name>", "  <exits N='2' in='2'/>", "</location>",
             "<location num='2'>", "  <name>Hut</name>", "  <exits s='1'/>", "</location>"},
            lineEnd);
    CheckSelection checks = KeyChecks();
    checks.Enable(RuleId::kInOutWithoutWayBack);
    const FixedMap fixed = FixAll({"bogmire.loc", map + "trailing", checks}, FixSafety::kUnsafe);
    EXPECT_EQ(fixed.text, Map({"<location num='1'>", "  <name>Jetty</name>",
                               "  <exits n='2' in='2'/>", "</location>", "<location num='2'>",
                               "  <name>Hut</name>", "  <exits s='1' out='1'/>", "</location>"},
                              lineEnd) +
                              "trailing");
  }
}

// Fixes follow the reported findings: a rule that is off, or a finding a
// directive suppresses, is not fixed.
TEST(FixEngine, FixesOnlyWhatIsReported) {
  const std::string keys = Map(Rooms({{"1", "N='2'"}, {"2", "s='1'"}}));
  EXPECT_TRUE(FixAll({"bogmire.loc", keys, CheckSelection{}}, FixSafety::kSafe).made.empty());
  const std::string deliberate = Map(
      {"<location num='1'>", "<name>Jetty</name>", "<!-- zelvor-disable one-way-exit -->",
       "<exits n='2'/>", "</location>", "<location num='2'>", "<name>Hut</name>", "</location>"});
  EXPECT_TRUE(FixAll({"bogmire.loc", deliberate, {}}, FixSafety::kUnsafe).made.empty());
}

// The check on the mended map catches what a rule's fix cannot foresee: here
// a mended key would leave a directive suppressing nothing (a new finding).
// Among fixes made together, the one that fails is found by halving and the
// others are made.
TEST(FixEngine, AFixThatWouldAddAFindingIsLeftAndTheOthersMade) {
  std::vector<std::string> body;
  std::vector<std::string> fixedBody;
  for (int a = 1; a <= 7; a += 2) {
    const std::string b = std::to_string(a + 1);
    const std::string room = std::to_string(a);
    for (std::vector<std::string>* lines : {&body, &fixedBody}) {
      const bool left = a == 5 || lines == &body;
      lines->insert(lines->end(), {"<location num='" + room + "'>", "<name>A</name>",
                                   "<exits " + std::string(left ? "N" : "n") + "='" + b + "'/>",
                                   "</location>", "<location num='" + b + "'>", "<name>B</name>"});
      if (a == 5) lines->push_back("<!-- zelvor-disable one-way-exit -->");
      lines->insert(lines->end(), {"<exits s='" + room + "'/>", "</location>"});
    }
  }
  CheckSelection checks = KeyChecks();
  checks.Enable(RuleId::kUnusedDirective);
  const FixedMap fixed = FixAll({"bogmire.loc", Map(body), checks}, FixSafety::kSafe);
  EXPECT_EQ(fixed.text, Map(fixedBody));
  EXPECT_EQ(fixed.made.size(), 3u);
}

// An editor's quick fixes: the fixes of the findings in range, each made
// alone on the text as it stands.
TEST(FixEngine, FixesAtARange) {
  const std::string map = Map(Rooms({{"1", "N='2' n='2'"}, {"2", "e='1'"}}));
  const std::size_t key = map.find("N='2'");
  const std::vector<Fix> atKey = FixesAt({"bogmire.loc", map, KeyChecks()}, key, key + 1);
  // N= would make a second north: no fix for it.
  EXPECT_TRUE(atKey.empty());
  const std::size_t east = map.find("e='1'");
  const std::vector<Fix> atEast = FixesAt({"bogmire.loc", map, KeyChecks()}, east, east + 5);
  ASSERT_EQ(atEast.size(), 1u);
  EXPECT_EQ(atEast[0].title, "Add the way back: w='2' in location 1");
  EXPECT_EQ(atEast[0].safety, FixSafety::kUnsafe);
  EXPECT_EQ(ApplyEdits(map, atEast[0].edits),
            Map(Rooms({{"1", "N='2' n='2' w='2'"}, {"2", "e='1'"}})));
}

// Edits over several rounds told as edits of the original.
TEST(EditedText, ChangesAreEditsOfTheOriginal) {
  EditedText text("abcdefghij");
  text.Apply({{1, 2, "XY"}, {5, 5, "+"}, {8, 10, ""}});
  EXPECT_EQ(text.Text(), "aXYcde+fgh");
  text.Apply({{0, 0, "<"}, {2, 6, ""}, {10, 10, ">"}});
  EXPECT_EQ(text.Text(), "<aX+fgh>");
  const std::vector<TextEdit> changes = text.Changes();
  EXPECT_EQ(ApplyEdits(text.Original(), changes), text.Text());
  const std::vector<TextEdit> expected = {{0, 0, "<"}, {1, 5, "X+"}, {8, 10, ">"}};
  EXPECT_EQ(changes, expected);
}

}  // namespace
}  // namespace zelvor
