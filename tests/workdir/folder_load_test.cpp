/*
 * Tests loading a map folder picked through the recording view's queued chooser answers, using
 * real files in temporary folders. The fixture has a world folder to load and a documents folder,
 * which the checker is given as the place where the chooser first opens. The tests check which
 * files load and in what order, the title rows, the report text, and what a cancel, an empty
 * folder or a folder of only subfolders keeps.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "support/recording_view.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

using test_support::ColourRun;
using test_support::MapText;
using test_support::RecordingView;
using test_support::TempWorld;

std::string Titled(const std::string& title) {
  return MapText({"<?xml ?>", "<kestrane-map title='" + title + "'>", "</kestrane-map>"});
}

class FolderLoadTest : public ::testing::Test {
 protected:
  void Load(const std::optional<std::string>& answer) {
    view.answers.push_back(answer);
    checker.ChooseAndLoadFolder(view.Chooser());
  }

  TempWorld world;
  TempWorld documents;
  RecordingView view;
  // Declared after world, documents and view, so those already exist when the checker is built
  // from them.
  Checker checker{view, CheckerEnvironment{"", documents.path()}};
};

// What a load gives does not depend on how many threads read the files.
class FolderLoadThreads : public FolderLoadTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override { checker.SetThreads(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Threads, FolderLoadThreads, ::testing::Values(1u, 3u));

// Names load when the part between the first dot and the next dot (or the end) is loc in any case,
// and only for regular files or links to them; folders, FIFOs and dangling links are left out.
TEST_P(FolderLoadThreads, LoadsLocationFilesInByteOrderAndListsThemByTitle) {
  world.Write("b.loc", Titled("Bee"));
  world.Write("A.LOC", Titled("Capital"));
  world.Write(".loc", Titled("Dot"));
  world.Write("a.loc.old", Titled("Old"));
  world.Write("z.Loc", "no apostrophe at all");
  world.Write("one.loc", "it's open to the end");
  world.Write("a.b.loc", Titled("Not loaded"));
  world.Write("loc", Titled("Not loaded"));
  world.Write("x.locx", Titled("Not loaded"));
  world.MakeFolder("y.loc");
  world.MakeFifo("pipe.loc");
  std::filesystem::create_symlink(world.path() + "missing", world.path() + "dangling.loc");
  std::filesystem::create_symlink(world.path() + "b.loc", world.path() + "link.loc");

  Load(world.path());
  EXPECT_TRUE(checker.loaded);
  EXPECT_EQ(checker.foldername, world.path());
  // Sorted by bytes, so ".loc" and "A.LOC" come before the lowercase names.
  EXPECT_EQ(checker.LocationFileName,
            (std::vector<std::string>{".loc", "A.LOC", "a.loc.old", "b.loc", "link.loc", "one.loc",
                                      "z.Loc"}));
  // Each row is the text after the first apostrophe up to the next one or the end, or Untitled
  // when there is none; rows follow the file order.
  EXPECT_EQ(view.rows, (std::vector<std::string>{"Dot", "Capital", "Old", "Bee", "Bee",
                                                 "s open to the end", "Untitled"}));
  ASSERT_EQ(checker.LocationFile.size(), 7u);
  EXPECT_EQ(checker.LocationFile[3], Titled("Bee"));
  EXPECT_EQ(
      view.runs,
      (std::vector<ColourRun>{{" Working Directory is " + world.path() + "\n\n", kReportPurple}}));
}

TEST_P(FolderLoadThreads, FileBytesBecomeText) {
  world.Write("bom.loc", "\xEF\xBB\xBF<?xml ?>\r<kestrane-map title='Bom'>\r");
  world.Write("latin.loc", "<?xml ?>\r<kestrane-map title='K\xF8ge'>\r");
  world.Write("sock.loc", "");  // replaced by a socket below
  std::filesystem::remove(world.path() + "sock.loc");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = world.path() + "sock.loc";
  // The address is zeroed, so a path shorter than sun_path is still terminated after the copy.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  Load(world.path());
  ::close(fd);
  // The socket is left out, bom.loc loses its three leading bytes, and the lone high byte of
  // latin.loc comes back as two bytes.
  EXPECT_EQ(view.rows, (std::vector<std::string>{"Bom", "K\xC3\xB8ge"}));
  EXPECT_EQ(checker.LocationFile[0], "<?xml ?>\r<kestrane-map title='Bom'>\r");
}

// A cancel clears only loaded; the folder, file names, rows and report all stay.
TEST_F(FolderLoadTest, CancelChangesNothingButLoaded) {
  world.Write("a.loc", Titled("Abc"));
  Load(world.path());
  view.AppendReport("earlier report", kErrorRed);
  const std::string before = view.text;
  Load(std::nullopt);
  EXPECT_FALSE(checker.loaded);
  EXPECT_EQ(checker.foldername, world.path());
  EXPECT_EQ(checker.LocationFileName, std::vector<std::string>{"a.loc"});
  EXPECT_EQ(view.rows, std::vector<std::string>{"Abc"});
  EXPECT_EQ(view.text, before);
  // The chooser opened at the working folder, then again there.
  EXPECT_EQ(view.chooserOpenedAt, (std::vector<std::string>{documents.path(), world.path()}));
  checker.TestCommand();
  EXPECT_EQ(view.text, before);  // Test does nothing after a cancel
}

// A folder with no map files changes the folder name and sets loaded, but keeps the earlier files,
// rows and report.
TEST_F(FolderLoadTest, EmptyFolderKeepsEverythingButFolderAndLoaded) {
  world.Write("a.loc", Titled("Abc"));
  Load(world.path());
  TempWorld empty;
  Load(empty.path());
  EXPECT_TRUE(checker.loaded);
  EXPECT_EQ(checker.foldername, empty.path());
  EXPECT_EQ(checker.LocationFileName, std::vector<std::string>{"a.loc"});
  EXPECT_EQ(view.rows, std::vector<std::string>{"Abc"});
  EXPECT_EQ(view.text, " Working Directory is " + world.path() + "\n\n");
}

// Unlike an empty folder, a folder holding only subfolders empties the file list and rows and
// restarts the report with its own working-directory line.
TEST_F(FolderLoadTest, FolderOfOnlySubfoldersStartsANewEmptyReport) {
  world.Write("a.loc", Titled("Abc"));
  Load(world.path());
  TempWorld other;
  other.MakeFolder("sub");
  Load(other.path());
  EXPECT_TRUE(checker.LocationFile.empty());
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(view.text, " Working Directory is " + other.path() + "\n\n");
  checker.TestCommand();
  EXPECT_TRUE(view.text.ends_with("\n\n      No errors in these files\n"));
}

TEST_F(FolderLoadTest, ChosenPathIsMadeAbsoluteAndNormalised) {
  world.MakeFolder("sub");
  // Dot segments and doubled slashes are folded, leaving the folder with one trailing slash.
  Load(world.path() + "sub/..//./sub");
  EXPECT_EQ(checker.foldername, world.path() + "sub/");
  // A working folder that is gone: the chooser opens in the documents folder.
  checker.foldername = world.path() + "gone/";
  Load(std::nullopt);
  EXPECT_EQ(view.chooserOpenedAt.back(), documents.path());
}

}  // namespace
}  // namespace zelvor
