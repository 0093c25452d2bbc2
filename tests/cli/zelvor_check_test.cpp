// zelvor-check end to end: the real binary on small folders on disk.
#include <gtest/gtest.h>

#include <map>

#include "support/process.h"
#include "support/programs.h"
#include "support/recording_view.h"
#include "support/space_map.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

using test_support::MapText;
using test_support::TempWorld;

using Outcome = test_support::ProcessResult;

using test_support::ZelvorCheckPath;

// Runs program with args in folder cwd (PWD naming it, NO_COLOR unset), with
// extra environment settings.
Outcome RunIn(const std::string& program, const std::vector<std::string>& args,
              const std::string& cwd, const std::map<std::string, std::string>& env = {}) {
  // PWD names the run folder and NO_COLOR is given as an empty string; entries in env are assigned
  // afterwards and replace either default, which is how the colour test sets NO_COLOR to 1.
  std::map<std::string, std::string> settings = {{"NO_COLOR", ""}, {"PWD", cwd}};
  for (const auto& [name, value] : env) settings[name] = value;
  return test_support::Run(program, args, settings, {}, cwd);
}

Outcome RunCheck(const std::vector<std::string>& args, const std::string& cwd,
                 const std::map<std::string, std::string>& env = {}) {
  return RunIn(ZelvorCheckPath(), args, cwd, env);
}

// Most worlds below include this map. Its report appears as "Testing Sol Space", which comes last
// among a.loc, crlf.loc and space.loc.
const std::string kSpace = MapText(test_support::kSpaceMap);

// Builds a one-location map whose location 1 is named Pad. The default n='1' is a north exit from
// 1 to itself, which the checker reports as one way only; Map("Abc", "n='1' s='1'") gives no such
// warning.
std::string Map(const std::string& title, const std::string& exits = "n='1'") {
  return MapText({"<?xml ?>", "<kestrane-map title='" + title + "' from='1' to='Sol.Sol Space.42'>",
                  "<location num='1'>", "<name>Pad</name>", "<exits " + exits + "/>", "</location>",
                  "</kestrane-map>"});
}

TEST(ZelvorCheckTest, PrintsTheReportByteForByte) {
  TempWorld world;
  world.Write("space.loc", kSpace);
  world.Write("a.loc", Map("Abc", "n='1' s='1'"));
  // CR LF line ends read like CR ones; a Latin-1 title is printed as UTF-8.
  world.Write("crlf.loc",
              "<?xml ?>\r\n<kestrane-map title='Cr\xE6lf' from='1' to='Sol.Sol Space.42'>\r\n"
              "<location num='1'>\r\n<name>Pad</name>\r\n</location>\r\n");
  // A FIFO and a folder may carry the .loc suffix. The expected report has banners for the three
  // regular files only and nothing for x.loc or y.loc, and the run must not block on the FIFO.
  world.MakeFifo("x.loc");
  world.MakeFolder("y.loc");
  // The folder is given as ".", yet the header names the full path. world.path() already ends in a
  // slash, since it is printed without one added.
  const Outcome outcome = RunCheck({"--color=never", "."}, world.path());
  EXPECT_EQ(outcome.out, " Working Directory is " + world.path() +
                             "\n\n"
                             " Testing Abc\n"
                             " Testing completed\n\n"
                             " Testing Cr\xC3\xA6lf\n"
                             " Testing completed\n\n"
                             " Testing Sol Space\n"
                             " Testing completed\n\n"
                             "      No errors in these files\n");
  // Nothing on standard error and status 0: a report of only clean files is a success.
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

// Exit status is 0 for warnings alone, 1 when any map has an error, and 2 when a named folder
// cannot be read or holds no map; each folder is still reported.
TEST(ZelvorCheckTest, ExitStatusFollowsTheVerdictAndUnreadableFolders) {
  TempWorld clean;
  clean.Write("space.loc", kSpace);
  clean.Write("w.loc", Map("Warn", "n='1'"));  // a one-way exit: a warning only
  TempWorld faulty;
  // The title "ab" has 2 characters, under the 3 the checker requires, so this world holds an
  // error.
  faulty.Write("a.loc", Map("ab"));
  // An empty folder to run from, so every checked folder is named by its absolute path.
  TempWorld cwd;

  // Options may come after the folder names.
  const Outcome warned = RunCheck({clean.path(), "--color=never"}, cwd.path());
  EXPECT_NE(warned.out.find("      Warning - Location 1 'north' link is one way only\n"),
            std::string::npos);
  EXPECT_EQ(warned.status, 0);

  // The faulty folder comes first and the clean one is still checked after it; its verdict ends
  // the output while the status stays 1.
  const Outcome both = RunCheck({"--color=never", faulty.path(), clean.path()}, cwd.path());
  EXPECT_EQ(both.status, 1);
  EXPECT_TRUE(both.out.ends_with("No errors in these files\n"));  // both reports printed

  // The missing folder is named as given on the command line, and the status is 2 even though the
  // other folder holds only a warning.
  const Outcome missing = RunCheck({"--color=never", "nowhere", clean.path()}, cwd.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "zelvor-check: nowhere: No such file or directory\n");
  EXPECT_NE(missing.out.find(" Testing Warn\n"), std::string::npos);  // the other folder ran

  // A folder with no map file is a wrong path, never a clean world.
  TempWorld empty;
  // The folder has an entry but no *.loc file, so it still gets a report header, unlike the
  // entry-less folder in the next test.
  empty.Write("notes.txt", "no maps here");
  const Outcome none = RunCheck({"--color=never", empty.path()}, cwd.path());
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "zelvor-check: " + empty.path() + ": no map file (*.loc) in this folder\n");
  EXPECT_EQ(none.out,
            " Working Directory is " + empty.path() + "\n\n      No errors in these files\n");
}

// Folder names are printed as given, only with "./" dropped and a trailing slash added.
TEST(ZelvorCheckTest, RelativeFoldersAreNamedAsTheShellSeesThem) {
  TempWorld world;
  world.MakeFolder("maps");
  // The folder has no entries yet, so the report has no Working Directory header, only the
  // verdict.
  const Outcome outcome = RunCheck({"--color=never", "maps/../maps/"}, world.path());
  EXPECT_EQ(outcome.out, "      No errors in these files\n");  // no entries: no report header
  // With any entry in the folder, the header appears: "./maps" is printed as world.path() +
  // "maps/".
  world.Write("maps/a.txt", "");
  EXPECT_EQ(RunCheck({"--color=never", "./maps"}, world.path()).out,
            " Working Directory is " + world.path() + "maps/\n\n      No errors in these files\n");
}

TEST(ZelvorCheckTest, ColourEscapesOnlyWhenAskedFor) {
  TempWorld world;
  world.Write("a.loc", Map("ab"));
  const Outcome coloured = RunCheck({"--color=always", "."}, world.path());
  // A banner is wrapped in purple (35) and an error in red (31). Each ends with the reset code
  // before the line feed, so the newline itself is uncoloured.
  EXPECT_NE(coloured.out.find("\x1b[35m Testing ab\x1b[0m\n"), std::string::npos);
  // Map-level errors have two spaces after "Error -", unlike location errors.
  EXPECT_NE(coloured.out.find("\x1b[31m      Error -  Map title must have 3 or more characters"
                              "\x1b[0m\n"),
            std::string::npos);
  // auto: not a terminal here, so no colour; NO_COLOR changes nothing then.
  EXPECT_EQ(RunCheck({"."}, world.path()).out.find('\x1b'), std::string::npos);
  // With --color=auto and output to a pipe, a non-empty NO_COLOR gives the same plain output.
  EXPECT_EQ(RunCheck({"--color=auto", "."}, world.path(), {{"NO_COLOR", "1"}}).out.find('\x1b'),
            std::string::npos);
}

TEST(ZelvorCheckTest, OptionalChecksFromTheWorldAndTheCommandLine) {
  TempWorld world;
  world.Write("space.loc", kSpace);
  // The key nrth is no direction. It is reported only by the optional check ZV601, which also
  // answers to the name unknown-exit-key.
  world.Write("a.loc", Map("Abc", "n='1' nrth='1'"));
  const std::string unknownKey =
      "      Warning - Location 1 has an exit key 'nrth=' that is no direction; the game "
      "ignores it\n";
  const std::string plain = RunCheck({"--color=never", "."}, world.path()).out;
  // Optional checks are off by default, so the plain report never mentions the key.
  EXPECT_EQ(plain.find("nrth"), std::string::npos);

  const Outcome enabled = RunCheck({"--color=never", "--enable=ZV601", "."}, world.path());
  // After the standard findings of its file.
  EXPECT_NE(enabled.out.find("one way only\n" + unknownKey + " Testing completed\n"),
            std::string::npos);
  EXPECT_EQ(enabled.status, 0);  // a warning
  // --strict turns a run whose worst finding is a warning into status 1.
  EXPECT_EQ(RunCheck({"--strict", "--enable=ZV601", "."}, world.path()).status, 1);

  // The world's own zelvor.toml can turn on every optional check.
  world.Write("zelvor.toml", "[checks]\nenable = [\"all\"]\n");
  EXPECT_NE(RunCheck({"--color=never", "."}, world.path()).out.find(unknownKey), std::string::npos);
  // The command line wins, in the order given.
  EXPECT_EQ(RunCheck({"--color=never", "--disable=all", "."}, world.path()).out, plain);
  // --disable=all then --enable=unknown-exit-key: the later option wins for that one check.
  EXPECT_NE(
      RunCheck({"--color=never", "--disable=all", "--enable=unknown-exit-key", "."}, world.path())
          .out.find(unknownKey),
      std::string::npos);
  // Within the file, disable takes ZV601 back out of "all", so the output equals the default one.
  world.Write("zelvor.toml", "[checks]\nenable = [\"all\"]\ndisable = [\"ZV601\"]\n");
  EXPECT_EQ(RunCheck({"--color=never", "."}, world.path()).out, plain);
}

TEST(ZelvorCheckTest, AMalformedWorldSettingsFileStopsTheRun) {
  TempWorld good;
  good.Write("a.loc", Map("ab"));
  TempWorld bad;
  bad.Write("a.loc", Map("ab"));
  bad.Write("zelvor.toml", "[checks]\nenable = [\"all\", \"nope\"]\n");
  // Each run names the bad world in a different place and mode; all settings are read before any
  // folder is checked, so even a good folder listed first prints nothing.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--color=never", good.path(), bad.path()},
                                             {"--format=json", bad.path(), good.path()},
                                             {"--watch", bad.path()}}) {
    const Outcome run = RunCheck(args, good.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");  // no folder checked
    // The settings file is named by its folder's path with zelvor.toml appended.
    EXPECT_EQ(run.err, "zelvor-check: " + bad.path() + "zelvor.toml:2:18: unknown check 'nope'\n");
  }
}

// A zelvor.toml written to hurt stops the run at once, with one line whose
// words from the file are escaped and cut; watch mode too.
TEST(ZelvorCheckTest, HostileWorldSettingsStopTheRunWithoutWaitingOrRawBytes) {
  struct Case {
    std::string name;
    std::string settings;  // empty: a FIFO
    std::string error;     // after the file's path
  };
  // Column 11 is the opening quote of the name. The expected name keeps 53 of the 90 y's, 60
  // characters with the seven before them, and ends with "...".
  for (const Case& c : std::vector<Case>{
           {"fifo", "", ":1:1: cannot be read: not a regular file"},
           {"controls",
            "[checks]\nenable = [\"\\u001b]0;x\\u0007\\u202E" + std::string(90, 'y') + "\"]\n",
            ":2:11: unknown check '\\x1B]0;x\\x07\\u{202E}" + std::string(53, 'y') + "...'"},
       }) {
    SCOPED_TRACE(c.name);
    TempWorld world;
    world.Write("a.loc", Map("ab"));
    // An empty settings text stands for a FIFO. Opening one for reading blocks until a writer
    // appears, so the checker must refuse it as not a regular file instead of waiting.
    if (c.settings.empty()) {
      world.MakeFifo("zelvor.toml");
    } else {
      world.Write("zelvor.toml", c.settings);
    }
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--color=always", "."}, {"--watch", "."}}) {
      const Outcome run = RunCheck(args, world.path());
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      // The folder was given as ".", so the file is named "./zelvor.toml".
      EXPECT_EQ(run.err, "zelvor-check: ./zelvor.toml" + c.error + "\n");
    }
  }
}

TEST(ZelvorCheckTest, SuppressedFindingsDoNotCountForTheExitStatus) {
  TempWorld world;
  world.Write("space.loc", kSpace);
  // The comments disable findings on the exits line, yet both findings still appear in the report;
  // only their count for the status changes.
  const std::string map = MapText(
      {"<?xml ?>", "<kestrane-map title='Abc' from='1' to='Sol.Sol Space.42'>",
       "<location num='1'>", "<name>Pad</name>", "<!-- zelvor-disable dangling-exit -->",
       "<!-- zelvor-disable ZV501 -->", "<exits n='1' e='9'/>", "</location>", "</kestrane-map>"});
  world.Write("a.loc", map);
  const Outcome outcome = RunCheck({"--color=never", "--strict", "."}, world.path());
  // The report is what it always was, its verdict included.
  EXPECT_NE(outcome.out.find("      Error - Location 1 has an 'east' link to a non-existent "
                             "location\n"),
            std::string::npos);
  EXPECT_NE(outcome.out.find("      Warning - Location 1 'north' link is one way only\n"),
            std::string::npos);
  // Under --strict the report still ends with the errors verdict, yet the status is 0 because both
  // findings are suppressed.
  EXPECT_TRUE(outcome.out.ends_with("----- Files have errors -----\n\n"));
  EXPECT_EQ(outcome.status, 0);
  const Outcome gcc = RunCheck({"--format=gcc", "--strict", "."}, world.path());
  // The gcc format counts only unsuppressed findings, here none, against the folder name ".".
  EXPECT_EQ(gcc.out, ".: 0 errors, 0 warnings\n");
  EXPECT_EQ(gcc.status, 0);
}

TEST(ZelvorCheckTest, HelpVersionAndUsageErrors) {
  TempWorld cwd;
  const Outcome help = RunCheck({"--help"}, cwd.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: zelvor-check [OPTION]... FOLDER|MAP...\n"));
  // The version line is compared exactly.
  EXPECT_EQ(RunCheck({"--version"}, cwd.path()).out, "zelvor-check 0.16\n");
  const Outcome bad = RunCheck({"--frobnicate", "."}, cwd.path());
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "zelvor-check: unknown option '--frobnicate'\n"
            "Try 'zelvor-check --help' for more information.\n");
  // No folder at all is a usage error with status 2.
  EXPECT_EQ(RunCheck({}, cwd.path()).status, 2);
  // An empty argument is refused as a usage error rather than taken as the current folder.
  const Outcome empty = RunCheck({""}, cwd.path());
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err,
            "zelvor-check: empty folder name\n"
            "Try 'zelvor-check --help' for more information.\n");
}

// Output that cannot be written (a full disk, a closed standard output) ends
// every kind of run with a message and status 2, never silently.
TEST(ZelvorCheckTest, FailedWritesEndWithAMessageAndStatus2) {
  TempWorld world;
  world.Write("space.loc", kSpace);
  world.Write("a.loc", Map("Alpha"));
  // /dev/full fails every write with "no space left on device", and ">&-" closes standard output;
  // both must be detected for help, version, the text report and JSON.
  for (const std::string redirect : {">/dev/full", ">&-"}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"--version"}, {"."}, {"--format=json", "."}}) {
      // Inside sh -c, $0 is the checker's path and "$@" the options that follow. exec replaces the
      // shell, so the redirect applies to the checker and the status seen is its own.
      std::vector<std::string> shellArgs = {"-c", "exec \"$0\" \"$@\" " + redirect,
                                            ZelvorCheckPath()};
      shellArgs.insert(shellArgs.end(), args.begin(), args.end());
      const Outcome run = RunIn("/bin/sh", shellArgs, world.path());
      EXPECT_EQ(run.status, 2) << redirect << " " << ::testing::PrintToString(args);
      EXPECT_TRUE(run.err.starts_with("zelvor-check: cannot write the output: "))
          << redirect << " " << ::testing::PrintToString(args) << ": " << run.err;
    }
  }
}

}  // namespace
}  // namespace zelvor
