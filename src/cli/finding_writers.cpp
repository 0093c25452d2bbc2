/*
 * Collects a checker run's findings and writes them as compiler-style lines, as a JSON document or
 * as workflow annotations. FindingCollector stands in as the checker's view. ChooseFolder answers
 * with the working directory without asking, and TestingFile opens a new file entry. Each
 * unsuppressed finding goes to the latest entry and into the error or warning count. The writers
 * read the collected FolderFindings, join paths through FilePathIn and share the severity words.
 */
#include "cli/finding_writers.h"

#include <cstdio>

#include "cli/terminal_report.h"
#include "core/checker.h"
#include "core/text.h"
#include "core/text_decode.h"

namespace zelvor {
namespace {

std::string_view SeverityWord(Severity severity) {
  // Any severity other than kError is written as "warning".
  return severity == Severity::kError ? "error" : "warning";
}

std::string_view WithoutLeadingBlanks(std::string_view message) {
  // Only spaces are stripped. A message of spaces alone becomes empty.
  const std::size_t start = message.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : message.substr(start);
}

std::string Hex2(unsigned char c) {
  // Three bytes hold two uppercase hex digits and the NUL; for example, 9 gives "09".
  char buffer[3];
  std::snprintf(buffer, sizeof buffer, "%02X", c);
  return buffer;
}

// text with every control character written as \xNN.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // For example, a tab becomes \x09. Bytes from 0x80 up pass unchanged, so UTF-8 text stays
    // intact.
    if (c < 0x20 || c == 0x7F) {
      out.append("\\x").append(Hex2(c));
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::string Plural(std::size_t count, std::string_view word) {
  std::string out = std::to_string(count);
  out.append(" ").append(word);
  // For example, 0 gives "0 errors" and 1 gives "1 error".
  if (count != 1) out.push_back('s');
  return out;
}

// Escapes for workflow commands: a message escapes %, CR and LF; a property
// value also the ':' and ',' that would end it.
std::string GithubEscape(std::string_view text, bool property) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '%':
        out.append("%25");
        break;
      case '\r':
        out.append("%0D");
        break;
      case '\n':
        out.append("%0A");
        break;
      case ':':
        // For example, "a:b,c" as a property value becomes "a%3Ab%2Cc". Bytes are escaped one at a
        // time, so an inserted "%25" is never escaped again.
        out.append(property ? "%3A" : ":");
        break;
      case ',':
        out.append(property ? "%2C" : ",");
        break;
      default:
        out.push_back(ch);
    }
  }
  return out;
}

// Bytes a UTF-8 sequence starting with c would take.
std::size_t SequenceLength(unsigned char c) {
  // Below 0xC0 also covers the continuation bytes 0x80 to 0xBF, which cannot start a sequence;
  // JsonString leaves it to IsValidUtf8 to accept or reject them.
  if (c < 0xC0) return 1;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  return 4;
}

}  // namespace

FindingCollector::FindingCollector(std::string folder, std::string workingDirectory) {
  findings_.folder = std::move(folder);
  findings_.workingDirectory = std::move(workingDirectory);
}

// Only the length of report text is kept; the text itself is dropped.
void FindingCollector::AppendReport(std::string_view text, Rgb) { length_ += Len(text); }

std::optional<std::string> FindingCollector::ChooseFolder(const std::string&) {
  // The checker's Load command gets the collector's folder at once, so no dialog is ever shown.
  return findings_.workingDirectory;
}

void FindingCollector::TestingFile(const TestedFile& file) {
  // Each file opens a new entry, and the findings that follow it land there.
  findings_.files.push_back({std::string(file.name), std::string(file.title), {}});
}

void FindingCollector::Finding(const FindingRecord& finding) {
  // A finding a directive suppresses is left out.
  if (finding.suppressed) return;
  // Every finding of a test run follows its file's TestingFile.
  if (findings_.files.empty()) findings_.files.push_back({std::string(finding.fileName), {}, {}});
  PositionedFinding kept;
  kept.severity = finding.severity;
  kept.message = finding.message;
  kept.line = finding.line;
  if (finding.location) kept.location = std::string(*finding.location);
  findings_.files.back().findings.push_back(std::move(kept));
  if (finding.severity == Severity::kError) {
    ++findings_.errors;
  } else {
    ++findings_.warnings;
  }
}

std::string FilePathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // A "/" is added only between a non-empty folder and the name. For example, "maps" and "a.map"
  // give "maps/a.map", while an empty folder gives the name alone.
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::string GccLines(const FolderFindings& run, bool colour) {
  static constexpr std::string_view kBold = "\x1b[1m";
  static constexpr std::string_view kReset = "\x1b[0m";
  std::string out;
  for (const CheckedFile& file : run.files) {
    const std::string path = OneLine(FilePathIn(run.folder, file.name));
    for (const PositionedFinding& finding : file.findings) {
      std::string position = path;
      if (finding.line != 0) position.append(":").append(std::to_string(finding.line));
      position.append(":");
      const Rgb severityColour = finding.severity == Severity::kError ? kErrorRed : kWarningBlue;
      // In colour mode the position is bold and only the severity word takes the severity colour;
      // each part ends with a reset.
      if (colour) {
        out.append(kBold).append(position).append(kReset).append(" ");
        out.append(ColourEscape(severityColour)).append(SeverityWord(finding.severity));
        out.append(":").append(kReset);
      } else {
        out.append(position).append(" ").append(SeverityWord(finding.severity)).append(":");
      }
      out.append(" ").append(OneLine(WithoutLeadingBlanks(finding.message))).append("\n");
    }
  }
  // An empty folder is reported as ".", the current one.
  std::string summary = OneLine(run.folder.empty() ? std::string(".") : run.folder);
  summary.append(": ").append(Plural(run.errors, "error")).append(", ");
  summary.append(Plural(run.warnings, "warning"));
  if (colour) {
    out.append(ColourEscape(kReportPurple)).append(summary).append(kReset);
  } else {
    out.append(summary);
  }
  out.append("\n");
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = SequenceLength(c);
      // A complete, valid sequence is copied as it is. Otherwise only the lead byte is replaced
      // and scanning resumes at the next byte, so a sequence cut off at the end gives one U+FFFD
      // per byte.
      if (i + length <= text.size() && IsValidUtf8(text.substr(i, length))) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        out.append("\xEF\xBF\xBD");  // U+FFFD
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (c < 0x20) {
          out.append("\\u00").append(Hex2(c));
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
  return out;
}

std::string JsonDocument(const FolderFindings& run) {
  std::string out = "{\"folder\":";
  out.append(JsonString(run.folder));
  out.append(",\"working_directory\":").append(JsonString(run.workingDirectory));
  out.append(",\"files\":[");
  for (std::size_t f = 0; f < run.files.size(); ++f) {
    const CheckedFile& file = run.files[f];
    if (f != 0) out.push_back(',');
    out.append("{\"name\":").append(JsonString(file.name));
    out.append(",\"path\":").append(JsonString(FilePathIn(run.folder, file.name)));
    out.append(",\"title\":").append(JsonString(file.title));
    out.append(",\"findings\":[");
    for (std::size_t k = 0; k < file.findings.size(); ++k) {
      const PositionedFinding& finding = file.findings[k];
      if (k != 0) out.push_back(',');
      out.append("{\"severity\":\"").append(SeverityWord(finding.severity)).append("\"");
      out.append(",\"message\":").append(JsonString(finding.message));
      out.append(",\"line\":");
      out.append(finding.line != 0 ? std::to_string(finding.line) : std::string("null"));
      out.append(",\"location\":");
      out.append(finding.location ? JsonString(*finding.location) : std::string("null"));
      out.append("}");
    }
    out.append("]}");
  }
  out.append("],\"errors\":").append(std::to_string(run.errors));
  out.append(",\"warnings\":").append(std::to_string(run.warnings));
  // Only errors make the verdict "errors"; warnings alone still give "clean".
  out.append(",\"verdict\":").append(run.errors != 0 ? "\"errors\"" : "\"clean\"");
  // The document ends with a newline, so it can be written straight to a stream.
  out.append("}\n");
  return out;
}

std::string GithubAnnotations(const FolderFindings& run) {
  std::string out;
  for (const CheckedFile& file : run.files) {
    const std::string path = GithubEscape(FilePathIn(run.folder, file.name), true);
    for (const PositionedFinding& finding : file.findings) {
      // Each line has the form "::error file=path,line=12::message", with no summary line. The
      // path is escaped as a property value, the message as a message.
      out.append("::").append(SeverityWord(finding.severity)).append(" file=").append(path);
      if (finding.line != 0) out.append(",line=").append(std::to_string(finding.line));
      out.append("::").append(GithubEscape(WithoutLeadingBlanks(finding.message), false));
      out.append("\n");
    }
  }
  return out;
}

}  // namespace zelvor
