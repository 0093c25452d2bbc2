// The Test command and the report channel: what is written, in which colour
// and order, and what state a run leaves behind.
#include <gtest/gtest.h>

#include "support/recording_view.h"
#include "support/space_map.h"

namespace zelvor {
namespace {

using test_support::CheckFiles;
using test_support::ColourRun;
using test_support::MapText;
using test_support::RecordingView;

// The shared space map as lines, for tests that build maps with MapText.
const std::vector<std::string>& kSpace = test_support::kSpaceMap;

// Extra lines go after location 1 and before the closing map tag, so a test can add locations.
std::vector<std::string> Map(const std::string& title, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> lines = {
      "<?xml ?>", "<kestrane-map title='" + title + "' from='1' to='Sol.Sol Space.42'>",
      "<location num='1'>", "<name>Pad</name>", "</location>"};
  lines.insert(lines.end(), extra.begin(), extra.end());
  lines.push_back("</kestrane-map>");
  return lines;
}

// TestCommand without loaded files writes nothing, not even a verdict. It also leaves errors as it
// was: set to true here to show it is not reset.
TEST(TestRunTest, TestBeforeAnyLoadChangesNothing) {
  RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  checker.errors = true;
  checker.TestCommand();
  EXPECT_EQ(view.text, "");
  EXPECT_TRUE(checker.errors);
}

// With no files, the run prints only the clean verdict.
TEST(TestRunTest, NoFilesGivesOnlyTheVerdict) {
  EXPECT_EQ(CheckFiles({}), "      No errors in these files\n");
}

TEST(TestRunTest, EachFileFramedByBannerAndClosingInPurpleFindingsInTheirColours) {
  RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  // The file names are set by hand instead of loaded from disk.
  checker.LocationFileName = {"a.loc", "b.loc", "space.loc"};
  // a.loc: a one-way north exit (warning) and a stray end tag (error).
  checker.LocationFile = {
      MapText({"<?xml ?>", "<kestrane-map title='' from='1' to='Sol.Sol Space.42'>", "</location>",
               "<location num='1'>", "<name>Pad</name>", "<exits n='1'/>", "</location>",
               "</kestrane-map>"}),
      MapText(Map("Bee")), MapText(kSpace)};
  // loaded must be set by hand; without it TestCommand does nothing.
  checker.loaded = true;
  checker.TestCommand();
  const std::vector<ColourRun> expected = {
      {" Testing Untiltled\n", kReportPurple},
      {"      Error - Loc end found outside a location\n", kErrorRed},
      {"      Error -  Map has no title\n", kErrorRed},
      {"      Warning - Location 1 'north' link is one way only\n", kWarningBlue},
      {" Testing completed\n\n", kReportPurple},
      {" Testing Bee\n", kReportPurple},
      {" Testing completed\n\n", kReportPurple},
      {" Testing Sol Space\n", kReportPurple},
      {" Testing completed\n\n", kReportPurple},
      {"      ----- Files have errors -----\n\n", kReportPurple},
  };
  EXPECT_EQ(view.runs, expected);

  // What a run leaves: the last file's header values, per-file data emptied.
  EXPECT_EQ(checker.filenum, 2);
  EXPECT_EQ(checker.MapTitle, "Sol Space");
  EXPECT_EQ(checker.RoomName.Count(), 0u);
  EXPECT_EQ(checker.RoomExits.Count(), 0u);
  EXPECT_EQ(checker.RoomFlags.Count(), 0u);
  EXPECT_EQ(checker.RoomDesc.Count(), 0u);
  EXPECT_EQ(checker.RoomEvents.Count(), 0u);
  EXPECT_TRUE(checker.Locations.empty());
  // warnings stays true from a.loc though the last file is clean, so the flags build up over a
  // whole run.
  EXPECT_TRUE(checker.warnings);
}

TEST(TestRunTest, WarningsAloneKeepTheCleanVerdictAndRunsAppend) {
  RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  checker.LocationFileName = {"a.loc", "space.loc"};
  // Location 2 exits south to 1, which has no exit back, giving a one-way warning but no error.
  checker.LocationFile = {MapText(Map("Abc", {"<location num='2'>", "<name>Two</name>",
                                              "<exits s='1'/>", "</location>"})),
                          MapText(kSpace)};
  checker.loaded = true;
  checker.TestCommand();
  const std::string first = view.text;
  EXPECT_NE(first.find("Warning - Location 2 'south' link is one way only"), std::string::npos)
      << first;
  EXPECT_TRUE(first.ends_with(" Testing completed\n\n      No errors in these files\n"));
  EXPECT_FALSE(checker.errors);
  checker.TestCommand();
  // The view is not cleared between runs, so the second report follows the first.
  EXPECT_EQ(view.text, first + first);  // a second run follows the first verdict
}

TEST(TestRunTest, ErrorsFromAnEarlierRunDoNotCarryOver) {
  RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  checker.LocationFileName = {"a.loc"};
  // A map of only "junk" gives errors, so the next verdict must come from that run's files alone.
  checker.LocationFile = {MapText({"junk"})};
  checker.loaded = true;
  checker.TestCommand();
  EXPECT_TRUE(view.text.ends_with("----- Files have errors -----\n\n"));
  checker.LocationFileName = {"a.loc", "space.loc"};
  checker.LocationFile = {MapText(Map("Abc")), MapText(kSpace)};
  // loaded stays true from before, so the replaced file lists are tested directly.
  checker.TestCommand();
  EXPECT_TRUE(view.text.ends_with("      No errors in these files\n"));
}

TEST(TestRunTest, ClearDisplayEmptiesOnlyTheReport) {
  RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  checker.LocationFileName = {"space.loc"};
  checker.LocationFile = {MapText(kSpace)};
  checker.loaded = true;
  checker.TestCommand();
  // ClearDisplay empties the view but keeps the loaded files, so the next TestCommand reports them
  // again from scratch.
  checker.ClearDisplay();
  EXPECT_EQ(view.text, "");
  EXPECT_TRUE(checker.loaded);
  EXPECT_EQ(checker.LocationFile.size(), 1u);
  checker.TestCommand();
  EXPECT_EQ(view.text,
            " Testing Sol Space\n Testing completed\n\n      No errors in these files\n");
}

}  // namespace
}  // namespace zelvor
