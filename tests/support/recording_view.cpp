/*
 * Implements the recording view's hooks, plus the helpers that run the checker over in-memory map
 * files and pull out its findings.
 */
#include "support/recording_view.h"

#include "core/text.h"

namespace zelvor::test_support {

void RecordingView::AppendReport(std::string_view piece, Rgb colour) {
  text.append(piece);
  // Each call adds one run, even for an empty piece or the same colour twice, so tests see the
  // exact sequence of appends.
  runs.push_back({std::string(piece), colour});
}

void RecordingView::ClearReport() {
  text.clear();
  runs.clear();
}

void RecordingView::AddFileRow(std::string_view row) {
  rows.emplace_back(row);
  // The callback sees the count including the new row, so its first call gets 1.
  if (onFileRow) onFileRow(rows.size());
}

std::optional<std::string> RecordingView::ChooseFolder(const std::string& startFolder) {
  chooserOpenedAt.push_back(startFolder);
  // An empty queue answers as a cancel, the same as a queued nullopt.
  if (answers.empty()) return std::nullopt;
  auto answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string MapText(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string text;
  for (const auto& line : lines) text.append(line).append(lineEnd);
  return text;
}

std::string CheckFiles(const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
  RecordingView view;
  Checker checker(view, CheckerEnvironment{});
  std::vector<MapFileText> texts;
  for (const auto& [name, lines] : files) texts.push_back({name, MapText(lines)});
  checker.LoadTexts("/world/", std::move(texts));
  // The Test command's lines only, without the load's working-directory line.
  view.ClearReport();
  checker.TestCommand();
  return view.text;
}

std::vector<std::string> Findings(const std::string& report) {
  std::vector<std::string> found;
  for (const std::string_view line : Split(report, '\n')) {
    // rfind at position 0 is a prefix test, so a line counts only when it has the six-space
    // indent.
    if (line.rfind("      Error - ", 0) == 0 || line.rfind("      Warning - ", 0) == 0) {
      found.emplace_back(line);
    }
  }
  return found;
}

}  // namespace zelvor::test_support
