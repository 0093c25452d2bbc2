// Writing fixed maps: a temporary file renamed over the original, its mode
// kept, nothing written when the file changed on disk, is read-only, sits in
// a read-only folder or has other hard links; and the fix run over a folder
// when writing fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/fix_run.h"
#include "support/temp_world.h"
#include "workdir/file_access.h"
#include "workdir/replace_file.h"

namespace zelvor {
namespace {

using test_support::ReadFile;
using test_support::TempWorld;

// Keeps the permission bits plus the setuid, setgid and sticky bits and drops the file-type bits,
// so a file set to 0640 compares equal to 0640u. The stat struct is zero-initialised, so a path
// stat cannot read gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// The folder's entries: no temporary file is ever left behind.
std::vector<std::string> Entries(const TempWorld& world) {
  // A folder that cannot be listed gives an empty list, which then fails the comparison instead of
  // aborting the test.
  return ListFolder(world.path()).value_or(std::vector<std::string>{});
}

// The replace goes through a symbolic link: the link's target gets the new bytes and keeps its
// mode, the link stays a link, and the target's folder holds nothing else afterwards.
TEST(ReplaceFile, ReplacesKeepingModeAndLinks) {
  TempWorld world;
  const std::string map = world.Write("real/a.loc", "old");
  ::chmod(map.c_str(), 0640);
  // The link's target is relative, so it is resolved from the folder holding the link, which is
  // the world's root.
  ASSERT_EQ(::symlink("real/a.loc", (world / "a.loc").c_str()), 0);
  // "old" is what the file holds now, so the check for a change on disk passes and the replace
  // goes ahead.
  const ReplaceOutcome outcome = ReplaceFileBytes(world / "a.loc", "old", "new");
  EXPECT_EQ(outcome.status, ReplaceOutcome::kReplaced) << outcome.problem;
  EXPECT_EQ(ReadFile(map), "new");
  // The mode set before the replace must survive the new file taking the old one's place.
  EXPECT_EQ(ModeOf(map), 0640u);
  struct stat link {};
  // lstat does not follow the link, so this sees the link itself and not the file it points to.
  ASSERT_EQ(::lstat((world / "a.loc").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  // Only a.loc is left beside the target, so no temporary file stays behind after the rename.
  EXPECT_EQ(ListFolder(world / "real").value_or(std::vector<std::string>{}),
            std::vector<std::string>{"a.loc"});
}

// In each case an obstacle is set up between reading the map and writing it. The replace must then
// be refused, with the file's bytes as the case gives them and no stray file in the folder.
TEST(ReplaceFile, LeavesAloneWhatItMustNotWrite) {
  struct Case {
    const char* what;
    // Runs after the map is written with "old" and before ReplaceFileBytes is called.
    void (*prepare)(const TempWorld& world, const std::string& map);
    ReplaceOutcome::Status status;
    std::string left;  // the file's bytes after
  };
  const std::vector<Case> cases = {
      {"changed on disk since it was read",
       [](const TempWorld&, const std::string& map) { test_support::WriteFile(map, "theirs"); },
       ReplaceOutcome::kChangedOnDisk, "theirs"},
      {"a read-only file",
       [](const TempWorld&, const std::string& map) { ::chmod(map.c_str(), 0444); },
       ReplaceOutcome::kFailed, "old"},
      {"a read-only folder",
       [](const TempWorld& world, const std::string&) { ::chmod((world / "maps").c_str(), 0555); },
       ReplaceOutcome::kFailed, "old"},
      {"other hard links",
       [](const TempWorld& world, const std::string& map) {
         // The second name lies in the world's root, not in maps, so the check of the maps folder
         // still expects a.loc alone. The link raises the map's link count to two.
         ASSERT_EQ(::link(map.c_str(), (world / "copy.loc").c_str()), 0);
       },
       ReplaceOutcome::kFailed, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorld world;
    const std::string map = world.Write("maps/a.loc", "old");
    c.prepare(world, map);
    const ReplaceOutcome outcome = ReplaceFileBytes(map, "old", "new");
    EXPECT_EQ(outcome.status, c.status);
    // Only kFailed must carry a message. kChangedOnDisk is checked by its status alone.
    if (c.status == ReplaceOutcome::kFailed) {
      EXPECT_FALSE(outcome.problem.empty());
    }
    EXPECT_EQ(ReadFile(map), c.left);
    // Even a refused write leaves no temporary file in the map's folder.
    EXPECT_EQ(ListFolder(world / "maps").value_or(std::vector<std::string>{}),
              std::vector<std::string>{"a.loc"});
    ::chmod((world / "maps").c_str(), 0755);
  }
}

// A disk that answers every write with one outcome: full, or the map
// changed meanwhile.
class StubDisk final : public FileReplacer {
 public:
  explicit StubDisk(ReplaceOutcome outcome) : outcome_(std::move(outcome)) {}
  // Ignores the path and the bytes, counts the call and returns the stored outcome, so nothing on
  // disk is touched.
  ReplaceOutcome Replace(const std::string&, std::string_view, std::string_view) override {
    ++calls;
    return outcome_;
  }
  int calls = 0;

 private:
  ReplaceOutcome outcome_;
};

// A map whose fixes cannot be written is named on the messages stream and left as it was. A full
// disk counts as a failure; a change on disk does not.
TEST(FixRun, MapsNotWrittenAreToldAndLeft) {
  struct Case {
    ReplaceOutcome outcome;
    bool failed;
    std::string told;
  };
  const std::vector<Case> cases = {
      {{ReplaceOutcome::kFailed, "No space left on device"},
       true,
       "zelvor-check: w/bog.loc: cannot write the fixes: No space left on device; left as it "
       "is\n"},
      {{ReplaceOutcome::kChangedOnDisk, {}},
       false,
       "zelvor-check: w/bog.loc: changed on disk while it was being fixed; left as it is\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    TempWorld world;
    // Location 1 has two n keys, so kDuplicateExitKey gives one safe fix and exactly one map to
    // write.
    const std::string map =
        "<?xml ?>\r<kestrane-map title='Bog' from='1' to='Sol.Sol Space.42'>\r<location "
        "num='1'>\r<name>Jetty</name>\r<exits n='1' n='2'/>\r</location>\r</kestrane-map>\r";
    world.Write("bog.loc", map);
    CheckSelection checks;
    checks.Enable(RuleId::kDuplicateExitKey);
    StubDisk disk(c.outcome);
    // A temporary stream takes the messages so that they can be rewound and read back.
    std::FILE* messages = std::tmpfile();
    ASSERT_NE(messages, nullptr);
    // "w" is the name the messages put before the map's file name, as in "w/bog.loc". The callback
    // throws away the text it is given.
    const FixRunOutcome outcome = FixFolder(
        "w", world.path(), checks, FixSafety::kSafe, false, 2, disk, [](std::string_view) {},
        messages);
    // changes is true because fixes were made in memory, even though the stub wrote none of them.
    EXPECT_TRUE(outcome.changes);
    EXPECT_EQ(outcome.failed, c.failed);
    EXPECT_EQ(disk.calls, 1);
    std::rewind(messages);
    // Reads at most 256 bytes and then shrinks the string to the count fread returned. Both
    // expected messages fit in that space.
    std::string told(256, '\0');
    told.resize(std::fread(told.data(), 1, told.size(), messages));
    std::fclose(messages);
    EXPECT_EQ(told, c.told);
    // The map on disk keeps its original bytes, because only the stub was asked to write.
    EXPECT_EQ(ReadFile(world / "bog.loc"), map);
    EXPECT_EQ(Entries(world), std::vector<std::string>{"bog.loc"});
  }
}

}  // namespace
}  // namespace zelvor
