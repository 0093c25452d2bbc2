// unclosed-exits-element: an exits or events element inside a location
// without its closing "/>".
#include <string>

#include "core/text.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class UnclosedExitsElementCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  // Both kinds arrive here; kind chooses the wording of the message.
  WalkEvents Wants() const override {
    return LinesOf(LineKind::kExits) | LinesOf(LineKind::kEvents);
  }
  void Line(const BlockWalk& walk, std::size_t i, LineKind kind, std::string_view,
            HeldFindings& held) override {
    // Trim lets trailing blanks pass. Only this one line is tested, so an element continued onto
    // further lines is reported here, at its first line.
    if (!walk.inBlock || Trim(file_.Locations[i]).ends_with("/>")) return;
    const std::string number(walk.number);
    // The finding is placed at the line's end, where the "/>" is expected.
    held.push_back({file_.LineEndPlace(RuleId::kUnclosedExitsElement, i),
                    "Location " + number + " has " +
                        (kind == LineKind::kExits ? "an exits" : "an events") +
                        " element without its closing \"/>\"",
                    number});
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnclosedExitsElementCheck(const Checker& file) {
  return std::make_unique<UnclosedExitsElementCheck>(file);
}

}  // namespace zelvor
