/*
 * Writes each unsuppressed finding as one gcc-style line, wrapping the position and the severity
 * in the configured escapes, and writes a count line at the end of each folder.
 */
#include "findings/gcc_writer.h"

#include "findings/output_text.h"

namespace zelvor {

void GccWriter::BeginFolder(const FolderStart& folder) { folder_ = folder.folder; }

// The path is escaped once per file and reused for all of its findings.
void GccWriter::File(const TestedFile& file) {
  path_ = EscapeControls(FilePathIn(folder_, file.name));
}

void GccWriter::Finding(const FindingRecord& finding) {
  if (finding.suppressed) return;  // a deliberate exception the map states
  std::string line = colours_.position;
  line.append(path_).append(":").append(std::to_string(finding.line));
  line.append(":").append(std::to_string(finding.column)).append(":");
  line.append(colours_.reset).append(" ");
  // Any severity other than kError takes the warning colour.
  line.append(finding.severity == Severity::kError ? colours_.error : colours_.warning);
  line.append(SeverityWord(finding.severity)).append(":").append(colours_.reset).append(" ");
  line.append(EscapeControls(WithoutLeadingBlanks(finding.message)));
  line.append(" [").append(Rule(finding.rule).id).append("]\n");
  out_.Write(line);
}

void GccWriter::EndFolder(const FolderTotals& totals) {
  std::string line = colours_.summary;
  // A folder given as empty is named "." in the summary.
  line.append(EscapeControls(folder_.empty() ? std::string(".") : folder_));
  line.append(": ").append(Counted(totals.errors, "error")).append(", ");
  line.append(Counted(totals.warnings, "warning")).append(colours_.reset).append("\n");
  out_.Write(line);
}

}  // namespace zelvor
