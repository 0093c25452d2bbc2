#include "fuzz_world.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "cli/terminal_report.h"
#include "core/check_selection.h"
#include "core/checker.h"
#include "core/rule_table.h"

namespace zelvor::fuzz {
namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_world: broken promise: %s\n", what);
    std::abort();
  }
}

// A report field in memory, also shown as the command line shows it on a
// terminal; no folder chooser is ever opened.
class MemoryView final : public CheckerView {
 public:
  explicit MemoryView(TerminalReport& terminal) : terminal_(terminal) {}
  void AppendReport(std::string_view text, Rgb colour) override {
    report.append(text);
    lastLineStart = standardReport.size();
    standardReport.append(text);
    if (colour == kErrorRed) ++redEntries;
    terminal_.AppendReport(text, colour);
  }
  void TestingFile(const TestedFile& file) override { terminal_.TestingFile(file); }
  void ClearReport() override {
    report.clear();
    standardReport.clear();
    lastLineStart = 0;
  }
  // Every finding points at text of its own line of its file.
  void Finding(const FindingRecord& f) override {
    Require(f.severity == Rule(f.rule).severity, "a finding has its rule's severity");
    // An optional finding's line (none when a directive suppressed it) is
    // the last one written.
    if (!Rule(f.rule).standard && !f.suppressed) {
      Require(standardReport.size() > lastLineStart, "an optional finding has its line");
      standardReport.resize(lastLineStart);
    }
    if (f.severity == Severity::kError) {
      ++errorFindings;
      if (!f.suppressed) ++countedErrorFindings;
    }
    Require(checker != nullptr && f.fileIndex < checker->LocationFile.size(), "finding's file");
    const std::string& text = checker->LocationFile[f.fileIndex];
    Require(f.line >= 1 && f.column >= 1 && f.column <= f.endColumn, "finding's columns");
    Require(f.begin <= f.end && f.end <= text.size(), "finding's range within its file");
    Require(f.endColumn - f.column == f.end - f.begin, "columns and offsets agree");
    Require(f.lineText.substr(f.column - 1, f.endColumn - f.column) ==
                std::string_view(text).substr(f.begin, f.end - f.begin),
            "the range's text is on its line");
  }
  const Checker* checker = nullptr;
  std::string report;
  // The report less the lines of optional findings.
  std::string standardReport;
  std::size_t lastLineStart = 0;
  // The findings of rules the rule table calls errors, and the red entries:
  // judged by rule and colour, never by a line's text, which a title can
  // copy.
  std::size_t errorFindings = 0;
  std::size_t countedErrorFindings = 0;
  std::size_t redEntries = 0;

 private:
  TerminalReport& terminal_;
};

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The report as a terminal gets it: no control character but line feeds and
// tabs, and no line the checker did not write (a map cannot forge one).
void RequireSafeForTerminal(std::string_view shown, bool errors) {
  static constexpr std::string_view kVerdicts[] = {"      ----- Files have errors -----",
                                                   "      No errors in these files"};
  static constexpr std::string_view kStarts[] = {" Working Directory is ", " Testing ",
                                                 "      Error - ", "      Warning - "};
  std::size_t verdicts = 0;
  std::size_t start = 0;
  while (start < shown.size()) {
    const std::size_t end = shown.find('\n', start);
    const std::string_view line = shown.substr(start, end - start);
    for (const char ch : line) {
      const auto c = static_cast<unsigned char>(ch);
      Require(c >= 0x20 || c == '\t', "no control character reaches the terminal");
      Require(c != 0x7F, "no DEL reaches the terminal");
    }
    bool known = line.empty();
    for (const std::string_view verdict : kVerdicts) {
      if (line == verdict) {
        known = true;
        ++verdicts;
      }
    }
    for (const std::string_view prefix : kStarts) known = known || line.starts_with(prefix);
    Require(known, "every line on the terminal is one the checker wrote");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  Require(verdicts == 1, "one verdict on the terminal");
  Require(EndsWith(shown, errors ? "      ----- Files have errors -----\n\n"
                                 : "      No errors in these files\n"),
          "the terminal's report ends with the verdict");
}

}  // namespace

std::vector<FuzzFile> SplitInput(std::string_view input) {
  std::vector<FuzzFile> files;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find(kFileSeparator, start);
    std::string_view piece = input.substr(start, end == std::string_view::npos ? end : end - start);
    FuzzFile file;
    if (!piece.empty()) {
      const std::size_t nameLength = static_cast<unsigned char>(piece[0]) % 64u;
      piece.remove_prefix(1);
      file.name = std::string(piece.substr(0, nameLength));
      if (piece.size() > nameLength) file.bytes = std::string(piece.substr(nameLength));
    }
    files.push_back(std::move(file));
    if (end == std::string_view::npos) return files;
    start = end + kFileSeparator.size();
  }
}

namespace {

// What one run of the Test command wrote: its report, and the report less
// the lines of optional findings.
struct RunReports {
  std::string report;
  std::string standardReport;
};

// One run of the Test command over input's files with checks, its promises
// checked.
RunReports CheckRun(std::string_view input, const CheckSelection& checks) {
  char* shownBuffer = nullptr;
  std::size_t shownSize = 0;
  std::FILE* shownFile = ::open_memstream(&shownBuffer, &shownSize);
  Require(shownFile != nullptr, "a memory stream opens");
  TerminalReport terminal(shownFile, false, true);
  MemoryView view(terminal);
  Checker checker(view, CheckerEnvironment{}, checks);
  view.checker = &checker;
  std::vector<MapFileText> files;
  for (FuzzFile& file : SplitInput(input))
    files.push_back({std::move(file.name), std::move(file.bytes)});
  checker.LoadTexts("/fuzz/", std::move(files));
  view.ClearReport();  // the load's working-directory line
  checker.TestCommand();

  const std::string& report = view.report;
  Require(checker.errors == (view.errorFindings != 0), "errors flag matches the error findings");
  Require(view.redEntries == view.errorFindings, "one red error line per error finding");
  Require(checker.countedErrors == view.countedErrorFindings,
          "counted errors are the unsuppressed error findings");
  Require(EndsWith(report, checker.errors ? "      ----- Files have errors -----\n\n"
                                          : "      No errors in these files\n"),
          "the report ends with the verdict");
  Require(report.rfind(" Testing ", 0) == 0, "the report starts with a banner");

  std::fclose(shownFile);
  const std::string shown(shownBuffer, shownSize);
  std::free(shownBuffer);
  RequireSafeForTerminal(shown, checker.errors);
  return {report, view.standardReport};
}

}  // namespace

std::string CheckInput(std::string_view input) {
  RunReports standard = CheckRun(input, CheckSelection{});
  Require(standard.standardReport == standard.report,
          "without optional checks every line is a standard one");
  CheckSelection every;
  for (const RuleInfo& info : AllRules()) {
    if (!info.standard) every.Enable(info.rule);
  }
  Require(CheckRun(input, every).standardReport == standard.report,
          "optional checks add lines and change none");
  return std::move(standard.report);
}

}  // namespace zelvor::fuzz
