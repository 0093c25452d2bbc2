#include "drawing/page_view.h"

#include <utility>

#include "core/checker.h"
#include "drawing/map_capture.h"

namespace zelvor::drawing {

PageView::PageView(std::FILE* out, std::string workingDirectory, std::size_t folderIndex)
    : out_(out),
      folder_(std::move(workingDirectory)),
      anchorPrefix_(std::string("f").append(std::to_string(folderIndex)).append("-")) {
  Write(FolderHead(folder_));
}

void PageView::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void PageView::AppendReport(std::string_view text, Rgb colour) {
  length_ += text.size();
  // The verdict is the run's last purple line.
  if (colour == kReportPurple) {
    verdict_ = text;
    while (!verdict_.empty() && (verdict_.back() == '\r' || verdict_.back() == '\n')) {
      verdict_.pop_back();
    }
  }
  if (colour == kErrorRed) errors_ = true;
}

void PageView::TestingFile(const TestedFile&) { findings_.clear(); }

void PageView::Finding(const FindingRecord& f) {
  MapFinding finding;
  finding.rule = f.rule;
  finding.severity = f.severity;
  finding.message = f.message;
  finding.line = f.line;
  if (f.location) finding.location = std::string(*f.location);
  findings_.push_back(std::move(finding));
}

void PageView::FileTested(const Checker& checker) {
  const MapModel map = CaptureMap(checker, std::move(findings_));
  findings_.clear();
  std::string anchor = anchorPrefix_;
  anchor.append(std::to_string(world_.size()));
  section_.clear();
  AppendMapSection(section_, map, anchor);
  Write(section_);
  world_.push_back(WorldEntryOf(map, std::move(anchor)));
}

void PageView::Finish() {
  std::string_view verdict = verdict_;
  while (!verdict.empty() && verdict.front() == ' ') verdict.remove_prefix(1);
  Write(FolderTail(verdict, errors_, world_));
}

}  // namespace zelvor::drawing
