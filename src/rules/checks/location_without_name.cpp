// location-without-name: a location block without a name line, which no
// rule visits.
#include <string>

#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class LocationWithoutNameCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  // BlockEnd comes both when a start or end line closes a block and, from FinishOptionalChecks,
  // for a block still open at the end of the file.
  WalkEvents Wants() const override { return kBlockEnds; }
  void BlockEnd(const BlockWalk& walk, HeldFindings& held) override {
    // blockNamed is set only by a name line seen inside this block.
    if (walk.blockNamed) return;
    const std::string number(walk.number);
    held.push_back({file_.StartLinePlace(RuleId::kLocationWithoutName, walk.blockStart),
                    "Location " + number + " has no name line; the rules pass it over", number});
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeLocationWithoutNameCheck(const Checker& file) {
  return std::make_unique<LocationWithoutNameCheck>(file);
}

}  // namespace zelvor
