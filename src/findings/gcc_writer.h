// The gcc format: PATH:LINE:COL: error|warning: MESSAGE [ID], one line per
// finding (COL a byte column, as gcc, Vim and Emacs read it), then
// "FOLDER: N errors, M warnings" for each folder. The message goes without its
// leading blanks; control characters in paths and messages are written as
// \xNN so that every finding stays on its own line.
#pragma once

#include <string>
#include <utility>

#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

// Terminal escapes for the gcc lines; all empty for none.
struct GccColours {
  std::string position;  // PATH:LINE:COL:
  std::string error;     // the word "error:"
  std::string warning;   // the word "warning:"
  std::string summary;   // the folder's count line
  std::string reset;
};

class GccWriter final : public FindingWriter {
 public:
  GccWriter(TextSink& out, GccColours colours) : out_(out), colours_(std::move(colours)) {}

  void BeginFolder(const FolderStart& folder) override;
  void File(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void EndFolder(const FolderTotals& totals) override;

 private:
  TextSink& out_;
  const GccColours colours_;
  std::string folder_;
  std::string path_;  // the current file's, escaped
};

}  // namespace zelvor
