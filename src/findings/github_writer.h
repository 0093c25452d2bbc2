// The github format: one GitHub Actions workflow command per finding,
//   ::error file=PATH,line=LINE,col=COL,endColumn=END,title=ID::MESSAGE
// (::warning for warnings), columns in UTF-16 code units as GitHub counts
// them, END just past the faulty text. Every control character is escaped:
// %0D, %0A and %25 as workflow commands define them (and %3A, %2C inside a
// property), \xNN for the others, so that no map text can end a command or
// start one of its own.
#pragma once

#include <string>

#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

class GithubWriter final : public FindingWriter {
 public:
  explicit GithubWriter(TextSink& out) : out_(out) {}

  void BeginFolder(const FolderStart& folder) override { folder_ = folder.folder; }
  void File(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;

 private:
  TextSink& out_;
  std::string folder_;
  std::string path_;  // the current file's, escaped as a property
};

// text escaped for a workflow command: as a property value (file=, title=)
// or as the message.
std::string GithubEscape(std::string_view text, bool property);

}  // namespace zelvor
