// The sarif format: one SARIF 2.1.0 log for a whole run of folders, with one
// run object, written on one line as the findings come. The driver lists every
// standard rule of the table, and the optional checks the run may make, with
// their documentation; each result has one physical
// location whose URI is relative to the current folder (uriBaseId "SRCROOT"),
// columns in UTF-16 code units, and a fingerprint that does not depend on the
// line number, so that a finding keeps its identity when lines above it move.
// Its invocation names each map that could not be read
// (toolExecutionNotifications) and is not executionSuccessful then.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "findings/finding_fingerprint.h"
#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

class SarifWriter final : public FindingWriter {
 public:
  // currentFolder: absolute, the folder relative URIs start from;
  // optionalChecks: the optional checks the driver describes besides the
  // standard rules (those any folder of the run enables). A finding of a
  // check not described goes without its ruleIndex. A suppressed finding
  // carries an inSource suppression.
  SarifWriter(TextSink& out, std::string currentFolder, CheckSelection optionalChecks = {});

  void BeginRun() override;
  void BeginFolder(const FolderStart& folder) override;
  void UnreadableFile(std::string_view name, std::string_view reason) override;
  void File(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void EndRun() override;

 private:
  static constexpr std::size_t kNotDescribed = static_cast<std::size_t>(-1);

  TextSink& out_;
  std::string currentFolder_;  // ending with "/"
  CheckSelection optionalChecks_;
  // Each rule's index in the driver's rules, by RuleId.
  std::array<std::size_t, static_cast<std::size_t>(RuleId::kCount)> ruleIndex_{};
  std::string folder_;
  std::string uriPrefix_;  // the folder's URI, relative when under the current folder
  bool relative_ = true;   // whether uriPrefix_ is relative to SRCROOT
  std::string path_;       // the current file's, as FilePathIn gives it
  std::string uri_;        // the current file's, as a JSON string
  FindingFingerprints fingerprints_;
  bool anyResult_ = false;
  // The run's notifications, one JSON object each: one per unreadable map.
  std::vector<std::string> notifications_;
};

// path with every byte but letters, digits, "-._~" and "/" percent-encoded.
std::string UriPath(std::string_view path);

}  // namespace zelvor
