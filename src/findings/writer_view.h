// The view of a folder run for the machine formats: it shows no report and
// passes each file and finding to a FindingWriter as the checker reports it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checker_view.h"
#include "findings/finding_writer.h"
#include "findings/unreadable_map.h"

namespace zelvor {

class WriterView final : public CheckerView {
 public:
  // folder as given; workingDirectory: absolute, as the report names it.
  // Calls the writer's BeginFolder at once.
  WriterView(FindingWriter& writer, std::string folder, std::string workingDirectory);

  void TestingFile(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void UnreadableFile(std::string_view name, std::string_view reason) override {
    unreadable_.push_back({std::string(name), std::string(reason)});
    writer_.UnreadableFile(name, reason);
  }

  // Calls the writer's EndFolder with the run's counts.
  void EndFolder(const FolderTotals& totals);
  // The location files the load passed over.
  const std::vector<UnreadableMap>& Unreadable() const { return unreadable_; }

 private:
  FindingWriter& writer_;
  std::string folder_;
  std::string workingDirectory_;
  bool fileOpen_ = false;
  std::vector<UnreadableMap> unreadable_;
};

}  // namespace zelvor
