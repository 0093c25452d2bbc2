// The optional rules as objects: for each file's test, the checker makes
// the check of every optional rule the run enables and feeds it the file.
// A check rides on TestEndings' walk over the lines (so that its cost is
// what it adds per line, not a walk of its own) and may then look at the
// file as a whole. It holds its findings; the checker reports them after
// the standard rules: those held during the walk in line order (on one line
// in rule order), then each check's look at the whole file in rule order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "core/checker.h"
#include "core/exit_targets.h"

namespace zelvor {

// A finding held until the standard rules of the file have run. location
// is kept here: the place's view of it would not outlive the check's step.
struct HeldFinding {
  FindingPlace place;
  std::string message;
  std::optional<std::string> location;
};
using HeldFindings = std::vector<HeldFinding>;

// Where the walk over the lines of the file under test stands: the
// location block it is in, and names and descriptions still open.
struct BlockWalk {
  bool inBlock = false;
  std::size_t blockStart = 0;  // the block's start line
  bool blockNamed = false;     // the block has had a name line
  // The block's number: a view into its start line, or into numberBuffer.
  std::string_view number;
  std::string numberBuffer;
  // The line goes on with a name or description opened above it: text,
  // whatever its first word.
  bool continuation = false;
  std::optional<std::size_t> nameOpen;  // the line of a name still open
  std::optional<std::string> nameLocation;
  std::optional<std::size_t> descOpen;
  std::optional<std::string> descLocation;
  std::size_t startLines = 0;  // location start lines walked so far
  // The keys of an exits line inside a block, for the checks that want
  // kExitKeyFields: read once for all of them.
  std::vector<ExitKeyField> exitKeys;
  std::string buffer;
};

// The kinds of line by their element word, as the walk tells them apart.
enum class LineKind : std::uint8_t {
  kStart,   // "location"
  kEnd,     // "/location"
  kName,    // "name"
  kDesc,    // "desc"
  kExits,   // "exits"
  kEvents,  // "events"
  kOther,
  kCount
};

// What a check wants to hear of the walk: a bit per LineKind, and the end
// of each block. The walk calls a check only for what it wants, so that a
// check costs nothing on the lines it does not look at.
using WalkEvents = std::uint32_t;
constexpr WalkEvents LinesOf(LineKind kind) { return WalkEvents{1} << static_cast<unsigned>(kind); }
inline constexpr WalkEvents kBlockEnds = WalkEvents{1} << static_cast<unsigned>(LineKind::kCount);
inline constexpr WalkEvents kExitKeyFields = kBlockEnds << 1;

class FileCheck {
 public:
  FileCheck() = default;
  virtual ~FileCheck() = default;
  FileCheck(const FileCheck&) = delete;
  FileCheck& operator=(const FileCheck&) = delete;

  // The calls of Line and BlockEnd it wants; none by default.
  virtual WalkEvents Wants() const { return 0; }
  // Line i, whose element word is word, of a kind it wants. A start line
  // has already opened its block in walk, an end line closed it.
  virtual void Line(const BlockWalk&, std::size_t /*i*/, LineKind, std::string_view /*word*/,
                    HeldFindings&) {}
  // The walk leaves the block it is in: at its end line, at the next start
  // line, or at the end of the file.
  virtual void BlockEnd(const BlockWalk&, HeldFindings&) {}
  // The walk is past the last line.
  virtual void FileEnd(const BlockWalk&, HeldFindings&) {}
  // After the walk's findings are reported: the file as a whole.
  virtual void WholeFile(HeldFindings&) {}
};

// The optional checks of one file's test, their walk and the findings they
// hold.
struct OptionalCheckRun {
  std::vector<std::unique_ptr<FileCheck>> checks;
  // Of checks, those that want each kind of line, and block ends.
  std::array<std::vector<FileCheck*>, static_cast<std::size_t>(LineKind::kCount)> lineListeners;
  std::vector<FileCheck*> blockEndListeners;
  bool readsExitKeys = false;
  BlockWalk walk;
  HeldFindings held;
};

// The checks of the optional rules checks enables, in rule order, each for
// file (src/rules/optional_checks.cpp).
std::vector<std::unique_ptr<FileCheck>> MakeOptionalChecks(const Checker& file,
                                                           const CheckSelection& checks);

}  // namespace zelvor
