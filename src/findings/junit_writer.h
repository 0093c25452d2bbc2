// The junit format: JUnit XML for CI test reports, written as the findings
// come. One <testsuites> element for a whole run, one <testsuite> per folder
// (named as given), one <testcase> per map (classname the folder, name the
// map's path) and one <failure> per error in it (per warning too when
// warnings fail, --strict), its message the finding's, its type the rule id
// and its text "PATH:LINE:COL: error: MESSAGE [ID]". A map without failures
// passes. The suites carry no counts, which are only known at the end; CI
// readers count the test cases themselves. Text that XML cannot hold
// (control characters, bytes that are no UTF-8) is written as \xNN and
// U+FFFD. Suppressed findings are left out.
#pragma once

#include <string>
#include <string_view>

#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

class JunitWriter final : public FindingWriter {
 public:
  JunitWriter(TextSink& out, bool warningsFail) : out_(out), warningsFail_(warningsFail) {}

  void BeginRun() override;
  void BeginFolder(const FolderStart& folder) override;
  void File(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void EndFolder(const FolderTotals& totals) override;
  void EndRun() override;

 private:
  TextSink& out_;
  const bool warningsFail_;
  std::string folder_;
  std::string folderXml_;  // the folder's name, escaped for an attribute
  std::string path_;       // the current map's, as given
  bool caseOpen_ = false;
};

// text escaped for XML 1.0 character data and attribute values.
std::string XmlText(std::string_view text);

}  // namespace zelvor
