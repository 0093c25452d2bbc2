#include "findings/writer_view.h"

#include <utility>

#include "core/text.h"

namespace zelvor {

WriterView::WriterView(FindingWriter& writer, std::string folder, std::string workingDirectory)
    : writer_(writer), folder_(std::move(folder)), workingDirectory_(std::move(workingDirectory)) {
  writer_.BeginFolder({folder_, workingDirectory_});
}

void WriterView::AppendReport(std::string_view text, Rgb) { length_ += Len(text); }

std::optional<std::string> WriterView::ChooseFolder(const std::string&) {
  return workingDirectory_;
}

void WriterView::TestingFile(const TestedFile& file) {
  fileOpen_ = true;
  writer_.File(file);
}

void WriterView::Finding(const FindingRecord& finding) {
  // Every finding of a test run follows its file's TestingFile; should one
  // not, its file is announced here, untitled, so writers see the order they
  // rely on.
  if (!fileOpen_) TestingFile({finding.fileIndex, finding.fileName, {}});
  // The totals count what counts for the exit status: no suppressed finding.
  if (finding.suppressed) {
  } else if (finding.severity == Severity::kError) {
    ++totals_.errors;
  } else {
    ++totals_.warnings;
  }
  writer_.Finding(finding);
}

void WriterView::EndFolder() { writer_.EndFolder(totals_); }

}  // namespace zelvor
