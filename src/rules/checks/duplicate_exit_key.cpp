// duplicate-exit-key: an exits element that names one direction twice; the
// game reads only the first.
#include <array>
#include <string>

#include "rules/exit_key_fields.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class DuplicateExitKeyCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void Line(const BlockWalk& walk, std::size_t i, std::string_view word,
            HeldFindings& held) override {
    if (!walk.inBlock || word != "exits") return;
    std::array<bool, kDirectionCount> seen{};
    for (const ExitKeyField& field : ExitKeyFields(file_.Locations[i], buffer_)) {
      if (field.direction == kDirectionCount) continue;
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

 private:
  std::string buffer_;
};

}  // namespace

std::unique_ptr<FileCheck> MakeDuplicateExitKeyCheck(const Checker& file) {
  return std::make_unique<DuplicateExitKeyCheck>(file);
}

}  // namespace zelvor
