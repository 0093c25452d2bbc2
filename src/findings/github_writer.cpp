/*
 * Writes each unsuppressed finding as a GitHub Actions workflow command, with columns converted
 * from bytes to UTF-16 units and every text passed through GithubEscape.
 */
#include "findings/github_writer.h"

#include "core/visible_text.h"
#include "findings/output_text.h"
#include "findings/text_columns.h"

namespace zelvor {

// Escapes one character at a time, so the % of an escape just produced is never escaped again; for
// example a:b,c as a property becomes a%3Ab%2Cc.
std::string GithubEscape(std::string_view text, bool property) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (ch == '%') {
      out.append("%25");
    } else if (ch == '\r') {
      out.append("%0D");
    } else if (ch == '\n') {
      out.append("%0A");
    } else if (property && ch == ':') {
      out.append("%3A");
    } else if (property && ch == ',') {
      out.append("%2C");
    } else {
      out.push_back(ch);
    }
  }
  // Controls GitHub gives no escape of its own: \xNN.
  return VisibleControls(out, Tabs::kEscaped);
}

void GithubWriter::File(const TestedFile& file) {
  path_ = GithubEscape(FilePathIn(folder_, file.name), true);
}

void GithubWriter::Finding(const FindingRecord& finding) {
  if (finding.suppressed) return;  // a deliberate exception the map states
  std::string line = "::";
  line.append(SeverityWord(finding.severity)).append(" file=").append(path_);
  line.append(",line=").append(std::to_string(finding.line));
  // col and endColumn are byte columns in lineText, turned into UTF-16 offsets for GitHub.
  line.append(",col=").append(std::to_string(Utf16Column(finding.lineText, finding.column)));
  line.append(",endColumn=");
  line.append(std::to_string(Utf16Column(finding.lineText, finding.endColumn)));
  line.append(",title=").append(GithubEscape(Rule(finding.rule).id, true));
  line.append("::").append(GithubEscape(WithoutLeadingBlanks(finding.message), false));
  line.append("\n");
  out_.Write(line);
}

}  // namespace zelvor
