/*
 * Streams one folder's findings as a single JSON object, built piece by piece as the calls arrive
 * rather than from a tree. BeginFolder opens the object and its files array, File opens a file
 * object and its findings array, Finding adds one finding, and EndFolder closes whatever is open
 * and adds the totals. anyFile_ and anyFinding_ decide whether a comma, or the previous file's
 * closing brackets, must come first, so the calls must arrive in that order.
 */
#include "findings/json_writer.h"

#include "findings/output_text.h"

namespace zelvor {

void JsonWriter::BeginFolder(const FolderStart& folder) {
  folder_ = folder.folder;
  anyFile_ = false;
  std::string text = "{\"folder\":";
  text.append(JsonString(folder.folder));
  text.append(",\"working_directory\":").append(JsonString(folder.workingDirectory));
  text.append(",\"files\":[");
  out_.Write(text);
}

void JsonWriter::File(const TestedFile& file) {
  // A second file first closes the previous file's findings array and object, hence the "]},"
  // before it.
  std::string text = anyFile_ ? "]},{\"name\":" : "{\"name\":";
  anyFile_ = true;
  // Reset per file so that the first finding of each file goes without a leading comma.
  anyFinding_ = false;
  text.append(JsonString(file.name));
  text.append(",\"path\":").append(JsonString(FilePathIn(folder_, file.name)));
  text.append(",\"title\":").append(JsonString(file.title));
  text.append(",\"findings\":[");
  out_.Write(text);
}

void JsonWriter::Finding(const FindingRecord& finding) {
  const RuleInfo& rule = Rule(finding.rule);
  std::string text = anyFinding_ ? ",{\"severity\":\"" : "{\"severity\":\"";
  anyFinding_ = true;
  text.append(SeverityWord(finding.severity)).append("\"");
  text.append(",\"message\":").append(JsonString(finding.message));
  text.append(",\"line\":").append(std::to_string(finding.line));
  text.append(",\"location\":");
  text.append(finding.location ? JsonString(*finding.location) : std::string("null"));
  text.append(",\"id\":\"").append(rule.id).append("\"");
  text.append(",\"name\":\"").append(rule.name).append("\"");
  text.append(",\"column\":").append(std::to_string(finding.column));
  text.append(",\"end_line\":").append(std::to_string(finding.line));
  text.append(",\"end_column\":").append(std::to_string(finding.endColumn));
  if (finding.suppressed) text.append(",\"suppressed\":true");
  text.append("}");
  out_.Write(text);
}

void JsonWriter::EndFolder(const FolderTotals& totals) {
  // With files, "]}]" closes the last file's findings, that file and the files array; without any,
  // only the empty files array is closed.
  std::string text = anyFile_ ? "]}]" : "]";
  text.append(",\"errors\":").append(std::to_string(totals.errors));
  text.append(",\"warnings\":").append(std::to_string(totals.warnings));
  // Warnings alone still give "clean".
  text.append(",\"verdict\":").append(totals.errors != 0 ? "\"errors\"" : "\"clean\"");
  text.append("}\n");
  out_.Write(text);
}

}  // namespace zelvor
