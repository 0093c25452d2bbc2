/*
 * Streams a GitLab Code Quality JSON array across the whole run: BeginRun opens it, each
 * unsuppressed finding adds one object, and EndRun closes it. Path prefixes come from each folder,
 * and fingerprint counts restart at each file.
 */
#include "findings/gitlab_writer.h"

#include <utility>

#include "findings/output_text.h"

namespace zelvor {

GitlabWriter::GitlabWriter(TextSink& out, std::string currentFolder)
    : out_(out), currentFolder_(std::move(currentFolder)) {
  // Guaranteeing the slash makes the prefix test match whole folder names: /repo/ is not a prefix
  // of /repository/.
  if (currentFolder_.empty() || currentFolder_.back() != '/') currentFolder_.push_back('/');
}

void GitlabWriter::BeginRun() {
  anyIssue_ = false;
  out_.Write("[");
}

void GitlabWriter::BeginFolder(const FolderStart& folder) {
  folder_ = folder.folder;
  // GitLab finds a file by its path from the repository's root, where the
  // job runs; a folder elsewhere keeps the name it was given.
  const std::string_view absolute = folder.workingDirectory;
  // For example, currentFolder /repo/ and working directory /repo/maps/ give the prefix maps/.
  if (absolute.substr(0, currentFolder_.size()) == currentFolder_) {
    pathPrefix_ = absolute.substr(currentFolder_.size());
  } else {
    pathPrefix_ = FilePathIn(folder_, "");
  }
}

void GitlabWriter::File(const TestedFile& file) {
  path_ = pathPrefix_ + std::string(file.name);
  pathJson_ = JsonString(path_);
  fingerprints_.NextFile();
}

void GitlabWriter::Finding(const FindingRecord& finding) {
  // Returning before Of keeps suppressed findings out of the fingerprint counts.
  if (finding.suppressed) return;
  const RuleInfo& rule = Rule(finding.rule);
  // Every object but the first is preceded by a comma.
  std::string text = anyIssue_ ? ",{\"description\":" : "{\"description\":";
  anyIssue_ = true;
  std::string description(WithoutLeadingBlanks(finding.message));
  description.append(" [").append(rule.id).append("]");
  text.append(JsonString(description));
  text.append(",\"check_name\":\"").append(rule.id).append("\"");
  text.append(",\"fingerprint\":\"").append(fingerprints_.Of(finding, path_)).append("\"");
  text.append(",\"severity\":\"");
  text.append(finding.severity == Severity::kError ? "major" : "minor").append("\"");
  text.append(",\"location\":{\"path\":").append(pathJson_);
  text.append(",\"lines\":{\"begin\":").append(std::to_string(finding.line)).append("}}}");
  out_.Write(text);
}

void GitlabWriter::EndRun() { out_.Write("]\n"); }

}  // namespace zelvor
