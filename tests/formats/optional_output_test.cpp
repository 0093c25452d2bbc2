// Directives and zelvor.toml on the example worlds: the report the window
// shows and the default report of zelvor-check keep every byte.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checker.h"
#include "support/process.h"
#include "support/recording_view.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

using testing::ProcessResult;
using testing::TempWorld;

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
    std::string text = testing::ReadFile(from + "/" + name);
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
std::vector<testing::ColourRun> WindowReport(const std::string& folder) {
  testing::RecordingView view;
  view.answers.push_back(folder);
  Checker checker(view, CheckerEnvironment{});
  checker.FolderLoad();
  checker.TestCommand();
  return view.runs;
}

std::string Report(const std::string& folder) {
  return testing::Run(ZELVOR_CHECK_BINARY, {"--color=always", "."}, {}, {}, folder).out;
}

class ExampleWorld : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleWorld, DirectivesAndSettingsLeaveTheReportAlone) {
  const std::string original = std::string(ZELVOR_EXAMPLES) + "/" + GetParam();
  TempWorld plain;
  for (const std::string& name : MapNames(original)) {
    plain.Write(name, testing::ReadFile(original + "/" + name));
  }
  TempWorld marked;
  CopyWithDirectives(original, marked);
  ASSERT_NE(testing::ReadFile(marked / MapNames(original).front()).find("zelvor-disable"),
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
  const std::vector<testing::ColourRun> window = WindowReport(plain.path());
  std::vector<testing::ColourRun> markedWindow = WindowReport(marked.path());
  ASSERT_FALSE(markedWindow.empty());
  markedWindow.front() = window.front();  // the working-directory line
  EXPECT_EQ(markedWindow, window);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleWorld, ::testing::Values("clean-world", "faulty-world"));

}  // namespace
}  // namespace zelvor
