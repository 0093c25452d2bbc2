/*
 * Writes one SARIF log for a whole run as a stream: BeginRun writes the header and the rule
 * descriptors and opens the results array, each Finding appends one result, and EndRun closes the
 * results and writes the invocation. BeginFolder and File only set the state later results use:
 * the folder's URI prefix, whether it is relative to SRCROOT, the file's path and quoted URI, and
 * the fingerprint state. Unreadable files cannot be written while the results array is open, so
 * they wait in notifications_ until EndRun. ruleIndex_ links each result to its rule's position in
 * the driver's list.
 */
#include "findings/sarif_writer.h"

#include "core/version.h"
#include "findings/output_text.h"
#include "findings/rule_docs.h"
#include "findings/text_columns.h"

namespace zelvor {
namespace {

// The tool's page for SARIF readers. The project has no public page yet: a
// reserved example domain stands in until it has one.
constexpr std::string_view kInformationUri = "https://zelvor.example.org/";

std::string_view Level(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

std::string RuleDescriptor(const RuleInfo& rule) {
  const RuleSection docs = RuleDocumentation(rule.rule);
  std::string text = "{\"id\":\"";
  text.append(rule.id).append("\",\"name\":\"").append(rule.name).append("\"");
  text.append(",\"shortDescription\":{\"text\":").append(JsonString(rule.summary)).append("}");
  // The full description and the help both come from the built-in documentation; a rule without a
  // section gets empty texts.
  text.append(",\"fullDescription\":{\"text\":").append(JsonString(docs.description)).append("}");
  text.append(",\"help\":{\"text\":").append(JsonString(docs.text));
  text.append(",\"markdown\":").append(JsonString(docs.text)).append("}");
  text.append(",\"defaultConfiguration\":{\"level\":\"").append(Level(rule.severity)).append("\"}");
  text.append("}");
  return text;
}

}  // namespace

std::string UriPath(std::string_view path) {
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // Works byte by byte, so each byte of a UTF-8 character is encoded on its own: a blank gives
    // "%20", "é" gives "%C3%A9".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
    if (plain) {
      out.push_back(ch);
    } else {
      out.append("%").append(Hex2(c));
    }
  }
  return out;
}

SarifWriter::SarifWriter(TextSink& out, std::string currentFolder, CheckSelection optionalChecks)
    : out_(out), currentFolder_(std::move(currentFolder)), optionalChecks_(optionalChecks) {
  // The trailing slash makes the prefix test in BeginFolder match whole folder names only: "/w/a/"
  // is no prefix of "/w/ab". An empty folder becomes "/".
  if (currentFolder_.empty() || currentFolder_.back() != '/') currentFolder_.push_back('/');
}

void SarifWriter::BeginRun() {
  anyResult_ = false;
  notifications_.clear();
  std::string text =
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
      "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"zelvor-check\",\"version\":\"";
  text.append(kVersion).append("\",\"informationUri\":\"").append(kInformationUri);
  text.append("\",\"rules\":[");
  bool first = true;
  std::size_t index = 0;
  // Rules left out of the driver keep kNotDescribed, so their results carry no ruleIndex.
  ruleIndex_.fill(kNotDescribed);
  for (const RuleInfo& rule : AllRules()) {
    if (!rule.standard && !optionalChecks_.IsEnabled(rule.rule)) continue;
    if (!first) text.push_back(',');
    first = false;
    text.append(RuleDescriptor(rule));
    // Indices count only described rules: with the second rule skipped, the third gets index 1.
    ruleIndex_[static_cast<std::size_t>(rule.rule)] = index++;
  }
  text.append("]}},\"originalUriBaseIds\":{\"SRCROOT\":{\"uri\":");
  text.append(JsonString("file://" + UriPath(currentFolder_)));
  text.append("}},\"columnKind\":\"utf16CodeUnits\",\"results\":[");
  out_.Write(text);
}

void SarifWriter::BeginFolder(const FolderStart& folder) {
  folder_ = folder.folder;
  const std::string_view absolute = folder.workingDirectory;
  // A working directory outside the current folder gets an absolute file URI and no uriBaseId.
  relative_ = absolute.substr(0, currentFolder_.size()) == currentFolder_;
  uriPrefix_ =
      relative_ ? UriPath(absolute.substr(currentFolder_.size())) : "file://" + UriPath(absolute);
}

void SarifWriter::File(const TestedFile& file) {
  path_ = FilePathIn(folder_, file.name);
  uri_ = JsonString(uriPrefix_ + UriPath(file.name));
  // Called once per file, before that file's findings are fingerprinted.
  fingerprints_.NextFile();
}

void SarifWriter::UnreadableFile(std::string_view name, std::string_view reason) {
  std::string text = "{\"level\":\"error\",\"message\":{\"text\":";
  text.append(JsonString("cannot read " + FilePathIn(folder_, name) + ": " + std::string(reason)));
  text.append("},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":");
  text.append(JsonString(uriPrefix_ + UriPath(name)));
  if (relative_) text.append(",\"uriBaseId\":\"SRCROOT\"");
  text.append("}}}]}");
  // Kept back, because the results array is still open and the notification belongs in the
  // invocation that EndRun writes.
  notifications_.push_back(std::move(text));
}

void SarifWriter::Finding(const FindingRecord& finding) {
  const RuleInfo& rule = Rule(finding.rule);
  const std::string_view message = WithoutLeadingBlanks(finding.message);
  // Fingerprinted with the path as the user gave it, which File set.
  const std::string fingerprint = fingerprints_.Of(finding, path_);
  std::string text = anyResult_ ? ",{\"ruleId\":\"" : "{\"ruleId\":\"";
  anyResult_ = true;
  text.append(rule.id).append("\"");
  if (const std::size_t index = ruleIndex_[static_cast<std::size_t>(finding.rule)];
      index != kNotDescribed) {
    text.append(",\"ruleIndex\":").append(std::to_string(index));
  }
  text.append(",\"level\":\"").append(Level(finding.severity)).append("\"");
  text.append(",\"message\":{\"text\":").append(JsonString(message)).append("}");
  text.append(",\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":");
  text.append(uri_);
  if (relative_) text.append(",\"uriBaseId\":\"SRCROOT\"");
  text.append("},\"region\":{\"startLine\":").append(std::to_string(finding.line));
  text.append(",\"startColumn\":");
  // Byte columns become UTF-16 columns: on the line "é=x", byte column 4 (the x) counts C3 and "="
  // before it and gives column 3.
  text.append(std::to_string(Utf16Column(finding.lineText, finding.column)));
  text.append(",\"endLine\":").append(std::to_string(finding.line));
  text.append(",\"endColumn\":");
  text.append(std::to_string(Utf16Column(finding.lineText, finding.endColumn)));
  text.append("}}}],\"partialFingerprints\":{\"zelvorFinding/v1\":\"");
  text.append(fingerprint);
  text.append("\"}");
  // Suppressed findings stay in the results, marked rather than dropped.
  if (finding.suppressed) text.append(",\"suppressions\":[{\"kind\":\"inSource\"}]");
  text.append("}");
  out_.Write(text);
}

// The invocation says whether every map could be read, and names each one
// that could not, as the exit status 2 does.
void SarifWriter::EndRun() {
  // Closes the results array left open since BeginRun.
  std::string text = "],\"invocations\":[{\"executionSuccessful\":";
  // False exactly when some file could not be read during the run.
  text.append(notifications_.empty() ? "true" : "false");
  if (!notifications_.empty()) {
    text.append(",\"toolExecutionNotifications\":[");
    for (std::size_t i = 0; i < notifications_.size(); ++i) {
      if (i != 0) text.push_back(',');
      text.append(notifications_[i]);
    }
    text.append("]");
  }
  // Closes the invocation, the invocations array, the run object, the runs array and the log, then
  // ends the line.
  text.append("}]}]}\n");
  notifications_.clear();
  out_.Write(text);
}

}  // namespace zelvor
