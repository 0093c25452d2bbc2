/*
 * Runs the checker over one world folder. ChecksOfRun builds the rule selection, first from the
 * folder's world settings when the request asks for them and then from the request's switches in
 * order. RunWorld loads the folder or the given texts, and tests every map or only the named ones.
 * It reports the counts, the names not found and the tested maps whose lines end in line feeds
 * alone. FindingsExitStatus turns the counts into a process exit status.
 */
#include "run/world_run.h"

#include <algorithm>
#include <utility>

#include "mapfile/line_ends.h"
#include "workdir/world_settings.h"

namespace zelvor {

RunChecks ChecksOfRun(const RunRequest& request) {
  RunChecks result;
  if (request.worldSettings) {
    const WorldSettingsResult settings =
        ReadWorldSettings(request.folderAsNamed.empty() ? request.folder : request.folderAsNamed);
    // A settings error returns at once with the switches unapplied, and RunWorld then loads
    // nothing.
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
  return RunWorld(request, ChecksOfRun(request), view);
}

RunOutcome RunWorld(const RunRequest& request, const RunChecks& checks, CheckerView& view) {
  RunOutcome outcome;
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
  const std::vector<std::string>& names = checker.LocationFileName;
  if (request.maps.empty()) {
    checker.TestCommand();
  } else {
    for (const std::string& map : request.maps) {
      // A name matches the first loaded map of exactly that name; DisplayResults runs only on this
      // branch.
      if (const auto found = std::find(names.begin(), names.end(), map); found != names.end()) {
        checker.TestLoadedFile(static_cast<std::size_t>(found - names.begin()));
      } else {
        outcome.mapsNotFound.push_back(map);
      }
    }
    checker.DisplayResults();
  }
  outcome.ran = true;
  outcome.counted = checker.Counted();
  outcome.loadedMaps = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool tested = request.maps.empty() || std::find(request.maps.begin(), request.maps.end(),
                                                          names[i]) != request.maps.end();
    if (tested && EndsLinesWithLineFeedsAlone(checker.LocationFile[i])) {
      outcome.lineFeedsAlone.push_back(names[i]);
    }
  }
  return outcome;
}

// Errors always give 1, and warnings only when strict, so 0 errors and 2 warnings give 1 when
// strict and 0 otherwise.
int FindingsExitStatus(const FindingCounts& counted, bool strict) {
  return counted.errors != 0 || (strict && counted.warnings != 0) ? 1 : 0;
}

}  // namespace zelvor
