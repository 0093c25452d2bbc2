// The json format: one JSON document per folder on one line, ended by a line
// feed, written as the findings come:
//   {"folder", "working_directory", "files": [{"name", "path", "title",
//    "findings": [{"severity", "message", "line", "location", "id", "name",
//    "column", "end_line", "end_column"}]}], "errors", "warnings", "verdict"}
// Columns are 1-based byte columns of the line, end_column just past the
// faulty text. Keys are only ever added after the existing ones.
#pragma once

#include <string>

#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

class JsonWriter final : public FindingWriter {
 public:
  explicit JsonWriter(TextSink& out) : out_(out) {}

  void BeginFolder(const FolderStart& folder) override;
  void File(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void EndFolder(const FolderTotals& totals) override;

 private:
  TextSink& out_;
  std::string folder_;
  bool anyFile_ = false;
  bool anyFinding_ = false;
};

}  // namespace zelvor
