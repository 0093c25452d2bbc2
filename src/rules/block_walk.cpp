// The walk of the optional checks: TestEndings hands each line over, the
// walk keeps which location block it stands in and tells every check;
// after the standard rules the checks' findings are reported.
#include "rules/block_walk.h"

#include <algorithm>
#include <utility>

#include "core/checker.h"
#include "core/file_check.h"
#include "core/text.h"
#include "mapfile/line_helpers.h"

namespace zelvor {

std::string_view StartNumberOf(std::string_view line, std::string& buffer) {
  const std::size_t open = line.find('\'');
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('\'', open + 1);
  if (close != std::string_view::npos) {
    const std::string_view number = line.substr(open + 1, close - open - 1);
    if (number.find_first_of("<>") == std::string_view::npos) return number;
  }
  const std::string_view stripped = StrippedView(line, buffer);
  const std::size_t strippedOpen = stripped.find('\'');
  if (strippedOpen == std::string_view::npos) return {};
  const std::size_t strippedClose = stripped.find('\'', strippedOpen + 1);
  return stripped.substr(strippedOpen + 1, strippedClose == std::string_view::npos
                                               ? std::string_view::npos
                                               : strippedClose - strippedOpen - 1);
}

void Checker::BeginOptionalChecks() {
  optionalRun_.reset();
  std::vector<std::unique_ptr<FileCheck>> checks = MakeOptionalChecks(*this, checks_);
  if (checks.empty()) return;
  optionalRun_ = std::make_unique<OptionalCheckRun>();
  optionalRun_->checks = std::move(checks);
}

void Checker::BlockWalkLine(std::size_t i, std::string_view word) {
  BlockWalk& w = optionalRun_->walk;
  HeldFindings& held = optionalRun_->held;
  const auto& checks = optionalRun_->checks;
  const std::string_view line = Locations[i];
  const auto endBlock = [&] {
    for (const auto& check : checks) check->BlockEnd(w, held);
    w.inBlock = false;
  };

  // A stripped line ends with a closing word exactly when its range in the
  // line does: brackets only become blanks.
  w.continuation = w.nameOpen || w.descOpen;
  if (w.continuation) {
    const std::string_view stripped = StrippedRange(line);
    if (w.nameOpen && stripped.ends_with("/name")) w.nameOpen.reset();
    if (w.descOpen && stripped.ends_with("/desc")) w.descOpen.reset();
  }
  if (word == "location") {
    if (w.inBlock) endBlock();
    w.number = StartNumberOf(line, w.numberBuffer);
    w.inBlock = true;
    w.blockStart = i;
    w.blockNamed = false;
    ++w.startLines;
  } else if (word == "/location") {
    if (w.inBlock) endBlock();
  } else if (word == "name" || word == "desc") {
    const bool isName = word == "name";
    if (isName) w.blockNamed = w.blockNamed || w.inBlock;
    if (!StrippedRange(line).ends_with(isName ? "/name" : "/desc")) {
      (isName ? w.nameOpen : w.descOpen) = i;
      (isName ? w.nameLocation : w.descLocation) =
          w.inBlock ? std::optional<std::string>(w.number) : std::nullopt;
    }
  }
  for (const auto& check : checks) check->Line(w, i, word, held);
}

void Checker::FinishOptionalChecks() {
  if (!optionalRun_) return;
  const std::unique_ptr<OptionalCheckRun> run = std::move(optionalRun_);
  if (run->walk.inBlock) {
    for (const auto& check : run->checks) check->BlockEnd(run->walk, run->held);
  }
  for (const auto& check : run->checks) check->FileEnd(run->walk, run->held);
  std::stable_sort(run->held.begin(), run->held.end(),
                   [](const HeldFinding& a, const HeldFinding& b) {
                     if (a.place.lineIndex != b.place.lineIndex) {
                       return a.place.lineIndex < b.place.lineIndex;
                     }
                     return a.place.rule < b.place.rule;
                   });
  ReportHeld(run->held);
  // Each check's look at the whole file is reported before the next one's:
  // the directive check, last, sees which directives have suppressed a
  // finding.
  for (const auto& check : run->checks) {
    HeldFindings found;
    check->WholeFile(found);
    ReportHeld(found);
  }
}

void Checker::ReportHeld(std::vector<HeldFinding>& held) {
  for (HeldFinding& finding : held) {
    if (finding.location) finding.place.location = *finding.location;
    IssueWarning(finding.message, finding.place);
  }
}

}  // namespace zelvor
