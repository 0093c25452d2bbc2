// The view of a folder run for the HTML page: it shows no report, collects
// each file's findings, and draws each map as soon as it has been tested.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/checker_view.h"
#include "drawing/html_page.h"

namespace zelvor::drawing {

class PageView final : public CheckerView {
 public:
  // workingDirectory: what the folder chooser answers; folderIndex makes the
  // page's ids unique when it shows several folders.
  PageView(std::string workingDirectory, std::size_t folderIndex);

  std::size_t ReportLength() const override { return length_; }
  void AppendReport(std::string_view text, Rgb colour) override;
  void ClearReport() override { length_ = 0; }
  void ClearFileList() override {}
  void AddFileRow(std::string_view) override {}
  std::optional<std::string> ChooseFolder(const std::string&) override { return folder_; }
  void TestingFile(const TestedFile& file) override;
  void Finding(const FindingRecord& finding) override;
  void FileTested(const Checker& checker) override;

  // The folder's section, once the run has ended.
  std::string Section() const;

 private:
  std::string folder_;
  std::string anchorPrefix_;
  std::size_t length_ = 0;
  std::vector<MapFinding> findings_;  // of the file under test
  std::vector<WorldEntry> world_;
  std::string maps_;     // the maps' sections so far
  std::string verdict_;  // the report's last words
  bool errors_ = false;
};

}  // namespace zelvor::drawing
