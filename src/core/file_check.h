// The optional rules as objects: for each file's test, the checker makes
// the check of every optional rule the run enables and feeds it the file.
// A check rides on TestEndings' walk over the lines (so that its cost is
// what it adds per line, not a walk of its own) and may then look at the
// file as a whole. It holds its findings; the checker reports them after
// the standard rules: those held during the walk in line order (on one line
// in rule order), then each check's look at the whole file in rule order.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "core/checker.h"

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
};

class FileCheck {
 public:
  FileCheck() = default;
  virtual ~FileCheck() = default;
  FileCheck(const FileCheck&) = delete;
  FileCheck& operator=(const FileCheck&) = delete;

  // Line i, whose element word is word. A start line has already opened its
  // block in walk, an end line closed it.
  virtual void Line(const BlockWalk&, std::size_t /*i*/, std::string_view /*word*/, HeldFindings&) {
  }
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
  BlockWalk walk;
  HeldFindings held;
};

// The checks of the optional rules checks enables, in rule order, each for
// file (src/rules/optional_checks.cpp).
std::vector<std::unique_ptr<FileCheck>> MakeOptionalChecks(const Checker& file,
                                                           const CheckSelection& checks);

}  // namespace zelvor
