#include "findings/writer_view.h"

#include <utility>

namespace zelvor {

WriterView::WriterView(FindingWriter& writer, std::string folder, std::string workingDirectory)
    : writer_(writer), folder_(std::move(folder)), workingDirectory_(std::move(workingDirectory)) {
  writer_.BeginFolder({folder_, workingDirectory_});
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
  writer_.Finding(finding);
}

void WriterView::EndFolder(const FolderTotals& totals) { writer_.EndFolder(totals); }

}  // namespace zelvor
