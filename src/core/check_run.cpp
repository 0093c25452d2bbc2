// The Test command: parse and check every loaded file, then the verdict.
#include <algorithm>
#include <string>

#include "core/checker.h"
#include "core/orbit_index.h"
#include "core/text.h"

namespace zelvor {

void Checker::TestCommand() {
  if (!loaded) return;
  errors = false;
  warnings = false;
  countedErrors = 0;
  countedWarnings = 0;
  // The orbit search reads every loaded file; it is indexed at most once per
  // run, when a map first needs it.
  orbitIndex_.reset();
  const std::size_t threads = std::min<std::size_t>(threads_, LocationFile.size());
  // A view that reads the checker after each file does so on the worker
  // threads through readers of its own, or keeps every file on this thread.
  std::vector<std::unique_ptr<TestedFileReader>> readers;
  if (threads > 1 && view_.ReadsTestedFile()) {
    for (std::size_t w = 0; w < threads; ++w) {
      std::unique_ptr<TestedFileReader> reader = view_.NewTestedFileReader();
      if (!reader) break;
      readers.push_back(std::move(reader));
    }
  }
  if (threads > 1 && (!view_.ReadsTestedFile() || readers.size() == threads)) {
    TestFilesOnThreads(threads, std::move(readers));
  } else {
    for (std::size_t i = 0; i < LocationFile.size(); ++i) TestFileAt(i);
  }
  orbitIndex_.reset();
  DisplayResults();
}

void Checker::TestFileAt(std::size_t index) {
  filenum = static_cast<int>(index);
  ParseLocationFile();
  TestFile();
  ResetVars();
  Yield();
}

void Checker::TestLoadedFile(std::size_t index) {
  if (!loaded || index >= LocationFile.size()) return;
  // The texts may have changed since the index was last built.
  orbitIndex_.reset();
  filenum = static_cast<int>(index);
  ParseLocationFile();
  TestFile();
  ResetVars();
  orbitIndex_.reset();
}

void Checker::TestFile() {
  view_.TestingFile({FileIndex(), FileNameAt(FileIndex()), MapTitle});
  std::string banner = " Testing ";
  banner.append(MapTitle.empty() ? std::string_view("Untiltled") : std::string_view(MapTitle));
  banner.append(EndOfLine);
  UpdateStatusEditField(banner, kReportPurple);

  if (!checks_.None()) BeginOptionalChecks();
  TestEndings();
  TestTitle();
  TestLaunchOrbit();
  for (std::size_t k = 0; k < RoomName.Count(); ++k) {
    TestLinks(RoomName.Key(k));
    TestMovements(RoomName.Key(k));
    Yield();
  }
  // The optional checks' findings follow the standard ones in the file's
  // section; with none enabled nothing of them runs.
  if (!checks_.None()) FinishOptionalChecks();

  std::string closing = " Testing completed";
  closing.append(EndOfLine).append(EndOfLine);
  UpdateStatusEditField(closing, kReportPurple);
  view_.FileTested(*this);
}

}  // namespace zelvor
