// zelvor-check run as a program: each format on a fixture world, exit
// status, colour and the man page.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/programs.h"
#include "support/recording_view.h"
#include "support/temp_world.h"
#include "worlds.h"

namespace zelvor {
namespace {

using test_support::MapText;
using test_support::ProcessResult;
using test_support::TempWorld;

// Runs the built zelvor-check with the given arguments and extra environment, with nothing on
// standard input, in cwd.
ProcessResult Check(const std::vector<std::string>& args, const std::string& cwd,
                    const std::map<std::string, std::string>& env = {}) {
  return test_support::Run(test_support::ZelvorCheckPath(), args, env, {}, cwd);
}

// The fixture world with CRLF line ends, in the folder "maps" of a temporary
// folder: the line numbers below are the ones an editor shows.
class FormatsOnWorld : public ::testing::Test {
 protected:
  FormatsOnWorld() {
    root.Write("maps/mire.loc", MapText(test_support::kMire, "\r\n"));
    root.Write("maps/short.loc", MapText(test_support::kShort, "\r\n"));
    root.Write("maps/space.loc", MapText(test_support::kSpaceMap, "\r\n"));
    // notes.txt is not a .loc file, and no expected output below names it.
    root.Write("maps/notes.txt", "not a map");
  }
  TempWorld root;
};

// One line per finding, as file:line:column: severity: message [code], in the order the checks
// report them and not by line. A summary with the folder's name and counts comes last. Any error
// makes the status 1.
TEST_F(FormatsOnWorld, GccLines) {
  const ProcessResult r = Check({"--format=gcc", "maps"}, root.path());
  EXPECT_EQ(r.out,
            "maps/mire.loc:3:1: error: Name end found outside a location [ZV102]\n"
            "maps/mire.loc:14:1: error: Text data found outside of a location [ZV108]\n"
            "maps/mire.loc:15:1: error: Event found outside of a location [ZV105]\n"
            "maps/mire.loc:16:7: error: Event found outside a location [ZV106]\n"
            "maps/mire.loc:16:1: error: Exit found outside a location [ZV107]\n"
            "maps/mire.loc:2:28: error: Launch location does not exist! [ZV304]\n"
            "maps/mire.loc:7:14: error: "
            "Location 1 has an 'east' link to a non-existent location [ZV401]\n"
            "maps/mire.loc:12:14: warning: Location 2 'west' link is one way only [ZV501]\n"
            "maps/short.loc:4:1: error: Exit found outside of a location [ZV104]\n"
            "maps/short.loc:2:22: error: Map title must have 3 or more characters [ZV203]\n"
            "maps/short.loc:2:35: error: Orbit location cannot be found! [ZV309]\n"
            "maps/short.loc:4:8: warning: Location  'up' link is one way only [ZV501]\n"
            "maps: 10 errors, 2 warnings\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1);
}

TEST_F(FormatsOnWorld, JsonParsesBackToEveryFinding) {
  const ProcessResult r = Check({"--format=json", "maps/"}, root.path());
  ASSERT_EQ(r.status, 1);
  // The JSON is piped to a Python script that flattens it into one line per folder, file and
  // finding, which makes it easy to compare. A finding line gives the severity, line, location
  // number or null, message, code, rule name and range.
  const ProcessResult parsed = test_support::Run(ZELVOR_PYTHON3, {ZELVOR_JSON_FLATTEN}, {}, r.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err << r.out;
  // The folder is named as it was given, with its trailing slash. space.loc has a file line but no
  // findings under it.
  EXPECT_EQ(parsed.out,
            "folder \"maps/\" \"" + root.path() +
                "maps/\" errors\n"
                "file \"mire.loc\" \"maps/mire.loc\" \"Mire\"\n"
                "finding error 3 null \"Name end found outside a location\""
                " ZV102 name-end-outside-location 3:1-3:8\n"
                "finding error 14 null \"Text data found outside of a location\""
                " ZV108 text-outside-location 14:1-14:11\n"
                "finding error 15 null \"Event found outside of a location\""
                " ZV105 events-element-outside-location 15:1-15:20\n"
                "finding error 16 null \"Event found outside a location\""
                " ZV106 event-attribute-outside-location 16:7-16:17\n"
                "finding error 16 null \"Exit found outside a location\""
                " ZV107 exit-attribute-outside-location 16:1-16:6\n"
                "finding error 2 null \" Launch location does not exist!\""
                " ZV304 launch-not-found 2:28-2:36\n"
                "finding error 7 \"1\" \"Location 1 has an 'east' link to a non-existent location\""
                " ZV401 dangling-exit 7:14-7:19\n"
                "finding warning 12 \"2\" \"Location 2 'west' link is one way only\""
                " ZV501 one-way-exit 12:14-12:19\n"
                "file \"short.loc\" \"maps/short.loc\" \"ab\"\n"
                "finding error 4 null \"Exit found outside of a location\""
                " ZV104 exits-element-outside-location 4:1-4:16\n"
                "finding error 2 null \" Map title must have 3 or more characters\""
                " ZV203 short-title 2:22-2:24\n"
                "finding error 2 null \"Orbit location cannot be found!\""
                " ZV309 orbit-location-not-found 2:35-2:55\n"
                "finding warning 4 \"\" \"Location  'up' link is one way only\""
                " ZV501 one-way-exit 4:8-4:14\n"
                "file \"space.loc\" \"maps/space.loc\" \"Sol Space\"\n");
}

TEST_F(FormatsOnWorld, GithubAnnotations) {
  const ProcessResult r = Check({"--format=github", "maps"}, root.path());
  std::istringstream lines(r.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // One workflow command per finding, 10 errors plus 2 warnings, with no summary line.
  ASSERT_EQ(got.size(), 12u) << r.out;
  EXPECT_EQ(got[0],
            "::error file=maps/mire.loc,line=3,col=1,endColumn=8,title=ZV102::"
            "Name end found outside a location");
  // Index 7 is mire.loc's one-way warning and index 9 is short.loc's title error, in the same
  // order as the gcc lines.
  EXPECT_EQ(got[7],
            "::warning file=maps/mire.loc,line=12,col=14,endColumn=19,title=ZV501::"
            "Location 2 'west' link is one way only");
  EXPECT_EQ(got[9],
            "::error file=maps/short.loc,line=2,col=22,endColumn=24,title=ZV203::"
            "Map title must have 3 or more characters");
  EXPECT_EQ(r.status, 1);
}

TEST_F(FormatsOnWorld, ReportIsTheDefaultAndUnchanged) {
  const ProcessResult byDefault = Check({"maps"}, root.path());
  const ProcessResult report = Check({"--format=report", "--color=never", "maps"}, root.path());
  // With no --format the output is the report, byte for byte the same as report with colour turned
  // off.
  EXPECT_EQ(byDefault.out, report.out);
  // rfind at position 0 returns 0 only when the output starts with the given text.
  EXPECT_EQ(report.out.rfind(" Working Directory is " + root.path() + "maps/\n\n", 0), 0u);
  EXPECT_NE(report.out.find("\n Testing Mire\n      Error - Name end found outside a location\n"),
            std::string::npos);
  EXPECT_EQ(report.status, 1);
}

// Several folders: one gcc summary and one JSON document each, in order; an
// unreadable folder is named on standard error and the others still checked.
TEST_F(FormatsOnWorld, SeveralFolders) {
  // This copy of the map uses CR line ends only.
  root.Write("clean/space.loc", MapText(test_support::kSpaceMap, "\r"));
  const ProcessResult gcc = Check({"--format=gcc", "clean", "missing", "maps"}, root.path());
  // Folders are reported in the order given. A clean folder still gets its own zero summary.
  EXPECT_EQ(gcc.out.rfind("clean: 0 errors, 0 warnings\nmaps/mire.loc:3:1: error:", 0), 0u);
  EXPECT_NE(gcc.out.find("\nmaps: 10 errors, 2 warnings\n"), std::string::npos);
  // The missing folder is named on standard error, and the others are still checked. Status 2 is
  // returned, although maps has errors that alone would give 1.
  EXPECT_EQ(gcc.err, "zelvor-check: missing: No such file or directory\n");
  EXPECT_EQ(gcc.status, 2);

  const ProcessResult json = Check({"--format=json", "clean", "maps"}, root.path());
  const ProcessResult parsed =
      test_support::Run(ZELVOR_PYTHON3, {ZELVOR_JSON_FLATTEN}, {}, json.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  // One JSON document per folder, in order. The clean folder is marked "clean" and lists its file.
  EXPECT_EQ(parsed.out.rfind("folder \"clean\" \"" + root.path() +
                                 "clean/\" clean\nfile \"space.loc\" \"clean/space.loc\" "
                                 "\"Sol Space\"\nfolder \"maps\"",
                             0),
            0u);
}

// For every format, the status is 0 when the folder is clean or has only warnings, 1 when it has
// errors, or warnings under --strict, and 2 when the folder is missing.
TEST(ExitStatus, ByFindingsStrictAndFormat) {
  TempWorld root;
  root.Write("clean/space.loc", MapText(test_support::kSpaceMap, "\r"));
  // Location 1 leads up to 2, which has no way back down: a warning only.
  root.Write("warned/space.loc",
             MapText({"<?xml ?>", "<kestrane-map title='Sol Space'>", "<location num='1'>",
                      "<name>A</name>", "<exits up='2'/>", "</location>", "<location num='2'>",
                      "<name>B</name>", "</location>"},
                     "\r"));
  // This map has a header and no locations; the cases expect errors from it whether or not
  // --strict is given.
  root.Write("faulty/space.loc", MapText({"<?xml ?>", "<kestrane-map title='Sol'>"}, "\r"));
  struct Case {
    std::string folder;
    bool strict;
    int status;
  };
  const std::vector<Case> cases = {
      {"clean", false, 0},  {"clean", true, 0},  {"warned", false, 0},  {"warned", true, 1},
      {"faulty", false, 1}, {"faulty", true, 1}, {"missing", false, 2}, {"missing", true, 2},
  };
  for (const std::string format : {"report", "gcc", "json", "github", "sarif"}) {
    for (const Case& c : cases) {
      std::vector<std::string> args = {"--format=" + format, c.folder};
      if (c.strict) args.insert(args.begin(), "--strict");
      EXPECT_EQ(Check(args, root.path()).status, c.status)
          << format << " " << c.folder << (c.strict ? " --strict" : "");
    }
  }
  // A warning found in one folder and an error in another.
  EXPECT_EQ(Check({"--strict", "clean", "warned"}, root.path()).status, 1);
  // Without --strict, a folder with warnings only adds nothing to the status.
  EXPECT_EQ(Check({"clean", "warned"}, root.path()).status, 0);
  // Usage errors.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--format=xml", "clean"}, {"--format"}, {"--strict"}}) {
    const ProcessResult r = Check(args, root.path());
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Try 'zelvor-check --help'"), std::string::npos);
  }
}

// A mistyped option is quoted back with its control characters shown, so that
// it cannot drive the terminal.
TEST(ExitStatus, UsageErrorsQuoteControlCharactersVisibly) {
  const ProcessResult r = Check({"--format=\x1b[2Jxml\n", "w"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The escape byte and the newline come back as \x1B and \x0A, so the terminal never receives
  // them raw.
  EXPECT_EQ(r.err,
            "zelvor-check: invalid value '\\x1B[2Jxml\\x0A' for '--format': use report, gcc, "
            "json, github, gitlab, junit, sarif or html\nTry 'zelvor-check --help' for more "
            "information.\n");
}

TEST(Colour, FlagsAndEnvironmentPerFormat) {
  TempWorld root;
  root.Write("w/space.loc", MapText({"<?xml ?>", "<kestrane-map title='Sol'>"}, "\r"));
  struct Case {
    std::string format;
    std::vector<std::string> flags;
    std::map<std::string, std::string> env;
    bool coloured;
  };
  // Standard output is a pipe here, never a terminal.
  const std::map<std::string, std::string> plain = {{"NO_COLOR", ""}, {"FORCE_COLOR", ""}};
  // As the cases show, an empty NO_COLOR does not stop colour, and FORCE_COLOR set to "0" or
  // "false" does not force it. TERM=dumb does not override FORCE_COLOR. --color=always beats
  // NO_COLOR, --color=never beats FORCE_COLOR, and the last colour flag given wins.
  const std::vector<Case> cases = {
      {"report", {}, plain, false},
      {"report", {}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "1"}}, true},
      {"gcc", {}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "1"}}, true},
      {"gcc", {"--color=always"}, {{"NO_COLOR", "1"}, {"FORCE_COLOR", ""}}, true},
      {"gcc", {"--color=never"}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "1"}}, false},
      {"report", {}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "1"}, {"TERM", "dumb"}}, true},
      {"report", {}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "0"}}, false},
      {"gcc", {}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "false"}}, false},
      {"report", {"--color"}, plain, true},
      {"report", {"--color=always", "--no-color"}, plain, false},
      // Machine-read formats never carry colour.
      {"json", {"--color=always"}, plain, false},
      {"github", {"--color=always"}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "1"}}, false},
      {"sarif", {"--color=always"}, {{"NO_COLOR", ""}, {"FORCE_COLOR", "1"}}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.flags;
    args.push_back("--format=" + c.format);
    args.push_back("w");
    const ProcessResult r = Check(args, root.path(), c.env);
    // Colour is detected by any escape sequence starting with ESC and "[" anywhere in the output.
    EXPECT_EQ(r.out.find("\x1b[") != std::string::npos, c.coloured)
        << c.format << " " << ::testing::PrintToString(c.flags) << "\n"
        << r.out;
  }
}

// Every option --help names is described in the man page.
TEST(ManPage, DescribesEveryOption) {
  const ProcessResult help = Check({"--help"}, "");
  ASSERT_EQ(help.status, 0);
  std::ifstream file(ZELVOR_MAN_PAGE);
  ASSERT_TRUE(file) << ZELVOR_MAN_PAGE;
  // Reads the whole man page into one string.
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Captures the name after "--", starting with a lower-case letter. For example, "--no-color"
  // gives "no-color".
  const std::regex option("--([a-z][a-z-]*)");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[1]);
  }
  // At least six distinct names must be found, so a help text the pattern fails to match cannot
  // pass unchecked.
  EXPECT_GE(options.size(), 6u);
  for (const std::string& name : options) {
    // roff writes hyphens as \-, so each '-' in the name is escaped and --no-color is looked for
    // as \-\-no\-color.
    EXPECT_NE(page.find("\\-\\-" + std::regex_replace(name, std::regex("-"), "\\-")),
              std::string::npos)
        << "--" << name;
  }
  // Every format name, the colour variables and "fileformats" must also appear somewhere in the
  // page.
  for (const std::string word : {"report", "gcc", "json", "github", "gitlab", "junit", "sarif",
                                 "NO_COLOR", "FORCE_COLOR", "TERM", "fileformats"}) {
    EXPECT_NE(page.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace zelvor
