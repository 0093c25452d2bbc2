// The report channel: every line the checker writes goes through here.
#include <algorithm>
#include <string>

#include "core/checker.h"
#include "core/text.h"

namespace zelvor {

void Checker::UpdateStatusEditField(std::string_view text, Rgb colour) {
  view_.AppendReport(text, colour);
}

// Every error comes from a standard rule: its line is written whether or not
// a directive suppresses it, since the report's words are fixed.
void Checker::IssueError(std::string_view message, const FindingPlace& place) {
  const bool suppressed = Suppressed(place);
  std::string line = "      Error - ";
  line.append(message).append(EndOfLine);
  UpdateStatusEditField(line, kErrorRed);
  errors = true;
  if (!suppressed) ++countedErrors;
  ReportFinding(Severity::kError, message, place, suppressed);
}

// A standard warning is written like an error; an optional check's warning
// only when its check is enabled and no directive suppresses it.
void Checker::IssueWarning(std::string_view message, const FindingPlace& place) {
  const bool standard = Rule(place.rule).standard;
  if (!standard && !checks_.IsEnabled(place.rule)) return;
  const bool suppressed = Suppressed(place);
  if (standard || !suppressed) {
    std::string line = "      Warning - ";
    line.append(message).append(EndOfLine);
    UpdateStatusEditField(line, kWarningBlue);
    warnings = true;
  }
  if (!suppressed) ++countedWarnings;
  ReportFinding(Severity::kWarning, message, place, suppressed);
}

bool Checker::Suppressed(const FindingPlace& place) {
  // A directive that suppresses nothing is reported, never suppressed itself.
  if (suppressions_.Empty() || !place.location || place.rule == RuleId::kUnusedDirective) {
    return false;
  }
  return suppressions_.Suppress(place.rule, *place.location);
}

void Checker::ReportFinding(Severity severity, std::string_view message, const FindingPlace& place,
                            bool suppressed) {
  FindingRecord record;
  record.suppressed = suppressed;
  record.rule = place.rule;
  record.severity = severity;
  record.message = message;
  record.fileIndex = FileIndex();
  if (record.fileIndex < files_->LocationFileName.size()) {
    record.fileName = FileNameAt(record.fileIndex);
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
        static_cast<std::size_t>(line.data() - FileText(FileIndex()).data());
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
