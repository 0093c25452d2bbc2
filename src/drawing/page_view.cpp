#include "drawing/page_view.h"

#include <utility>

#include "core/checker.h"
#include "drawing/map_capture.h"

namespace zelvor::drawing {
namespace {

// A map's section of the page and its entry in the world's overview.
struct DrawnMap final : FileReading {
  std::size_t Bytes() const override { return section.size(); }
  std::string section;
  WorldEntry entry;
};

// Collects each file's findings and draws its map once it is tested.
class MapDrawer final : public TestedFileReader {
 public:
  explicit MapDrawer(std::string anchorPrefix) : anchorPrefix_(std::move(anchorPrefix)) {}

  void TestingFile(const TestedFile& file) override {
    findings_.clear();
    index_ = file.index;
  }
  void Finding(const FindingRecord& f) override {
    // What a directive in the map marks as deliberate, the page leaves out,
    // as the editor and the gcc lines do.
    if (f.suppressed) return;
    MapFinding finding;
    finding.rule = f.rule;
    finding.severity = f.severity;
    finding.message = f.message;
    finding.line = f.line;
    if (f.location) finding.location = std::string(*f.location);
    findings_.push_back(std::move(finding));
  }
  std::unique_ptr<FileReading> FileTested(const Checker& checker) override {
    const MapModel map = CaptureMap(checker, std::move(findings_));
    findings_.clear();
    // Every loaded file is tested, in load order: its index numbers its map.
    std::string anchor = anchorPrefix_;
    anchor.append(std::to_string(index_));
    auto drawn = std::make_unique<DrawnMap>();
    AppendMapSection(drawn->section, map, anchor);
    drawn->entry = WorldEntryOf(map, std::move(anchor));
    return drawn;
  }

 private:
  std::string anchorPrefix_;
  std::vector<MapFinding> findings_;  // of the file under test
  std::size_t index_ = 0;
};

}  // namespace

PageView::PageView(std::FILE* out, std::string workingDirectory, std::size_t folderIndex)
    : out_(out),
      folder_(std::move(workingDirectory)),
      anchorPrefix_(std::string("f").append(std::to_string(folderIndex)).append("-")) {
  reader_ = NewTestedFileReader();
  Write(FolderHead(folder_));
}

void PageView::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void PageView::AppendReport(std::string_view text, Rgb colour) {
  // The verdict is the run's last purple line.
  if (colour == kReportPurple) {
    verdict_ = text;
    while (!verdict_.empty() && (verdict_.back() == '\r' || verdict_.back() == '\n')) {
      verdict_.pop_back();
    }
  }
  if (colour == kErrorRed) errors_ = true;
}

std::unique_ptr<TestedFileReader> PageView::NewTestedFileReader() {
  return std::make_unique<MapDrawer>(anchorPrefix_);
}

void PageView::FileRead(std::unique_ptr<FileReading> reading) {
  auto& drawn = static_cast<DrawnMap&>(*reading);
  Write(drawn.section);
  world_.push_back(std::move(drawn.entry));
}

void PageView::Finish() {
  std::string_view verdict = verdict_;
  while (!verdict.empty() && verdict.front() == ' ') verdict.remove_prefix(1);
  Write(FolderTail(verdict, errors_, world_));
}

}  // namespace zelvor::drawing
