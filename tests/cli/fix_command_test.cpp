// zelvor-check --fix, --unsafe-fixes and --diff on a table of worlds on disk:
// the diff (and that patch applies it), the bytes written, the report of what
// remains (a plain check's, byte for byte), the exit status, and a second
// --fix that changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/programs.h"
#include "support/recording_view.h"
#include "support/space_map.h"
#include "support/temp_world.h"
#include "workdir/file_access.h"

namespace zelvor {
namespace {

using test_support::MapText;
using test_support::ReadFile;
using test_support::TempWorld;
using Files = std::map<std::string, std::string>;

// Runs the built zelvor-check in cwd with NO_COLOR set empty and PWD set to cwd. Optional input is
// fed to its standard input.
test_support::ProcessResult RunCheck(const std::vector<std::string>& args, const std::string& cwd,
                                     const std::string& input = {}) {
  return test_support::Run(test_support::ZelvorCheckPath(), args, {{"NO_COLOR", ""}, {"PWD", cwd}},
                           input, cwd);
}

// Every file of the folder by name.
Files FolderFiles(const TempWorld& world) {
  Files files;
  // A folder that cannot be listed yields an empty map. Because std::map orders by name, two
  // folders compare equal regardless of listing order.
  for (const std::string& name : ListFolder(world.path()).value_or(std::vector<std::string>{})) {
    files[name] = ReadFile(world / name);
  }
  return files;
}

// A map of Bogmire: its lines between the header and the root end tag.
std::string Bog(const std::vector<std::string>& body, const std::string& end = "\r") {
  // The header names the world Bogmire, starts at location 1 and orbits the space map. end is
  // handed to MapText as the line ending, "\r" unless a case asks for "\r\n".
  std::vector<std::string> lines = {
      "<?xml ?>", "<kestrane-map title='Bogmire' from='1' to='Sol.Sol Space.42'>"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("</kestrane-map>");
  return MapText(lines, end);
}

// Written as space.loc into each world, so the maps' orbit target is found.
const std::string kSpace = MapText(test_support::kSpaceMap);
// Turns on the two optional checks that the first case's fix needs, the same ones the second case
// enables with --enable.
const std::string kKeyChecks =
    "[checks]\nenable = [\"unknown-exit-key\", \"duplicate-exit-key\"]\n";

// An empty fixed means no map may change: --diff must then print nothing and exit 0, and told is
// then empty.
struct Case {
  const char* what;
  Files world;                    // besides space.loc
  std::vector<std::string> args;  // besides the folder and --fix or --diff
  bool unsafe = false;            // --unsafe-fixes instead of --fix
  Files fixed;                    // the maps that change, as written
  std::string told;               // on standard error after --fix
};

TEST(FixCommand, TableOfWorlds) {
  // In the last case, location 2's 's' slot is taken by s='3', so no way back to 1 is added. Only
  // location 3 gains w='1' for 1's e='3', which is 1 fix, and the leading UTF-8 mark survives.
  const std::vector<Case> cases = {
      {"a key in capitals, the world's zelvor.toml on",
       {{"bog.loc",
         Bog({"<location num='1'>", "<name>Jetty</name>", "<exits N='2'/>", "</location>",
              "<location num='2'>", "<name>Path</name>", "<exits s='1'/>", "</location>"})},
        {"zelvor.toml", kKeyChecks}},
       {},
       false,
       {{"bog.loc",
         Bog({"<location num='1'>", "<name>Jetty</name>", "<exits n='2'/>", "</location>",
              "<location num='2'>", "<name>Path</name>", "<exits s='1'/>", "</location>"})}},
       "zelvor-check: ./bog.loc: 1 fix made\n"},
      {"a key spelled out and a duplicate in a CRLF map with trailing text",
       {{"bog.loc", Bog({"<location num='1'>", "<name>Jetty</name>",
                         "<exits east='2' n='2' n='9'/>", "</location>", "<location num='2'>",
                         "<name>Path</name>", "<exits w='1' s='1'/>", "</location>"},
                        "\r\n") +
                        "<!-- end -->"}},
       {"--enable=unknown-exit-key,duplicate-exit-key"},
       false,
       {{"bog.loc",
         Bog({"<location num='1'>", "<name>Jetty</name>", "<exits e='2' n='2'/>", "</location>",
              "<location num='2'>", "<name>Path</name>", "<exits w='1' s='1'/>", "</location>"},
             "\r\n") +
             "<!-- end -->"}},
       "zelvor-check: ./bog.loc: 2 fixes made\n"},
      {"the way back is unsafe: --fix leaves it",
       {{"bog.loc",
         Bog({"<location num='1'>", "<name>Jetty</name>", "<exits n='2'/>", "</location>",
              "<location num='2'>", "<name>Path</name>", "</location>"})}},
       {},
       false,
       {},
       ""},
      {"the way back, a new line in a CRLF map, a Latin-1 name kept",
       {{"bog.loc", Bog({"<location num='1'>", "<name>J\xE9tty</name>", "<exits n='2'/>",
                         "</location>", "<location num='2'>", "<name>Path</name>", "</location>"},
                        "\r\n")}},
       {},
       true,
       {{"bog.loc",
         Bog({"<location num='1'>", "<name>J\xE9tty</name>", "<exits n='2'/>", "</location>",
              "<location num='2'>", "<name>Path</name>", "<exits s='1'/>", "</location>"},
             "\r\n")}},
       "zelvor-check: ./bog.loc: 1 fix made\n"},
      {"the way back's slot taken: no fix, and a UTF-8 mark kept",
       {{"bog.loc",
         "\xEF\xBB\xBF" +
             Bog({"<location num='1'>", "<name>Jetty</name>", "<exits n='2' e='3'/>", "</location>",
                  "<location num='2'>", "<name>Path</name>", "<exits s='3'/>", "</location>",
                  "<location num='3'>", "<name>Hut</name>", "<exits n='2'/>", "</location>"})}},
       {},
       true,
       {{"bog.loc",
         "\xEF\xBB\xBF" + Bog({"<location num='1'>", "<name>Jetty</name>", "<exits n='2' e='3'/>",
                               "</location>", "<location num='2'>", "<name>Path</name>",
                               "<exits s='3'/>", "</location>", "<location num='3'>",
                               "<name>Hut</name>", "<exits n='2' w='1'/>", "</location>"})}},
       "zelvor-check: ./bog.loc: 1 fix made\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorld world;
    world.Write("space.loc", kSpace);
    for (const auto& [name, bytes] : c.world) world.Write(name, bytes);
    // before is the world as written, and after is before with each changed map replaced by its
    // expected bytes.
    const Files before = FolderFiles(world);
    Files after = before;
    for (const auto& [name, bytes] : c.fixed) after[name] = bytes;
    std::vector<std::string> args = c.args;
    args.push_back(c.unsafe ? "--unsafe-fixes" : "--fix");
    // The world is both the working folder and ".", which is why messages name "./bog.loc".
    args.push_back(".");

    // --diff: nothing written; patch -p1 makes what --fix writes.
    std::vector<std::string> diffArgs = args;
    diffArgs.insert(diffArgs.begin(), "--diff");
    const test_support::ProcessResult diff = RunCheck(diffArgs, world.path());
    // --diff exits 1 when it has changes to show and 0 when there are none. Its output is empty
    // exactly when no map changes.
    EXPECT_EQ(diff.status, c.fixed.empty() ? 0 : 1) << diff.err;
    EXPECT_EQ(diff.out.empty(), c.fixed.empty());
    EXPECT_EQ(FolderFiles(world), before);
    // Applying the diff to a fresh copy must give exactly what --fix writes, down to CR line ends,
    // the UTF-8 mark and Latin-1 bytes. -p1 drops the first path component of the diff's file
    // names.
    TempWorld patched;
    for (const auto& [name, bytes] : before) patched.Write(name, bytes);
    if (!diff.out.empty()) {
      const test_support::ProcessResult patch =
          test_support::Run("patch", {"-p1", "--silent"}, {}, diff.out, patched.path());
      EXPECT_EQ(patch.status, 0) << patch.err;
    }
    EXPECT_EQ(FolderFiles(patched), after);

    // --fix: the bytes, the message, and the report a plain check gives.
    const test_support::ProcessResult fix = RunCheck(args, world.path());
    EXPECT_EQ(FolderFiles(world), after);
    EXPECT_EQ(fix.err, c.told);
    std::vector<std::string> plainArgs = c.args;
    plainArgs.push_back(".");
    const test_support::ProcessResult plain = RunCheck(plainArgs, world.path());
    EXPECT_EQ(fix.out, plain.out);
    EXPECT_EQ(fix.status, plain.status);
    // A second --fix changes nothing.
    const test_support::ProcessResult again = RunCheck(args, world.path());
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(FolderFiles(world), after);
  }
}

// A read-only folder or map: a message, exit status 2, the report of the
// world as it is, and every map intact.
TEST(FixCommand, ReadOnlyFolderOrMapIsLeftIntact) {
  // One round makes the folder read-only (0555); the other makes only the map read-only (0444).
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "folder" : "map");
    TempWorld world;
    const std::string map =
        Bog({"<location num='1'>", "<name>Jetty</name>", "<exits n='1' n='1'/>", "</location>"});
    world.Write("maps/space.loc", kSpace);
    const std::string path = world.Write("maps/bog.loc", map);
    ::chmod(folder ? (world / "maps").c_str() : path.c_str(), folder ? 0555 : 0444);
    const test_support::ProcessResult fix =
        RunCheck({"--enable=duplicate-exit-key", "--fix", "maps"}, world.path());
    // The plain run happens while the same permissions are still in place.
    const test_support::ProcessResult plain =
        RunCheck({"--enable=duplicate-exit-key", "maps"}, world.path());
    ::chmod((world / "maps").c_str(), 0755);
    EXPECT_EQ(fix.status, 2);
    EXPECT_EQ(fix.err, std::string("zelvor-check: maps/bog.loc: cannot write the fixes: the ") +
                           (folder ? "folder" : "file") + " is read-only; left as it is\n");
    EXPECT_EQ(fix.out, plain.out);
    EXPECT_EQ(ReadFile(path), map);
    // Exactly the two maps remain: the failed write left no other file in the folder.
    EXPECT_EQ(ListFolder(world / "maps").value_or(std::vector<std::string>{}),
              (std::vector<std::string>{"bog.loc", "space.loc"}));
  }
}

// Both combinations are refused as usage errors, with status 2 and nothing on standard output. The
// world is empty because parsing fails before any map is needed.
TEST(FixCommand, OptionsThatDoNotGoTogether) {
  TempWorld world;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--fix", "--watch", "."},
        std::vector<std::string>{"--diff", "--format=json", "."}}) {
    const test_support::ProcessResult r = RunCheck(args, world.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace zelvor
