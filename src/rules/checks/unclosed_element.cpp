// unclosed-element: a location, name or description still open at the end
// of the file.
#include <optional>
#include <string>

#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class UnclosedElementCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void FileEnd(const BlockWalk& walk, HeldFindings& held) override {
    // The block's report stands at its start line; a name or desc left open inside it is reported
    // separately below.
    if (walk.inBlock) {
      const std::string number(walk.number);
      held.push_back({file_.StartLinePlace(RuleId::kUnclosedElement, walk.blockStart),
                      "Location " + number + " is still open at the end of the file", number});
    }
    // A location of nullopt means the element was opened outside every block, so the message names
    // no location, as in "Name is still open at the end of the file".
    const auto openAtEnd = [&](std::size_t line, const std::optional<std::string>& location,
                               const std::string& what) {
      held.push_back({file_.LinePlace(RuleId::kUnclosedElement, line),
                      (location ? what + " of location " + *location : what) +
                          " is still open at the end of the file",
                      location});
    };
    // nameOpen survives only if no later line ended with "/name".
    if (walk.nameOpen) openAtEnd(*walk.nameOpen, walk.nameLocation, "Name");
    if (walk.descOpen) openAtEnd(*walk.descOpen, walk.descLocation, "Description");
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnclosedElementCheck(const Checker& file) {
  return std::make_unique<UnclosedElementCheck>(file);
}

}  // namespace zelvor
