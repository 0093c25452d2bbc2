// The Test command on several threads: the view must see exactly the calls
// one thread gives, in the same order, whatever the files and findings.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/checker.h"
#include "support/null_view.h"
#include "support/random_world.h"
#include "support/recording_view.h"

namespace zelvor {
namespace {

using test_support::MapText;
using test_support::RandomWorld;

// Every view call of a run, written out in order.
class CallLog final : public test_support::NullView {
 public:
  void AppendReport(std::string_view text, Rgb colour) override {
    log.append("report ").append(std::to_string(colour)).append(" ").append(text).append("|");
  }
  void TestingFile(const TestedFile& file) override {
    log.append("file ").append(std::to_string(file.index)).append(" ");
    log.append(file.name).append(" ").append(file.title).append("|");
  }
  void Finding(const FindingRecord& f) override {
    log.append("finding ").append(std::to_string(static_cast<int>(f.rule))).append(" ");
    log.append(std::to_string(static_cast<int>(f.severity))).append(" ").append(f.message);
    for (const std::size_t n : {f.fileIndex, f.line, f.column, f.endColumn, f.begin, f.end}) {
      log.append(" ").append(std::to_string(n));
    }
    log.append(" ").append(f.fileName).append(" ").append(f.lineText);
    log.append(" ").append(f.location ? *f.location : "-").append(f.suppressed ? " s|" : "|");
  }
  std::string log;
};

struct RunOutcome {
  std::string log;
  bool errors, warnings;
  std::size_t countedErrors, countedWarnings;
  bool operator==(const RunOutcome&) const = default;
};

RunOutcome TestWorld(const std::vector<MapFileText>& files, unsigned threads,
                     CheckSelection checks) {
  CallLog view;
  Checker checker(view, CheckerEnvironment{}, checks);
  checker.SetThreads(threads);
  checker.LoadTexts("/w/", files);
  checker.TestCommand();
  return {view.log, checker.errors, checker.warnings, checker.countedErrors,
          checker.countedWarnings};
}

CheckSelection AllChecks() {
  CheckSelection all;
  std::string error;
  all.Apply(true, OptionalChecksNamed("all", error));
  return all;
}

TEST(TestThreads, GiveExactlyWhatOneThreadGivesOnRandomWorlds) {
  std::mt19937 random(20261212);
  for (int world = 0; world < 150; ++world) {
    const std::vector<MapFileText> files = RandomWorld(random);
    const CheckSelection checks = world % 2 == 0 ? CheckSelection{} : AllChecks();
    const RunOutcome one = TestWorld(files, 1, checks);
    for (const unsigned threads : {2u, 3u, 8u}) {
      ASSERT_EQ(TestWorld(files, threads, checks), one) << "world " << world << ", " << threads;
    }
  }
}

// Maps of many dangling exits: each file's calls are handed over in many
// batches, and more is recorded than is held before a worker must wait.
TEST(TestThreads, FilesOfManyFindingsStayInOrder) {
  std::vector<MapFileText> files;
  for (int m = 0; m < 4; ++m) {
    std::vector<std::string> lines = {
        "<?xml ?>", "<kestrane-map title='Mire" + std::to_string(m) + "' from='1' to=''>"};
    for (int r = 1; r <= 6000; ++r) {
      lines.push_back("<location num='" + std::to_string(r) + "'>");
      lines.push_back("<name>Bog</name>");
      lines.push_back("<exits n='x' s='y' e='z' w='v' ne='u' nw='t'/>");
      lines.push_back("</location>");
    }
    lines.push_back("</kestrane-map>");
    files.push_back({"m" + std::to_string(m) + ".loc", MapText(lines)});
  }
  const RunOutcome one = TestWorld(files, 1, {});
  EXPECT_GE(one.countedErrors, 4u * 6000u * 6u);
  EXPECT_EQ(TestWorld(files, 2, {}), one);
  EXPECT_EQ(TestWorld(files, 4, {}), one);
}

// A view that fails while calls are passed on: the failure reaches the
// caller and the workers stop.
class FailingView final : public test_support::NullView {
 public:
  void Finding(const FindingRecord&) override {
    if (++findings == 3) throw std::runtime_error("view failed");
  }
  int findings = 0;
};

TEST(TestThreads, AViewThatFailsStopsTheRun) {
  std::vector<MapFileText> files;
  for (int m = 0; m < 6; ++m) {
    files.push_back(
        {"m" + std::to_string(m) + ".loc",
         MapText({"<?xml ?>", "<kestrane-map title='Mire' from='1' to=''>", "<location num='1'>",
                  "<name>Bog</name>", "<exits n='9'/>", "</location>"})});
  }
  FailingView view;
  Checker checker(view, CheckerEnvironment{});
  checker.SetThreads(2);
  checker.LoadTexts("/w/", files);
  EXPECT_THROW(checker.TestCommand(), std::runtime_error);
  EXPECT_EQ(view.findings, 3);
}

// A view that reads the checker after each file gets every file on the
// thread that runs the command, while the checker's state is that file's.
class TestedFileView final : public test_support::NullView {
 public:
  void FileTested(const Checker& checker) override {
    threads.push_back(std::this_thread::get_id());
    titles.push_back(checker.MapTitle);
  }
  bool ReadsTestedFile() const override { return true; }
  std::vector<std::thread::id> threads;
  std::vector<std::string> titles;
};

TEST(TestThreads, ViewsThatReadTheCheckerKeepOneThread) {
  TestedFileView view;
  Checker checker(view, CheckerEnvironment{});
  checker.SetThreads(4);
  checker.LoadTexts("/w/", {{"a.loc", MapText({"<?xml ?>", "<kestrane-map title='Aa'>"})},
                            {"b.loc", MapText({"<?xml ?>", "<kestrane-map title='Bb'>"})},
                            {"c.loc", MapText({"<?xml ?>", "<kestrane-map title='Cc'>"})}});
  checker.TestCommand();
  EXPECT_EQ(view.titles, (std::vector<std::string>{"Aa", "Bb", "Cc"}));
  EXPECT_EQ(view.threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

}  // namespace
}  // namespace zelvor
