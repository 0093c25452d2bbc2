// The run path every front end takes: which checks a run makes, what counts
// for its exit status, and a zelvor.toml that cannot be read.
#include "run/world_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/null_view.h"
#include "support/recording_view.h"
#include "support/space_map.h"
#include "support/temp_world.h"

namespace zelvor {
namespace {

using test_support::MapText;
using test_support::TempWorld;

// Room 1 has an unknown exit key (optional ZV601) and, unless suppressed, a
// dangling exit (standard ZV401).
std::string Bogmire(bool suppressed) {
  // An empty line takes the directive's place when it is not wanted, so the exits line keeps the
  // same line number in both maps. The exits give room 1 a dangling exit (east to 8, which no
  // location has) and an unknown key (nrth).
  return MapText({"<?xml ?>", "<kestrane-map title='Bogmire' from='1' to='Sol.Sol Space.42'>",
                  "<location num='1'>", "<name>Jetty</name>",
                  suppressed ? "<!-- zelvor-disable dangling-exit -->" : "",
                  "<exits n='2' e='8' nrth='2'/>", "</location>", "<location num='2'>",
                  "<name>Path</name>", "<exits s='1'/>", "</location>", "</kestrane-map>"});
}

class RuleCounter final : public test_support::NullView {
 public:
  void Finding(const FindingRecord& f) override {
    if (!f.suppressed) rules.push_back(f.rule);
  }
  std::vector<RuleId> rules;
};

// Settings apply first, then each switch in turn, so the last word on a rule wins: settings enable
// it, a disabling switch turns it off, and a later enabling switch turns it on again.
TEST(WorldRun, SettingsThenSwitchesInOrderChooseTheChecks) {
  TempWorld world;
  world.Write("zelvor.toml", "[checks]\nenable = [\"unknown-exit-key\"]\n");
  RunRequest request;
  request.folder = world.path();
  EXPECT_TRUE(ChecksOfRun(request).checks.IsEnabled(RuleId::kUnknownExitKey));
  request.switches = {{false, {RuleId::kUnknownExitKey}}};
  EXPECT_TRUE(ChecksOfRun(request).checks.None());
  request.switches.push_back({true, {RuleId::kUnknownExitKey}});
  EXPECT_TRUE(ChecksOfRun(request).checks.IsEnabled(RuleId::kUnknownExitKey));
  // The window's runs: no zelvor.toml.
  request.switches.clear();
  // With world settings off, the zelvor.toml enable no longer counts.
  request.worldSettings = false;
  EXPECT_TRUE(ChecksOfRun(request).checks.None());
}

TEST(WorldRun, CountsWhatNoDirectiveSuppressesForTheExitStatus) {
  struct Case {
    bool suppressed;
    bool enable;
    FindingCounts counted;
    int status, strictStatus;
  };
  // Traced: unsuppressed alone gives the dangling error {1,0}. Suppressed alone counts nothing.
  // Suppressed with ZV601 gives one warning, {0,1}: that is status 0, but 1 under strict. Both
  // together give {1,1}.
  for (const Case& c : {Case{false, false, {1, 0}, 1, 1}, Case{true, false, {0, 0}, 0, 0},
                        Case{true, true, {0, 1}, 0, 1}, Case{false, true, {1, 1}, 1, 1}}) {
    RunRequest request;
    request.folder = "/world/";
    request.worldSettings = false;
    request.texts = std::vector<MapFileText>{{"space.loc", MapText(test_support::kSpaceMap)},
                                             {"bogmire.loc", Bogmire(c.suppressed)}};
    if (c.enable) request.switches = {{true, {RuleId::kUnknownExitKey}}};
    RuleCounter view;
    const RunOutcome run = RunWorld(request, view);
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.counted, c.counted) << c.suppressed << c.enable;
    EXPECT_EQ(view.rules.size(), c.counted.errors + c.counted.warnings);
    EXPECT_EQ(FindingsExitStatus(run.counted, false), c.status);
    EXPECT_EQ(FindingsExitStatus(run.counted, true), c.strictStatus);
  }
}

TEST(WorldRun, UnreadableSettingsStopTheRunBeforeAnyMapIsRead) {
  TempWorld world;
  world.Write("zelvor.toml", "[checks]\nenable = [\"nrth\"]\n");
  world.Write("bogmire.loc", Bogmire(false));
  RunRequest request;
  request.folder = world.path();
  request.folderAsNamed = world.path() + "./";
  test_support::RecordingView view;
  const RunOutcome run = RunWorld(request, view);
  EXPECT_FALSE(run.ran);
  EXPECT_EQ(run.settingsError.rfind(world.path() + "./zelvor.toml:2:", 0), 0u) << run.settingsError;
  EXPECT_TRUE(view.text.empty());
}

}  // namespace
}  // namespace zelvor
