// The view of a folder run for the HTML page: it shows no report, collects
// each file's findings, and writes each map's section, drawing included, as
// soon as the map has been tested.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/checker_view.h"
#include "drawing/html_page.h"
#include "findings/unreadable_map.h"

namespace zelvor::drawing {

class PageView final : public CheckerView {
 public:
  // Writes the folder's head to out. workingDirectory: absolute, as the
  // report names it; folderIndex makes the page's ids unique when it shows
  // several folders.
  PageView(std::FILE* out, std::string workingDirectory, std::size_t folderIndex);

  void AppendReport(std::string_view text, Rgb colour) override;
  void TestingFile(const TestedFile& file) override { reader_->TestingFile(file); }
  void Finding(const FindingRecord& finding) override { reader_->Finding(finding); }
  void FileTested(const Checker& checker) override { FileRead(reader_->FileTested(checker)); }
  bool ReadsTestedFile() const override { return true; }
  // Maps are drawn on the thread that tested them, written here in order.
  std::unique_ptr<TestedFileReader> NewTestedFileReader() override;
  void FileRead(std::unique_ptr<FileReading> reading) override;
  void UnreadableFile(std::string_view name, std::string_view reason) override {
    unreadable_.push_back({std::string(name), std::string(reason)});
  }

  // Writes the rest of the folder's section, once the run has ended.
  void Finish();
  // The location files the load passed over.
  const std::vector<UnreadableMap>& Unreadable() const { return unreadable_; }

 private:
  void Write(std::string_view text);

  std::FILE* out_;
  std::string folder_;
  std::string anchorPrefix_;
  // Draws the maps tested on this thread.
  std::unique_ptr<TestedFileReader> reader_;
  std::vector<WorldEntry> world_;
  std::string verdict_;  // the report's last words
  bool errors_ = false;
  std::vector<UnreadableMap> unreadable_;
};

}  // namespace zelvor::drawing
