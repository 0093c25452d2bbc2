// The diff of fixes: what `diff -u` prints for the same change, and what
// `patch` applies to give the mended bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixes/edited_text.h"
#include "fixes/unified_diff.h"
#include "support/process.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

using test_support::ReadFile;
using test_support::TempWorld;

std::string Lines(int from, int to, const std::string& end) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// Each change set goes through three paths: the two files are compared with the system's diff -u,
// our UnifiedDiff must match its hunks, and patch must turn the old bytes into ApplyEdits' result.
TEST(UnifiedDiff, IsWhatDiffPrintsAndPatchApplies) {
  const std::string crlf = Lines(1, 30, "\r\n");
  const std::string cr = Lines(1, 5, "\r");
  struct Case {
    const char* what;
    std::string before;
    std::vector<TextEdit> changes;
  };
  const auto at = [](const std::string& text, const std::string& what) { return text.find(what); };
  const std::vector<Case> cases = {
      {"one line changed", crlf, {{at(crlf, "line 7") + 5, at(crlf, "line 7") + 6, "seven"}}},
      {"changes apart and near, a line added",
       crlf,
       {{at(crlf, "line 2") + 5, at(crlf, "line 2") + 6, "two"},
        {at(crlf, "line 9"), at(crlf, "line 9"), "new\r\n"},
        {at(crlf, "line 25\r") + 5, at(crlf, "line 25\r") + 7, "x"}}},
      {"the first and the last line", crlf, {{0, 1, "L"}, {crlf.size() - 3, crlf.size() - 2, "!"}}},
      {"a carriage-return map is one line", cr, {{at(cr, "line 3"), at(cr, "line 4"), ""}}},
      {"no line end at the end", "a\nb\nc", {{4, 5, "C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorld folder;
    folder.Write("old/m.loc", c.before);
    const std::string after = ApplyEdits(c.before, c.changes);
    folder.Write("new/m.loc", after);
    const std::string diff = UnifiedDiff(c.before, c.changes, "a/m.loc", "b/m.loc");
    // diff -u, its header aside.
    const test_support::ProcessResult reference =
        test_support::Run("diff", {"-u", "old/m.loc", "new/m.loc"}, {}, {}, folder.path());
    // diff exits with 1 when the files differ, so a 0 here would mean the change made no
    // difference.
    ASSERT_EQ(reference.status, 1);
    // Drops the two header lines, which carry file names and times that differ from ours, and
    // keeps everything from the first "@@" on.
    const auto body = [](const std::string& text) { return text.substr(text.find("\n@@") + 1); };
    EXPECT_EQ(body(diff), body(reference.out));
    // Our header holds only the labels passed in, with no times.
    EXPECT_EQ(diff.substr(0, diff.find("\n@@") + 1), "--- a/m.loc\n+++ b/m.loc\n");
    // patch -p1 in a folder holding the old map gives the new bytes.
    TempWorld applied;
    applied.Write("m.loc", c.before);
    // -p1 strips the "a/" and "b/" off the labels, so patch finds m.loc in the folder. The diff is
    // given on standard input.
    const test_support::ProcessResult patched =
        test_support::Run("patch", {"-p1", "--silent"}, {}, diff, applied.path());
    EXPECT_EQ(patched.status, 0) << patched.out << patched.err;
    EXPECT_EQ(ReadFile(applied / "m.loc"), after);
  }
  // With no edits there is no diff at all, not even a header.
  EXPECT_EQ(UnifiedDiff("abc", {}, "a", "b"), "");
}

}  // namespace
}  // namespace zelvor
