// The optional checks: each at its exact place on maps that trip it, and
// silent on near-misses; nothing of them without being enabled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/checker.h"
#include "rules_test_support.h"
#include "support/optional_rules.h"
#include "support/recording_view.h"

namespace zelvor {
namespace {

using test_support::MapText;

// A finding as a test states it: the line, the text its range covers, the
// location it is about.
struct Spot {
  std::size_t line;
  // The part of the line that the finding's column range covers.
  std::string text;
  // The location number the finding is about; std::nullopt for findings outside any location, as
  // in the description_outside case.
  std::optional<std::string> location;
  // The defaulted comparison checks line, text and location together, so EXPECT_EQ on Spot vectors
  // fails on any one of them.
  bool operator==(const Spot&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it in failure messages; a
// missing location prints as [none].
void PrintTo(const Spot& s, std::ostream* os) {
  *os << s.line << " '" << s.text << "' [" << (s.location ? *s.location : "none") << "]";
}

// Collects everything the Checker sends to its view: all report text in one string, and each
// finding as a Record in delivery order.
class FindingLog final : public CheckerView {
 public:
  // The colour is dropped; tests only search the text.
  void AppendReport(std::string_view text, Rgb) override { report.append(text); }
  // Only the report text is emptied; records gathered so far stay.
  void ClearReport() override { report.clear(); }
  void Finding(const FindingRecord& f) override {
    // Columns are 1-based and endColumn is exclusive: column 5 with endColumn 10 cuts the five
    // characters at offsets 4 to 8 of the line.
    const std::string_view text = f.lineText.substr(f.column - 1, f.endColumn - f.column);
    // Each view is copied into a std::string, so the record keeps its text after Finding returns.
    records.push_back({f.rule,
                       std::string(f.fileName),
                       std::string(f.message),
                       f.suppressed,
                       {f.line, std::string(text),
                        f.location ? std::optional<std::string>(*f.location) : std::nullopt}});
  }

  struct Record {
    RuleId rule;
    std::string file;
    std::string message;
    // Set when a zelvor-disable directive covered the finding; suppressed findings are still
    // delivered to the view, as the Directives tests show.
    bool suppressed;
    Spot spot;
  };
  std::string report;
  std::vector<Record> records;
};

// A map of Mire (launch 1) around body; body[0] is line 3.
std::vector<std::string> Map(const std::vector<std::string>& body,
                             const std::string& header = "from='1' to='Sol.Sol Space.42'") {
  std::vector<std::string> lines = {"<?xml ?>", "<kestrane-map title='Mire' " + header + ">"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("</kestrane-map>");
  return lines;
}

// Held by pointer, so the log the Checker writes into keeps one address for the Checker's whole
// life.
struct Run {
  FindingLog log;
  // countedErrors and countedWarnings copy the Checker's tallies, which directives can lower;
  // errors and warnings copy the verdict flags, which SuppressStandardFindingsInCountsOnly shows
  // stay set when a standard finding is suppressed.
  std::size_t countedErrors = 0;
  std::size_t countedWarnings = 0;
  bool errors = false;
  bool warnings = false;
};

std::unique_ptr<Run> CheckMap(const std::vector<std::string>& map, CheckSelection checks,
                              const std::string& name = "mire.loc") {
  // The map is loaded beside the shared space map, so the default header's orbit reference Sol.Sol
  // Space.42 can be found.
  auto run = std::make_unique<Run>();
  Checker checker(run->log, CheckerEnvironment{}, checks);
  checker.LoadTexts("/w/", {{name, MapText(map)}, {"space.loc", MapText(test_support::kSpaceMap)}});
  checker.TestCommand();
  // Results are copied out before the local Checker is destroyed at the end of this function.
  run->countedErrors = checker.countedErrors;
  run->countedWarnings = checker.countedWarnings;
  run->errors = checker.errors;
  run->warnings = checker.warnings;
  return run;
}

// Enables one optional rule; a default selection, written {}, enables none, while the standard
// rules run in both cases.
CheckSelection Only(RuleId rule) {
  CheckSelection checks;
  checks.Enable(rule);
  return checks;
}

// Findings of one rule in delivery order, suppressed ones included.
std::vector<Spot> SpotsOf(const Run& run, RuleId rule) {
  std::vector<Spot> spots;
  for (const auto& record : run.log.records) {
    if (record.rule == rule) spots.push_back(record.spot);
  }
  return spots;
}

struct Case {
  std::string name;
  RuleId rule;
  std::vector<std::string> map;
  std::vector<Spot> expected;  // empty: a near-miss
  // Name the map is loaded under; space.loc.old is parsed as the space map but judged as an
  // ordinary map.
  std::string file = "mire.loc";
};

// Only the case name is printed, so a failure names the case rather than dumping its map.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OptionalCheck : public ::testing::TestWithParam<Case> {};

TEST_P(OptionalCheck, StandsAtItsPlaceOrStaysSilent) {
  const Case& c = GetParam();
  // Only the case's own rule is enabled, so no other optional rule adds records or report lines.
  const auto run = CheckMap(c.map, Only(c.rule), c.file);
  EXPECT_EQ(SpotsOf(*run, c.rule), c.expected);
  // Every optional finding is a warning with its report line, after the
  // standard findings of its file.
  for (const auto& record : run->log.records) {
    if (record.rule != c.rule) continue;
    // The report line is six blanks, "Warning - " and the message; none of these cases suppresses
    // an optional finding, so each one must be printed.
    EXPECT_NE(run->log.report.find("      Warning - " + record.message + "\n"), std::string::npos);
  }
}

// Room 2 with a way back south, so an n='2' exit in room 1 makes a two-way pair and adds no
// one-way warning.
const std::vector<std::string> kTwoRooms = {"<location num='2'>", "<name>Path</name>",
                                            "<exits s='1'/>", "</location>"};

std::vector<std::string> Room1(const std::vector<std::string>& inside,
                               const std::vector<std::string>& after = kTwoRooms) {
  std::vector<std::string> body = {"<location num='1'>", "<name>Jetty</name>"};
  body.insert(body.end(), inside.begin(), inside.end());
  body.push_back("</location>");
  body.insert(body.end(), after.begin(), after.end());
  return Map(body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionalCheck,
    ::testing::Values(
        // ZV601: keys the game does not know; line 5 is the exits line of room 1.
        Case{"unknown_keys",
             RuleId::kUnknownExitKey,
             Room1({"<exits n='2' nrth='2' N='2' north='2' s ='2' foo/>"}),
             {{5, "nrth=", "1"}, {5, "N=", "1"}, {5, "north=", "1"}, {5, "s =", "1"}}},
        // Text with no value after it is no key: a stray word, what follows
        // the element, words of a line that only begins like an exits line.
        Case{"text_without_value_is_no_key",
             RuleId::kUnknownExitKey,
             Room1({"<exits n='2' foo/>", "<exits n='2'/> x", "<exits lead everywhere here>",
                    "<exits n='2' w='3' words after/>"}),
             {}},
        // Exits elements with nothing after the word once stripped.
        Case{"bare_exits_elements",
             RuleId::kUnknownExitKey,
             Room1({"<exits>", "exits", "<exits >", "<exits/>"}),
             {}},
        Case{"unknown_key_without_closing",
             RuleId::kUnknownExitKey,
             Room1({"<exits n='2' sout='2'>"}),
             {{5, "sout=", "1"}}},
        Case{"all_twelve_keys_and_key_like_values",
             RuleId::kUnknownExitKey,
             Room1({"<exits n='2' ne='2' e='2' se='2' s='2' sw='2' w='2' nw='2' up='2' "
                    "down='2' in='2' out='2'/>",
                    "<exits n='nrth=' s='N='/>"}),
             {}},
        Case{"unknown_key_outside_a_location",
             RuleId::kUnknownExitKey,
             Map({"<exits nrth='2'/>", "<location num='1'>", "<name>Jetty</name>", "</location>"}),
             {}},
        // ZV602.
        Case{"location_without_name",
             RuleId::kLocationWithoutName,
             Map({"<location num='1'>", "<name>Jetty</name>", "</location>", "<location num='17'>",
                  "<desc>No name.</desc>", "</location>", "<location num='18'>", "</location>"}),
             {{6, "17", "17"}, {9, "18", "18"}}},
        Case{"name_after_the_end_line",
             RuleId::kLocationWithoutName,
             Map({"<location num='1'>", "</location>", "<name>Jetty</name>"}),
             {{3, "1", "1"}}},
        Case{"names_of_every_form",
             RuleId::kLocationWithoutName,
             Map({"<location num='1'>", "<name>Long", "Name</name>", "</location>",
                  "<location num='2'>", "<name></name>", "</location>"}),
             {}},
        // ZV603.
        Case{"duplicate_location",
             RuleId::kDuplicateLocation,
             Map({"<location num='1'>", "<name>A</name>", "</location>", "<location num='1'>",
                  "<name>B</name>", "</location>", "<location num='1' flags='x'>", "</location>"}),
             {{6, "1", "1"}, {9, "1", "1"}}},
        Case{"numbers_that_differ_as_text",
             RuleId::kDuplicateLocation,
             Map({"<location num='1'>", "<name>A</name>", "</location>", "<location num='01'>",
                  "<name>B</name>", "</location>"}),
             {}},
        // ZV604: room 3 has no exit into it, room 4 only one from room 3.
        Case{"unreachable",
             RuleId::kUnreachableLocation,
             Room1({"<exits n='2'/>"},
                   {"<location num='2'>", "<name>Path</name>", "</location>", "<location num='3'>",
                    "<name>Hut</name>", "<exits e='4'/>", "</location>", "<location num='4'>",
                    "<name>Shed</name>", "</location>"}),
             {{10, "3", "3"}, {14, "4", "4"}}},
        Case{"reached_by_any_exit_one_way_or_in",
             RuleId::kUnreachableLocation,
             Room1({"<exits in='2'/>"},
                   {"<location num='2'>", "<name>Path</name>", "<exits down='3'/>", "</location>",
                    "<location num='3'>", "<name>Hut</name>", "</location>"}),
             {}},
        Case{"launch_missing",
             RuleId::kUnreachableLocation,
             Map({"<location num='2'>", "<name>Path</name>", "</location>"},
                 "from='9' to='Sol.Sol Space.42'"),
             {}},
        Case{"space_map",
             RuleId::kUnreachableLocation,
             Map({"<location num='1'>", "<name>Orbit</name>", "</location>", "<location num='2'>",
                  "<name>Far</name>", "</location>"},
                 "from='1'"),
             {},
             "space.loc.old"},
        // ZV605.
        Case{
            "description_outside",
            RuleId::kDescriptionOutsideLocation,
            Map({"<desc>Before.</desc>", "<location num='1'>", "<name>A</name>", "</location>",
                 "  <desc>Between.</desc>", "<location num='2'>", "<name>B</name>", "</location>"}),
            {{3, "<desc>Before.</desc>", std::nullopt},
             {7, "<desc>Between.</desc>", std::nullopt}}},
        Case{"description_in_a_block_without_end_line",
             RuleId::kDescriptionOutsideLocation,
             Map({"<location num='1'>", "<name>A</name>", "<location num='2'>",
                  "<desc>Inside.</desc>", "<desc>Over", "two lines.</desc>", "</location>"}),
             {}},
        // ZV606.
        Case{"open_at_the_end",
             RuleId::kUnclosedElement,
             Map({"<location num='1'>", "<name>A</name>", "</location>", "<location num='2'>",
                  "<name>Long", "<desc>Open"}),
             {{6, "2", "2"}, {7, "<name>Long", "2"}, {8, "<desc>Open", "2"}}},
        Case{"closed_over_lines_and_missing_end_line_mid_file",
             RuleId::kUnclosedElement,
             Map({"<location num='1'>", "<name>Long", "Name</name>", "<desc>Two", "lines.",
                  "</desc>", "<location num='2'>", "<name>B</name>", "</location>"}),
             {}},
        // ZV607.
        Case{"duplicate_exit_key",
             RuleId::kDuplicateExitKey,
             Room1({"<exits n='2' s='2' n='3' s='2'/>"}),
             {{5, "n=", "1"}, {5, "s=", "1"}}},
        Case{"same_key_on_two_exits_lines",
             RuleId::kDuplicateExitKey,
             Room1({"<exits n='2'/>", "<exits n='2' ne='2' nrth='2' nrth='2'/>"}),
             {}},
        // ZV608.
        Case{"in_out_without_way_back",
             RuleId::kInOutWithoutWayBack,
             Room1({"<exits n='2' in='2'/>"},
                   {"<location num='2'>", "<name>Path</name>", "<exits s='1' out='3'/>",
                    "</location>", "<location num='3'>", "<name>Hut</name>", "</location>"}),
             {{5, "in='2'", "1"}, {9, "out='3'", "2"}}},
        Case{"in_out_with_way_back_or_to_nowhere",
             RuleId::kInOutWithoutWayBack,
             Room1({"<exits in='2' out='9'/>"},
                   {"<location num='2'>", "<name>Path</name>", "<exits out='1'/>", "</location>"}),
             {}},
        // ZV609.
        Case{"unknown_element",
             RuleId::kUnknownElement,
             Room1({"<nmae>Jetty</nmae>", "  <exit n='2'/>", "</exits>"}),
             {{5, "nmae", "1"}, {6, "exit", "1"}, {7, "/exits", "1"}}},
        Case{"comments_continuations_and_text",
             RuleId::kUnknownElement,
             Room1({"<!-- a note -->", "<desc>Some", "<b>bold</b> words.</desc>", "plain words",
                    "<exits/>", "<events/>"},
                   {"<stray/>"}),
             {}},
        // ZV610.
        Case{"exits_without_closing",
             RuleId::kUnclosedExitsElement,
             Room1({"<exits n='2'>", "<events enter='x'>  ", "<exits n='2'"}),
             {{5, ">", "1"}, {6, ">", "1"}, {7, "'", "1"}}},
        Case{"exits_closed",
             RuleId::kUnclosedExitsElement,
             Room1({"<exits n='2'/>", "<exits n='2' />", "<exits/>", "<events enter='x'/>"},
                   {"<exits n='1'>"}),
             {}},
        // ZV611: the one-way finding of room 1 is suppressed, the names
        // after it suppress nothing or are no rule.
        Case{"unused_directive",
             RuleId::kUnusedDirective,
             Room1({"<exits n='2' e='2'/>",
                    "<!-- zelvor-disable one-way-exit, ZV401,nope  dangling-exit -->",
                    "<!-- zelvor-disable -->"}),
             {{6, "ZV401", "1"},
              {6, "nope", "1"},
              {6, "dangling-exit", "1"},
              {7, "<!-- zelvor-disable -->", "1"}}},
        Case{"directive_for_a_check_not_enabled",
             RuleId::kUnusedDirective,
             Room1({"<!-- zelvor-disable unreachable-location -->"}),
             {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// The map trips every optional check except the directive check, and it is checked twice: with no
// optional check enabled and with all of them.
TEST(OptionalChecks, NothingOfThemWithoutBeingEnabled) {
  // Something for each optional check but the directive check.
  const std::vector<std::string> map = Room1(
      {"<exits n='2' nrth='2' n='2' in='2'>", "<nmae/>"},
      {"<location num='2'>", "<name>Path</name>", "<exits s='1'/>", "</location>", "<desc>x</desc>",
       "<location num='1'>", "</location>", "<location num='6'>", "<name>Far</name>"});
  const auto plain = CheckMap(map, {});
  const CheckSelection all = test_support::EveryOptionalCheck();
  const auto enabled = CheckMap(map, all);
  // With none enabled, every delivered finding belongs to a standard rule.
  for (const auto& record : plain->log.records) EXPECT_TRUE(Rule(record.rule).standard);
  std::string optionalLines;
  std::size_t optionalCount = 0;
  for (const RuleInfo& info : AllRules()) {
    // The map holds no directive, so the unused-directive rule has nothing to report.
    if (info.standard || info.rule == RuleId::kUnusedDirective) continue;
    // Each other optional rule must fire when enabled, which proves the map really trips it.
    EXPECT_FALSE(SpotsOf(*enabled, info.rule).empty()) << info.name;
  }
  for (const auto& record : enabled->log.records) {
    if (Rule(record.rule).standard) continue;
    // Rebuilds, in delivery order, the report lines the optional findings should produce.
    optionalLines += "      Warning - " + record.message + "\n";
    ++optionalCount;
  }
  // Enabled, their lines follow the standard ones of the same file.
  std::string expected = plain->log.report;
  // Enabling the optional checks may only add these lines, placed just before " Testing
  // completed"; the standard lines and the verdict text must stay as in the plain run.
  expected.insert(expected.find(" Testing completed"), optionalLines);
  EXPECT_EQ(enabled->log.report, expected);
  // They count as warnings.
  EXPECT_EQ(plain->countedWarnings + optionalCount, enabled->countedWarnings);
}

// The optional findings of a file come in line order, those of one line in
// rule order, then those about the file as a whole (unreachable locations,
// in and out exits, directives) rule by rule.
TEST(OptionalChecks, InLineOrderThenRuleOrder) {
  // Room 1's exits line is unclosed and holds a bad and a doubled key; room
  // 3 is unnamed, started twice and open at the end; room 1's in exit has
  // no way back.
  const std::vector<std::string> map =
      Room1({"<exits n='2' nrth='2' n='2' in='2'>"},
            {"<location num='2'>", "<name>Path</name>", "<exits s='1'/>", "</location>",
             "<location num='3'>", "</location>", "<location num='3'>"});
  const CheckSelection all = test_support::EveryOptionalCheck();
  const auto run = CheckMap(map, all);
  std::vector<std::pair<std::size_t, RuleId>> order;
  for (const auto& record : run->log.records) {
    // Only optional findings are kept, as (line, rule) pairs in delivery order.
    if (!Rule(record.rule).standard) order.emplace_back(record.spot.line, record.rule);
  }
  EXPECT_EQ(order,
            (std::vector<std::pair<std::size_t, RuleId>>{{5, RuleId::kUnknownExitKey},
                                                         {5, RuleId::kDuplicateExitKey},
                                                         {5, RuleId::kUnclosedExitsElement},
                                                         {11, RuleId::kLocationWithoutName},
                                                         {13, RuleId::kLocationWithoutName},
                                                         {13, RuleId::kDuplicateLocation},
                                                         {13, RuleId::kUnclosedElement},
                                                         {5, RuleId::kInOutWithoutWayBack}}));
}

// The directive names the one-way rule and ZV401, under which the dangling east exit is suppressed
// here; the same map without the directive line is the baseline.
TEST(Directives, SuppressStandardFindingsInCountsOnly) {
  // Room 1's north exit is one way and its east exit dangles.
  const std::vector<std::string> map =
      Room1({"<exits n='2' e='9'/>", "<!-- zelvor-disable one-way-exit,ZV401 -->"},
            {"<location num='2'>", "<name>Path</name>", "<exits e='1'/>", "</location>"});
  const auto without =
      CheckMap(Room1({"<exits n='2' e='9'/>"},
                     {"<location num='2'>", "<name>Path</name>", "<exits e='1'/>", "</location>"}),
               {});
  const auto with = CheckMap(map, {});
  // The report keeps its words and verdict.
  EXPECT_EQ(with->log.report, without->log.report);
  // The verdict flags stay set even though the counts drop.
  EXPECT_TRUE(with->errors);
  EXPECT_TRUE(with->warnings);
  // The dangling east exit of room 1 is the only error, counted without the directive and not with
  // it.
  EXPECT_EQ(without->countedErrors, 1u);
  EXPECT_EQ(with->countedErrors, 0u);
  // Room 2's east exit to 1 is one way too, and no directive of room 2 says so.
  EXPECT_EQ(with->countedWarnings, 1u);
  std::vector<std::pair<std::string, bool>> marks;
  for (const auto& r : with->log.records) marks.push_back({r.message, r.suppressed});
  // The suppressed mark follows each record; room 2's warning is unmarked because the directive
  // stands in room 1.
  EXPECT_EQ(marks, (std::vector<std::pair<std::string, bool>>{
                       {"Location 1 has an 'east' link to a non-existent location", true},
                       {"Location 1 'north' link is one way only", true},
                       {"Location 2 'east' link is one way only", false}}));
}

// Unlike a standard finding, a suppressed optional finding is still delivered but kept out of the
// report, out of the warning count and out of the warnings flag.
TEST(Directives, SuppressOptionalFindingsEntirely) {
  const std::vector<std::string> map =
      Room1({"<exits n='2' nrth='2'/>", "<!-- zelvor-disable unknown-exit-key -->"});
  const auto run = CheckMap(map, Only(RuleId::kUnknownExitKey));
  ASSERT_EQ(run->log.records.size(), 1u);
  EXPECT_TRUE(run->log.records[0].suppressed);
  EXPECT_EQ(run->log.report.find("nrth"), std::string::npos);
  EXPECT_EQ(run->countedWarnings, 0u);
  EXPECT_FALSE(run->warnings);
}

// Room 2 has no exits, so room 1's north exit is always one way; a one-way-exit directive in room
// 2 or between the rooms must not suppress it.
TEST(Directives, ApplyOnlyInsideTheirOwnLocation) {
  const std::vector<std::string> directive = {"<!-- zelvor-disable one-way-exit -->"};
  const std::vector<std::string> room2 = {"<location num='2'>", "<name>Path</name>", "</location>"};
  for (const auto& [name, map] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"in another location",
            Room1({"<exits n='2'/>"},
                  {"<location num='2'>", "<name>Path</name>", directive[0], "</location>"})},
           {"after the end line",
            Room1({"<exits n='2'/>"}, {directive[0], room2[0], room2[1], room2[2]})},
           {"in another file", Room1({"<exits n='2'/>"}, room2)}}) {
    SCOPED_TRACE(name);
    const auto run = CheckMap(map, {});
    std::size_t counted = 0;
    // A suppressed record adds 0, so the sum equals the record count only if none was suppressed.
    for (const auto& r : run->log.records) counted += r.suppressed ? 0 : 1;
    EXPECT_EQ(counted, run->log.records.size());
    // At least room 1's one-way warning is counted.
    EXPECT_GE(run->countedWarnings, 1u);
  }
}

// Directive counts: every finding meets the directives of its own location
// only, however many a map holds; a directive is used once any finding of
// its rule and location was suppressed by it.
TEST(Directives, CountedByLocationAndRuleAtAnyNumber) {
  struct World {
    std::string name;
    std::size_t rooms;
    std::size_t repeats;  // of each room's directive lines
  };
  // The large worlds check that the counts stay exact with thousands of rooms or hundreds of
  // directive lines in each room.
  for (const World& c : std::vector<World>{
           {"few", 3, 1}, {"many rooms", 3000, 1}, {"many directives in each room", 30, 200}}) {
    SCOPED_TRACE(c.name);
    // Room k's north exit leads nowhere; by k % 3 its directives suppress
    // that finding, suppress it and name a rule with nothing to suppress, or
    // only name that rule.
    std::vector<std::string> body;
    std::size_t kept = 0;
    for (std::size_t k = 1; k <= c.rooms; ++k) {
      const std::string number = std::to_string(k);
      body.push_back("<location num='" + number + "'>");
      body.push_back("<name>Room " + number + "</name>");
      // The target number, rooms + k, lies past the last room, so each north exit dangles; with 3
      // rooms, room 1 leads to 4.
      body.push_back("<exits n='" + std::to_string(c.rooms + k) + "'/>");
      for (std::size_t r = 0; r < c.repeats; ++r) {
        body.emplace_back(k % 3 == 0   ? "<!-- zelvor-disable dangling-exit -->"
                          : k % 3 == 1 ? "<!-- zelvor-disable one-way-exit, ZV401 -->"
                                       : "<!-- zelvor-disable one-way-exit -->");
      }
      body.emplace_back("</location>");
      // Only rooms with k % 3 == 2 name no rule that covers the dangling exit, so only their
      // errors are kept; 3000 rooms keep 1000.
      if (k % 3 == 2) ++kept;
    }
    // Only the unused-directive check is enabled, so its findings are the only optional ones.
    const auto run = CheckMap(Map(body), Only(RuleId::kUnusedDirective));
    std::size_t suppressed = 0;
    std::size_t unused = 0;
    for (const auto& record : run->log.records) {
      suppressed += record.suppressed ? 1 : 0;
      if (record.rule == RuleId::kUnusedDirective) {
        ++unused;
        ASSERT_TRUE(record.spot.location.has_value());
        // Rooms with k % 3 == 0 name only the rule they suppress, so none of their directives is
        // reported as unused.
        EXPECT_NE(std::stoul(*record.spot.location) % 3, 0u) << *record.spot.location;
      }
    }
    // A dangling north exit gets no one-way warning, so each one-way-exit name has nothing to
    // suppress. Every repeat is reported on its own, while each repeated ZV401 counts as used once
    // that rule's finding in its room was suppressed: 30 rooms with 200 repeats give 20 × 200 =
    // 4000 unused findings.
    const std::size_t oneWayNamed = c.rooms - c.rooms / 3;  // k % 3 is 1 or 2
    // Errors counted are the unsuppressed dangling exits of the kept rooms.
    EXPECT_EQ(run->countedErrors, kept);
    EXPECT_EQ(suppressed, c.rooms - kept);
    EXPECT_EQ(unused, oneWayNamed * c.repeats);
    // Unused-directive findings are the only warnings counted.
    EXPECT_EQ(run->countedWarnings, unused);
  }
}

// ReadDirective gives std::nullopt for lines that are not directives, and otherwise the names with
// their offsets in the line; a directive naming nothing yields one empty name.
TEST(Directives, ReadNamesWithTheirPlaces) {
  struct Line {
    std::string text;
    std::optional<std::vector<std::string>> names;
  };
  for (const Line& c : std::vector<Line>{
           {"<!-- zelvor-disable one-way-exit -->", {{"one-way-exit"}}},
           {"  <!--zelvor-disable ZV501,ZV401 , x-->", {{"ZV501", "ZV401", "x"}}},
           {"<!-- zelvor-disable -->", {{""}}},
           {"<!-- zelvor-disabled x -->", std::nullopt},
           {"<!-- note zelvor-disable x -->", std::nullopt},
           {"<!-- zelvor-disable x", std::nullopt},
           {"<!-->", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    const auto names = ReadDirective(c.text);
    ASSERT_EQ(names.has_value(), c.names.has_value());
    if (!names) continue;
    std::vector<std::string> texts;
    for (const DirectiveName& n : *names) {
      // An empty name has no text to compare, so its offsets are not checked.
      if (!n.text.empty()) {
        // begin and end are offsets into the line, end exclusive, so the cut must equal the name
        // as read.
        EXPECT_EQ(c.text.substr(n.begin, n.end - n.begin), n.text);
      }
      texts.emplace_back(n.text);
    }
    EXPECT_EQ(texts, *c.names);
  }
}

}  // namespace
}  // namespace zelvor
