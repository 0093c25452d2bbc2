// The gitlab format: a GitLab Code Quality report, one JSON array for a whole
// run of folders on one line, written as the findings come:
//   [{"description", "check_name", "fingerprint", "severity",
//     "location": {"path", "lines": {"begin"}}}]
// description is the message (without leading blanks) and the rule id,
// check_name the rule's id, severity "major" for errors and "minor" for
// warnings, path relative to the current folder (the repository's root in a
// CI job) when the map is below it. The fingerprint is the one the sarif
// format gives, so a finding keeps it when lines above it move. Suppressed
// findings are left out, as GitLab has no way to show them.
#pragma once

#include <string>

#include "findings/finding_fingerprint.h"
#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

class GitlabWriter final : public FindingWriter {
 public:
  // currentFolder: absolute, what paths are relative to.
  GitlabWriter(TextSink& out, std::string currentFolder);

  void BeginRun() override;
  void BeginFolder(const FolderStart& folder) override;
  void File(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void EndRun() override;

 private:
  TextSink& out_;
  std::string currentFolder_;  // ending with "/"
  std::string folder_;         // as given
  std::string pathPrefix_;     // the folder's path as the report names it, ending with "/" or empty
  std::string path_;           // the current file's
  std::string pathJson_;       // the same as a JSON string
  FindingFingerprints fingerprints_;
  bool anyIssue_ = false;
};

}  // namespace zelvor
