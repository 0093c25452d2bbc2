// Directives and zelvor.toml on the example worlds: the report the window
// shows and the default report of zelvor-check keep every byte.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checker.h"
#include "support/process.h"
#include "support/programs.h"
#include "support/recording_view.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

using test_support::ProcessResult;
using test_support::TempWorld;

std::vector<std::string> MapNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.ends_with(".loc")) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// The world copied into world, with a directive after every location start
// line: for the one-way rule, which fires in the faulty world.
void CopyWithDirectives(const std::string& from, const TempWorld& world) {
  for (const std::string& name : MapNames(from)) {
    std::string text = test_support::ReadFile(from + "/" + name);
    std::size_t at = 0;
    while ((at = text.find("<location ", at)) != std::string::npos) {
      at = text.find('\r', at);
      if (at == std::string::npos) break;
      text.insert(at + 1, "<!-- zelvor-disable one-way-exit, unknown-exit-key -->\r");
    }
    world.Write(name, text);
  }
}

// What the window shows after Load and Test: the report's text and colours.
std::vector<test_support::ColourRun> WindowReport(const std::string& folder) {
  test_support::RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  checker.FolderLoad(folder);
  checker.TestCommand();
  return view.runs;
}

std::string Report(const std::string& folder) {
  return test_support::Run(test_support::ZelvorCheckPath(), {"--color=always", "."}, {}, {}, folder)
      .out;
}

class ExampleWorld : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleWorld, DirectivesAndSettingsLeaveTheReportAlone) {
  const std::string original = std::string(ZELVOR_EXAMPLES) + "/" + GetParam();
  TempWorld plain;
  for (const std::string& name : MapNames(original)) {
    plain.Write(name, test_support::ReadFile(original + "/" + name));
  }
  TempWorld marked;
  CopyWithDirectives(original, marked);
  ASSERT_NE(test_support::ReadFile(marked / MapNames(original).front()).find("zelvor-disable"),
            std::string::npos);

  const std::string report = Report(plain.path());
  // Both reports name their own folder in the first line; the rest is compared.
  const auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(body(Report(marked.path())), body(report));
  // A zelvor.toml that turns nothing on changes nothing.
  marked.Write("zelvor.toml", "[checks]\nenable = [\"all\"]\ndisable = [\"all\"]\n");
  EXPECT_EQ(body(Report(marked.path())), body(report));

  // The window does not read zelvor.toml at all.
  marked.Write("zelvor.toml", "[checks]\nenable = [\"all\"]\n");
  const std::vector<test_support::ColourRun> window = WindowReport(plain.path());
  std::vector<test_support::ColourRun> markedWindow = WindowReport(marked.path());
  ASSERT_FALSE(markedWindow.empty());
  markedWindow.front() = window.front();  // the working-directory line
  EXPECT_EQ(markedWindow, window);
}

// A map whose room 1 has a one-way exit it means, and room 2 a misspelt key.
class SuppressedInFormats : public ::testing::Test {
 protected:
  SuppressedInFormats() {
    world.Write("space.loc", test_support::MapText({"<?xml ?>", "<kestrane-map title='Sol Space'>",
                                                    "<location num='42'>", "<name>Orbit</name>",
                                                    "</location>", "</kestrane-map>"}));
    world.Write(
        "a.loc",
        test_support::MapText(
            {"<?xml ?>", "<kestrane-map title='Abc' from='1' to='Sol.Sol Space.42'>",
             "<location num='1'>", "<name>Pad</name>", "<!-- zelvor-disable one-way-exit -->",
             "<exits n='2'/>", "</location>", "<location num='2'>", "<name>Hut</name>",
             "<exits nrth='1'/>", "</location>", "</kestrane-map>"}));
  }
  ProcessResult Run(const std::vector<std::string>& args) {
    return test_support::Run(test_support::ZelvorCheckPath(), args, {}, {}, world.path());
  }
  static std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
      ++count;
    }
    return count;
  }
  TempWorld world;
};

TEST_F(SuppressedInFormats, JsonAndSarifMarkThemGccAndGithubLeaveThemOut) {
  const ProcessResult json = Run({"--format=json", "--enable=ZV601", "."});
  EXPECT_NE(json.out.find("\"name\":\"one-way-exit\",\"column\":8,\"end_line\":6,"
                          "\"end_column\":13,\"suppressed\":true}"),
            std::string::npos)
      << json.out;
  EXPECT_EQ(Count(json.out, "suppressed"), 1u);
  EXPECT_NE(json.out.find("\"name\":\"unknown-exit-key\""), std::string::npos);
  // Counts and verdict leave the suppressed finding out.
  EXPECT_NE(json.out.find("\"errors\":0,\"warnings\":1,\"verdict\":\"clean\""), std::string::npos);

  const ProcessResult sarif = Run({"--format=sarif", "--enable=ZV601", "."});
  EXPECT_EQ(Count(sarif.out, "\"suppressions\":[{\"kind\":\"inSource\"}]"), 1u);
  EXPECT_NE(sarif.out.find("\"ruleId\":\"ZV501\",\"ruleIndex\":21,"), std::string::npos);
  // The driver describes the standard rules and the enabled check, in order.
  EXPECT_NE(sarif.out.find("\"ruleId\":\"ZV601\",\"ruleIndex\":22,"), std::string::npos);
  EXPECT_EQ(Count(sarif.out, "{\"id\":\"ZV6"), 1u);
  EXPECT_EQ(Count(Run({"--format=sarif", "."}).out, "{\"id\":\"ZV6"), 0u);

  for (const std::string format : {"--format=gcc", "--format=github"}) {
    const ProcessResult out = Run({format, "--strict", "."});
    EXPECT_EQ(out.out.find("one way"), std::string::npos) << out.out;
    EXPECT_EQ(out.status, 0);
  }
  EXPECT_EQ(Run({"--format=gcc", "."}).out, ".: 0 errors, 0 warnings\n");
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleWorld, ::testing::Values("clean-world", "faulty-world"));

}  // namespace
}  // namespace zelvor
