// duplicate-exit-key: an exits element that names one direction twice; the
// game reads only the first.
#include <array>
#include <string>

#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class DuplicateExitKeyCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  // kExitKeyFields makes the walk split each exits line into walk.exitKeys before this runs.
  WalkEvents Wants() const override { return LinesOf(LineKind::kExits) | kExitKeyFields; }
  void Line(const BlockWalk& walk, std::size_t i, LineKind, std::string_view,
            HeldFindings& held) override {
    if (!walk.inBlock) return;
    // seen starts empty for each exits element, so repeats are only caught within one element.
    std::array<bool, kDirectionCount> seen{};
    for (const ExitKeyField& field : walk.exitKeys) {
      // Keys matching no direction are left to unknown-exit-key.
      if (field.direction == kDirectionCount) continue;
      // The first use of a direction passes; each later use is reported at its own range. For
      // north, east, north, only the third field is flagged.
      if (seen[field.direction]) {
        const std::string number(walk.number);
        held.push_back({Checker::RangePlace(RuleId::kDuplicateExitKey, i, field.begin, field.end),
                        "Location " + number + " has a second '" + std::string(field.key) +
                            "' exit; only the first is read",
                        number});
      }
      seen[field.direction] = true;
    }
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeDuplicateExitKeyCheck(const Checker& file) {
  return std::make_unique<DuplicateExitKeyCheck>(file);
}

}  // namespace zelvor
