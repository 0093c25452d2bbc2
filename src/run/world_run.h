// The one way a front end runs the checker over a world. The front end asks
// for a run (the folder or the map texts, whether the world's zelvor.toml
// counts, the command line's --enable and --disable) and gets the run's
// events through its CheckerView: report lines, tested files, findings. The
// optional checks are chosen here; the directives and the counts that decide
// the exit status are applied by the checker's report channel, the same for
// every front end.
//
//   request ─► ChecksOfRun (zelvor.toml, then switches) ─► Checker
//          ─► load (folder or texts) ─► Test ─► view events ─► RunOutcome
//
// zelvor-check (report, machine formats, page, watch) calls RunWorld; the
// language server keeps its checker between edits and takes ChecksOfRun for
// it; the window runs the standard rules only (it reads no zelvor.toml).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/check_selection.h"
#include "core/checker.h"

namespace zelvor {

struct RunRequest {
  // The world's folder: absolute, or relative to the current folder.
  std::string folder;
  // The same folder as the user named it (relative to the current folder or
  // absolute): its zelvor.toml is read by that name, so that messages name
  // it as the user did; folder when empty.
  std::string folderAsNamed;
  // The map files in place of the folder's (an editor's buffers, tests);
  // nothing: the folder's map files are read.
  std::optional<std::vector<MapFileText>> texts;
  // Whether the world's zelvor.toml chooses optional checks.
  bool worldSettings = true;
  // Applied in order after the zelvor.toml.
  std::vector<CheckSwitch> switches;
  // Threads to read and test files on (1: the calling thread only).
  unsigned threads = 1;
  // The map files (names) to test and show, each in the whole world, then
  // the verdict of those alone; empty: the Test command over every map.
  std::vector<std::string> maps;
};

// The optional checks of a run, or why its zelvor.toml cannot be read
// ("PATH:LINE:COLUMN: what is wrong"; then checks holds none).
struct RunChecks {
  CheckSelection checks;
  std::string error;
};
RunChecks ChecksOfRun(const RunRequest& request);

struct RunOutcome {
  // False when the zelvor.toml could not be read: nothing was loaded.
  bool ran = false;
  std::string settingsError;
  // The findings no directive suppressed.
  FindingCounts counted;
  std::size_t loadedMaps = 0;             // the map files the load read
  std::vector<std::string> mapsNotFound;  // of request.maps: not among them
  // The maps tested whose lines end in LF alone (one line to the checker).
  std::vector<std::string> lineFeedsAlone;
};

// Loads the world on a fresh checker that tells view, and tests it.
RunOutcome RunWorld(const RunRequest& request, CheckerView& view);
// The same with the checks ChecksOfRun already gave for request, so that a
// front end that looked at them first does not read the zelvor.toml again.
RunOutcome RunWorld(const RunRequest& request, const RunChecks& checks, CheckerView& view);

// The exit status that counted findings give: 1 with an error (with strict,
// also with a warning), else 0.
int FindingsExitStatus(const FindingCounts& counted, bool strict);

}  // namespace zelvor
