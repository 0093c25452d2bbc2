// The report channel: every line the checker writes goes through here.
#include <algorithm>
#include <string>

#include "core/checker.h"
#include "core/text.h"

namespace zelvor {

void Checker::UpdateStatusEditField(std::string_view text, Rgb colour) {
  view_.AppendReport(text, colour);
}

void Checker::IssueError(std::string_view message, const FindingPlace& place) {
  std::string line = "      Error - ";
  line.append(message).append(EndOfLine);
  UpdateStatusEditField(line, kErrorRed);
  errors = true;
  ReportFinding(Severity::kError, message, place);
}

void Checker::IssueWarning(std::string_view message, const FindingPlace& place) {
  std::string line = "      Warning - ";
  line.append(message).append(EndOfLine);
  UpdateStatusEditField(line, kWarningBlue);
  warnings = true;
  ReportFinding(Severity::kWarning, message, place);
}

void Checker::ReportFinding(Severity severity, std::string_view message,
                            const FindingPlace& place) {
  FindingRecord record;
  record.rule = place.rule;
  record.severity = severity;
  record.message = message;
  record.fileIndex = FileIndex();
  if (record.fileIndex < LocationFileName.size()) {
    record.fileName = LocationFileName[record.fileIndex];
  }
  record.location = place.location;
  if (place.lineIndex < Locations.size()) {
    const std::string_view line = Locations[place.lineIndex];
    // A CRLF line end leaves its line feed at the start of the next line,
    // where an editor does not show it.
    const std::size_t skipped = !line.empty() && line.front() == '\n' ? 1 : 0;
    const std::size_t begin = std::max(place.begin, skipped);
    const std::size_t end = std::max(std::min(place.end, line.size()), begin);
    record.line = place.lineIndex + 1;
    record.lineText = line.substr(skipped);
    record.column = begin - skipped + 1;
    record.endColumn = end - skipped + 1;
    const std::size_t lineStart =
        static_cast<std::size_t>(line.data() - LocationFile[FileIndex()].data());
    record.begin = lineStart + begin;
    record.end = lineStart + end;
  }
  view_.Finding(record);
}

void Checker::DisplayResults() {
  std::string line;
  if (errors) {
    line.append("      ----- Files have errors -----").append(EndOfLine).append(EndOfLine);
  } else {
    line.append("      No errors in these files").append(EndOfLine);
  }
  UpdateStatusEditField(line, kReportPurple);
}

}  // namespace zelvor
