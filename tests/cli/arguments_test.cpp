// zelvor-check's arguments as authors and CI give them: map files, folders
// without maps, --recursive, --output-file, and maps with LF-only line ends.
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
using test_support::ReadFile;
using test_support::TempWorld;
using test_support::ZelvorCheckPath;

test_support::ProcessResult Check(const std::vector<std::string>& args, const std::string& cwd) {
  return test_support::Run(ZelvorCheckPath(), args,
                           {{"NO_COLOR", ""}, {"FORCE_COLOR", ""}, {"PWD", cwd}}, {}, cwd);
}

const std::string kSpace = MapText(test_support::kSpaceMap);

// A map orbiting the space map; exits as given.
std::string Map(const std::string& title, const std::string& exits) {
  return MapText({"<?xml ?>", "<kestrane-map title='" + title + "' from='1' to='Sol.Sol Space.42'>",
                  "<location num='1'>", "<name>Pad</name>", "<exits " + exits + "/>", "</location>",
                  "</kestrane-map>"});
}

// A world with a faulty map (a.loc), a clean one (b.loc) and a warned one
// (c.loc), all orbiting its space map.
void WriteWorld(const TempWorld& root, const std::string& folder) {
  root.Write(folder + "space.loc", kSpace);
  root.Write(folder + "a.loc", Map("Alder", "n='7'"));
  root.Write(folder + "b.loc", Map("Birch", ""));
  root.Write(folder + "c.loc", Map("Cedar", "n='1'"));
}

// A map argument is checked in its folder's world (its orbit map is found),
// and only its findings are shown and decide the exit status.
TEST(MapArguments, ShowOnlyTheirFindingsCheckedInTheirWorld) {
  TempWorld root;
  WriteWorld(root, "maps/");
  const auto b = Check({"maps/b.loc"}, root.path());
  EXPECT_EQ(b.out, " Working Directory is " + root.path() +
                       "maps/\n\n Testing Birch\n Testing completed\n\n"
                       "      No errors in these files\n");
  EXPECT_EQ(b.err, "");
  EXPECT_EQ(b.status, 0);

  const auto a = Check({"--format=gcc", "maps/a.loc"}, root.path());
  EXPECT_EQ(a.out,
            "maps/a.loc:5:8: error: Location 1 has a 'north' link to a non-existent location "
            "[ZV401]\nmaps: 1 error, 0 warnings\n");
  EXPECT_EQ(a.status, 1);

  struct Case {
    std::vector<std::string> args;
    std::string cwd;
    std::string gcc;  // the gcc lines, less the count line
    int status;
    std::size_t files;  // the maps shown
  };
  const std::vector<Case> cases = {
      // In the current folder: named as given.
      {{"c.loc"},
       "maps/",
       "c.loc:5:8: warning: Location 1 'north' link is one way only [ZV501]\n",
       0,
       1},
      {{"--strict", "c.loc"},
       "maps/",
       "c.loc:5:8: warning: Location 1 'north' link is one way only [ZV501]\n",
       1,
       1},
      // Maps of one folder share one check; a map named twice shows once.
      {{"maps/c.loc", "maps/b.loc", "maps/c.loc"},
       "",
       "maps/c.loc:5:8: warning: Location 1 'north' link is one way only [ZV501]\n",
       0,
       2},
      // The folder named whole takes in its maps.
      {{"maps/b.loc", "maps"},
       "",
       "maps/a.loc:5:8: error: Location 1 has a 'north' link to a non-existent location "
       "[ZV401]\nmaps/c.loc:5:8: warning: Location 1 'north' link is one way only [ZV501]\n",
       1,
       4},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--format=json");
    const auto json = Check(args, root.path() + c.cwd);
    args[0] = "--format=gcc";
    const auto gcc = Check(args, root.path() + c.cwd);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(gcc.out.substr(0, gcc.out.rfind('\n', gcc.out.size() - 2) + 1), c.gcc);
    EXPECT_EQ(gcc.status, c.status);
    EXPECT_EQ(json.status, c.status);
    std::size_t files = 0;
    for (std::size_t at = json.out.find("\"path\":"); at != std::string::npos;
         at = json.out.find("\"path\":", at + 1)) {
      ++files;
    }
    EXPECT_EQ(files, c.files);
  }
}

TEST(MapArguments, WhatCannotBeCheckedIsSaidWithStatus2) {
  TempWorld root;
  WriteWorld(root, "");
  root.Write("notes.txt", "words");
  root.MakeFifo("pipe.loc");
  for (const auto& [arg, message] : std::vector<std::pair<std::string, std::string>>{
           {"notes.txt",
            "notes.txt: not a map file (the second '.'-part of its name must be 'loc')"},
           {"pipe.loc", "pipe.loc: Not a directory"},
           {"nowhere.loc", "nowhere.loc: No such file or directory"},
       }) {
    const auto run = Check({arg, "b.loc"}, root.path());
    EXPECT_EQ(run.status, 2) << arg;
    EXPECT_NE(run.err.find("zelvor-check: " + message + "\n"), std::string::npos) << run.err;
  }
}

// Every folder at or below the one given that holds maps, each its own world,
// in name order; hidden folders and folders without maps are passed over.
TEST(Recursive, ChecksEveryWorldBelow) {
  TempWorld root;
  WriteWorld(root, "worlds/north/");
  WriteWorld(root, "worlds/south/deep/");
  WriteWorld(root, "worlds/.drafts/");
  root.Write("worlds/south/readme.txt", "");
  root.MakeFolder("worlds/empty");
  const auto run = Check({"-r", "--format=gcc", "worlds"}, root.path());
  std::string counts;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find('\n', at);
    const std::string line = run.out.substr(at, end - at);
    if (line.find(": 1 error, 1 warning") != std::string::npos) counts += line + "\n";
    at = end + 1;
  }
  EXPECT_EQ(counts, "worlds/north: 1 error, 1 warning\nworlds/south/deep: 1 error, 1 warning\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");

  // Without --recursive the folder holds no map: a wrong path, not a clean world.
  const auto flat = Check({"--format=gcc", "worlds"}, root.path());
  EXPECT_EQ(flat.status, 2);
  EXPECT_EQ(flat.err, "zelvor-check: worlds: no map file (*.loc) in this folder\n");
  const auto none = Check({"--recursive", "worlds/empty"}, root.path());
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "zelvor-check: worlds/empty: no map file (*.loc) in this folder\n");
}

TEST(OutputFile, TakesTheOutputInsteadOfStandardOutput) {
  TempWorld root;
  WriteWorld(root, "maps/");
  const auto run = Check({"-o", "out/report.xml", "--format=junit", "maps"}, root.path());
  EXPECT_EQ(run.status, 2);  // the folder "out" does not exist
  EXPECT_NE(run.err.find("zelvor-check: cannot write 'out/report.xml': No such file"),
            std::string::npos)
      << run.err;
  const auto written = Check({"maps", "--output-file=report.txt", "--color=always"}, root.path());
  EXPECT_EQ(written.status, 1);
  EXPECT_EQ(written.out, "");
  const std::string report = ReadFile(root / "report.txt");
  EXPECT_TRUE(report.starts_with("\x1b[")) << report;  // colour when asked for, even into a file
  EXPECT_TRUE(report.ends_with("----- Files have errors -----\x1b[0m\n\n")) << report;
}

// A map with LF-only line ends is one line to the checker: the report keeps
// its bytes and the exit status its meaning, and standard error says why.
TEST(LineEnds, LineFeedOnlyMapsAreNamedOnStandardError) {
  TempWorld root;
  root.Write("maps/space.loc", kSpace);
  std::string lf = Map("Linden", "");
  for (char& c : lf) c = c == '\r' ? '\n' : c;
  root.Write("maps/lf.loc", lf);
  root.Write("maps/one.loc", "<?xml ?>\n");  // one line ended by a line feed: nothing to say
  const auto run = Check({"maps"}, root.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(" Testing Untiltled\n"), std::string::npos);
  EXPECT_EQ(run.err,
            "zelvor-check: maps/lf.loc: its lines end in LF alone, so the game and the checker "
            "read it as one line; save it with CR line ends (keep git from converting them with "
            "'*.loc -text' in .gitattributes)\n");
  // Only the maps shown are named.
  EXPECT_EQ(Check({"maps/space.loc"}, root.path()).err, "");
}

}  // namespace
}  // namespace zelvor
