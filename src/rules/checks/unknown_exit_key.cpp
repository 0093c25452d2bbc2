// unknown-exit-key: a key of an exits element that is no direction; the
// game ignores it.
#include <string>

#include "rules/exit_key_fields.h"
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class UnknownExitKeyCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  void Line(const BlockWalk& walk, std::size_t i, std::string_view word,
            HeldFindings& held) override {
    if (!walk.inBlock || word != "exits") return;
    for (const ExitKeyField& field : ExitKeyFields(file_.Locations[i], buffer_)) {
      if (field.direction != kDirectionCount) continue;
      const std::string number(walk.number);
      held.push_back({Checker::RangePlace(RuleId::kUnknownExitKey, i, field.begin, field.end),
                      "Location " + number + " has an exit key '" + std::string(field.key) +
                          "' that is no direction; the game ignores it",
                      number});
    }
  }

 private:
  std::string buffer_;
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnknownExitKeyCheck(const Checker& file) {
  return std::make_unique<UnknownExitKeyCheck>(file);
}

}  // namespace zelvor
