// Location files that would never end, or end too late: links into /proc,
// files growing as they are read, sparse giants; and files that cannot be
// read, which the command line reports instead of passing as clean.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "support.h"
#include "workdir/file_access.h"

namespace zelvor::test_support {
namespace {

const std::string kPellmoor = ExampleFile("clean-world", "pellmoor.loc");

bool EndsWithVerdict(const std::string& report) {
  return report.ends_with("      No errors in these files\n") ||
         report.ends_with("      ----- Files have errors -----\n\n");
}

// /proc/self/pagemap reports no size and reads on for hundreds of GiB: it
// is read up to the fixed bound, and the check ends with a verdict.
TEST(BoundedReads, FileWithoutSizeIsReadUpToTheBound) {
  TempWorld dir;
  WriteFile(dir / "a.loc", kPellmoor);
  ASSERT_EQ(::symlink("/proc/self/pagemap", (dir / "p.loc").c_str()), 0);

  const FileRead read = ReadRegularFile(dir / "p.loc");
  ASSERT_TRUE(read.bytes.has_value()) << read.problem;
  EXPECT_EQ(read.bytes->size(), kUnsizedFileLimit);

  const CheckedFolder checked = CheckFolder(dir.path());
  EXPECT_EQ(checked.names, (std::vector<std::string>{"a.loc", "p.loc"}));
  EXPECT_TRUE(EndsWithVerdict(checked.report));

  const ProcessResult run = RunCheck({"--color=never", dir.path()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(EndsWithVerdict(run.out));
}

// Another process appends to the file as fast as it can: the read stops at
// the size the file had when it was opened. The writer stops by itself at
// kWriterCap, so a read that followed it would end there, not hang.
TEST(BoundedReads, GrowingFileIsReadUpToItsSizeWhenOpened) {
  TempWorld dir;
  const std::string path = dir / "g.loc";
  WriteFile(path, kPellmoor);
  constexpr off_t kWriterCap = off_t{512} << 20;
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) ::_exit(1);
    const std::string block(1 << 16, 'y');
    for (off_t written = 0; written < kWriterCap; written += off_t{1} << 16) {
      if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) ::_exit(1);
      std::fflush(file);
    }
    ::_exit(0);
  }
  // Wait until the writer is under way (a writer that failed ends the wait).
  struct stat info {};
  bool writerEnded = false;
  while (::stat(path.c_str(), &info) == 0 && info.st_size < off_t{1} << 20 && !writerEnded) {
    writerEnded = ::waitpid(writer, nullptr, WNOHANG) != 0;
    ::usleep(1000);
  }

  const FileRead read = ReadRegularFile(path);
  ::stat(path.c_str(), &info);
  if (!writerEnded) {
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
  }

  ASSERT_TRUE(read.bytes.has_value()) << read.problem;
  EXPECT_TRUE(read.bytes->starts_with(kPellmoor));
  EXPECT_GE(read.bytes->size(), std::size_t{1} << 20);
  EXPECT_LT(read.bytes->size(), static_cast<std::size_t>(kWriterCap));
  EXPECT_LE(read.bytes->size(), static_cast<std::size_t>(info.st_size));
}

// Files that cannot be read: the window's load passes them over in silence,
// the command line names each on standard error and exits 2, its report
// unchanged. A sparse file claiming 2 GiB is refused unread.
TEST(UnreadableMaps, AreNamedOnStandardErrorWithExitTwo) {
  TempWorld dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  WriteFile(dir / "a-locked.loc", kPellmoor);
  ASSERT_EQ(::chmod((dir / "a-locked.loc").c_str(), 0), 0);
  WriteFile(dir / "b-open.loc", kPellmoor);
  WriteFile(dir / "c-huge.loc", "");
  ASSERT_EQ(::truncate((dir / "c-huge.loc").c_str(), off_t{2} << 30), 0);
  WriteFile(dir / "d\x1b[2J.loc", "");
  ASSERT_EQ(::truncate((dir / "d\x1b[2J.loc").c_str(), off_t{2} << 30), 0);

  const std::optional<std::string> outcome = RunUnprivileged([&] {
    const CheckedFolder checked = CheckFolder(dir.path());
    std::string names;
    for (const std::string& name : checked.names) names += name + "|";
    const ProcessResult run = RunCheck({"--color=never", dir.path()});
    const ProcessResult json = RunCheck({"--format=json", dir.path()});
    return names + "\n" + std::to_string(run.status) + "\n" + run.err + "\n" +
           (run.out == checked.report ? "same report" : "report differs") + "\n" +
           std::to_string(json.status) + "\n" + json.err;
  });
  ASSERT_TRUE(outcome.has_value());
  const std::string problems =
      "zelvor-check: " + dir.path() + "a-locked.loc: cannot read: " + std::strerror(EACCES) + "\n" +
      "zelvor-check: " + dir.path() + "c-huge.loc: cannot read: " + std::strerror(EFBIG) + "\n" +
      "zelvor-check: " + dir.path() + "d\\x1B[2J.loc: cannot read: " + std::strerror(EFBIG) + "\n";
  EXPECT_EQ(*outcome, "b-open.loc|\n2\n" + problems + "\nsame report\n2\n" + problems);
}

}  // namespace
}  // namespace zelvor::test_support
