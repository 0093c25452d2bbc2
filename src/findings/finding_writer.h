// The machine formats of zelvor-check are streaming writers: a run of one or
// more folders is told to the writer step by step, and each step writes its
// text at once, so that a world with millions of findings costs no more memory
// than one finding. A new format implements FindingWriter; WriterView (in
// writer_view.h) feeds it from a checker run. What a finding carries comes in
// FindingRecord (core/checker_view.h): a new property of findings (a
// suppression, say) is a new field there, and each writer shows it its own
// way, after the keys it already writes.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/checker_view.h"

namespace zelvor {

// A folder about to be checked.
struct FolderStart {
  std::string_view folder;            // as given on the command line
  std::string_view workingDirectory;  // absolute, ending with "/", as the report names it
};

// What one folder's check found that counts for the exit status.
using FolderTotals = FindingCounts;

// The order of calls: BeginRun, then for each folder BeginFolder, any
// UnreadableFile, File and Finding in test order (every Finding after its
// file's File), EndFolder; then EndRun. The views passed are valid during the call only.
class FindingWriter {
 public:
  virtual ~FindingWriter() = default;
  virtual void BeginRun() {}
  virtual void BeginFolder(const FolderStart&) {}
  // A map of the folder (its name) that the load passed over: why not read.
  virtual void UnreadableFile(std::string_view /*name*/, std::string_view /*reason*/) {}
  virtual void File(const TestedFile&) {}
  virtual void Finding(const FindingRecord& finding) = 0;
  virtual void EndFolder(const FolderTotals&) {}
  virtual void EndRun() {}
};

}  // namespace zelvor
