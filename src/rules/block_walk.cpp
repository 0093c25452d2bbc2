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
#include "rules/exit_key_fields.h"

namespace zelvor {

// A start line without any apostrophe yields an empty view, so the walk's number, and every
// message built from it for that block, is empty.
std::string_view StartNumberOf(std::string_view line, std::string& buffer) {
  const std::size_t open = line.find('\'');
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('\'', open + 1);
  if (close != std::string_view::npos) {
    const std::string_view number = line.substr(open + 1, close - open - 1);
    // A number holding an angle bracket would come out different once brackets are stripped, so
    // only a bracket-free number is returned as a view into the line itself.
    if (number.find_first_of("<>") == std::string_view::npos) return number;
  }
  return NthField(StrippedView(line, buffer), '\'', 2);
}

// If no optional check is enabled, optionalRun_ stays empty and FinishOptionalChecks returns at
// once. BlockWalkLine dereferences the run without testing it, so it must only be called after
// this has created one.
void Checker::BeginOptionalChecks() {
  optionalRun_.reset();
  std::vector<std::unique_ptr<FileCheck>> checks = MakeOptionalChecks(*this, checks_);
  if (checks.empty()) return;
  optionalRun_ = std::make_unique<OptionalCheckRun>();
  OptionalCheckRun& run = *optionalRun_;
  run.checks = std::move(checks);
  for (const auto& check : run.checks) {
    const WalkEvents wants = check->Wants();
    // lineListeners is indexed by LineKind's value; a check that wants several kinds is entered in
    // each of their lists.
    for (std::size_t kind = 0; kind < run.lineListeners.size(); ++kind) {
      if ((wants & LinesOf(static_cast<LineKind>(kind))) != 0) {
        run.lineListeners[kind].push_back(check.get());
      }
    }
    if ((wants & kBlockEnds) != 0) run.blockEndListeners.push_back(check.get());
    // Exit keys are split out of exits lines only if at least one check asks for them.
    run.readsExitKeys = run.readsExitKeys || (wants & kExitKeyFields) != 0;
  }
}

namespace {

// Every other word, including closing tags, comments and the empty word, counts as kOther, the
// kind the unknown-element check listens to.
LineKind KindOf(std::string_view word) {
  if (word == "location") return LineKind::kStart;
  if (word == "/location") return LineKind::kEnd;
  if (word == "name") return LineKind::kName;
  if (word == "desc") return LineKind::kDesc;
  if (word == "exits") return LineKind::kExits;
  if (word == "events") return LineKind::kEvents;
  return LineKind::kOther;
}

}  // namespace

// The shared walk state is updated before this line's listeners run, so they see it as of this
// line. On a start line, for example, walk.number already holds the new block's number.
void Checker::BlockWalkLine(std::size_t i, std::string_view word) {
  OptionalCheckRun& run = *optionalRun_;
  BlockWalk& w = run.walk;
  const std::string_view line = Locations[i];
  const auto endBlock = [&] {
    for (FileCheck* check : run.blockEndListeners) check->BlockEnd(w, run.held);
    w.inBlock = false;
  };

  // A stripped line ends with a closing word exactly when its range in the
  // line does: brackets only become blanks.
  w.continuation = w.nameOpen || w.descOpen;
  // The flag is set before this line's own name or desc handling. So the line that opens a
  // multi-line name is not a continuation, while its closing line still is, even though it clears
  // nameOpen.
  if (w.continuation) {
    const std::string_view stripped = StrippedRange(line);
    if (w.nameOpen && stripped.ends_with("/name")) w.nameOpen.reset();
    if (w.descOpen && stripped.ends_with("/desc")) w.descOpen.reset();
  }
  const LineKind kind = KindOf(word);
  switch (kind) {
    case LineKind::kStart:
      // The old block must be ended before its number and start are overwritten, so that BlockEnd
      // listeners read the finished block.
      if (w.inBlock) endBlock();
      w.number = StartNumberOf(line, w.numberBuffer);
      w.inBlock = true;
      w.blockStart = i;
      w.blockNamed = false;
      // Every start line is counted, repeats included; duplicate-location compares this count with
      // the numbers the parser filed.
      ++w.startLines;
      break;
    case LineKind::kEnd:
      if (w.inBlock) endBlock();
      break;
    case LineKind::kName:
    case LineKind::kDesc: {
      const bool isName = kind == LineKind::kName;
      // A name line outside every block leaves blockNamed as it was.
      if (isName) w.blockNamed = w.blockNamed || w.inBlock;
      // The opening line and its location are recorded for unclosed-element; a later unclosed name
      // or desc replaces the earlier record.
      if (!StrippedRange(line).ends_with(isName ? "/name" : "/desc")) {
        (isName ? w.nameOpen : w.descOpen) = i;
        (isName ? w.nameLocation : w.descLocation) =
            w.inBlock ? std::optional<std::string>(w.number) : std::nullopt;
      }
      break;
    }
    case LineKind::kExits:
      // The key checks return early outside a block, so they never read keys left over from an
      // earlier line.
      if (w.inBlock && run.readsExitKeys) ExitKeyFields(line, w.buffer, w.exitKeys);
      break;
    default:
      break;
  }
  // All listeners of this kind append to the one held list; nothing is reported until the walk
  // finishes.
  for (FileCheck* check : run.lineListeners[static_cast<std::size_t>(kind)]) {
    check->Line(w, i, kind, word, run.held);
  }
}

void Checker::FinishOptionalChecks() {
  if (!optionalRun_) return;
  // Moving the run out ends it: a later BlockWalkLine would find no run.
  const std::unique_ptr<OptionalCheckRun> run = std::move(optionalRun_);
  if (run->walk.inBlock) {
    // A block still open gets its BlockEnd here, so a nameless unclosed block is reported both as
    // unclosed and as nameless.
    for (FileCheck* check : run->blockEndListeners) check->BlockEnd(run->walk, run->held);
  }
  // FileEnd goes to every check, whatever its Wants.
  for (const auto& check : run->checks) check->FileEnd(run->walk, run->held);
  // Findings are ordered by line, then by rule. Being stable, the sort keeps findings with equal
  // line and rule in the order they were held.
  std::stable_sort(run->held.begin(), run->held.end(),
                   [](const HeldFinding& a, const HeldFinding& b) {
                     if (a.place.lineIndex != b.place.lineIndex) {
                       return a.place.lineIndex < b.place.lineIndex;
                     }
                     return a.place.rule < b.place.rule;
                   });
  // Findings from the walk are all reported before any check's whole-file findings.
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
    // A finding's own location, when it has one, overrides the place's before the warning is
    // issued.
    if (finding.location) finding.place.location = *finding.location;
    IssueWarning(finding.message, finding.place);
  }
}

}  // namespace zelvor
