#include "run/world_run.h"

#include <utility>

#include "workdir/world_settings.h"

namespace zelvor {

RunChecks ChecksOfRun(const RunRequest& request) {
  RunChecks result;
  if (request.worldSettings) {
    const WorldSettingsResult settings =
        ReadWorldSettings(request.folderAsNamed.empty() ? request.folder : request.folderAsNamed);
    if (!settings.error.empty()) {
      result.error = settings.error;
      return result;
    }
    result.checks = SelectedChecks(settings.settings);
  }
  for (const CheckSwitch& change : request.switches) {
    result.checks.Apply(change.enable, change.rules);
  }
  return result;
}

RunOutcome RunWorld(const RunRequest& request, CheckerView& view) {
  RunOutcome outcome;
  const RunChecks checks = ChecksOfRun(request);
  if (!checks.error.empty()) {
    outcome.settingsError = checks.error;
    return outcome;
  }
  Checker checker(view, CheckerEnvironment{}, checks.checks);
  checker.SetThreads(request.threads);
  if (request.texts) {
    checker.LoadTexts(request.folder, *request.texts);
  } else {
    checker.FolderLoad(request.folder);
  }
  checker.TestCommand();
  outcome.ran = true;
  outcome.counted = checker.Counted();
  return outcome;
}

int FindingsExitStatus(const FindingCounts& counted, bool strict) {
  return counted.errors != 0 || (strict && counted.warnings != 0) ? 1 : 0;
}

}  // namespace zelvor
