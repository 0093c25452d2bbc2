// unknown-exit-key: a key of an exits element that is no direction; the
// game ignores it.
#include <string>

#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class UnknownExitKeyCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  // Only exits lines are wanted; events elements carry no exit keys.
  WalkEvents Wants() const override { return LinesOf(LineKind::kExits) | kExitKeyFields; }
  void Line(const BlockWalk& walk, std::size_t i, LineKind, std::string_view,
            HeldFindings& held) override {
    // Outside a block, walk.exitKeys was not refilled for this line, so nothing is read.
    if (!walk.inBlock) return;
    for (const ExitKeyField& field : walk.exitKeys) {
      // kDirectionCount marks a key that matched no direction; keys that did match are left to
      // duplicate-exit-key.
      if (field.direction != kDirectionCount) continue;
      const std::string number(walk.number);
      // Each unknown key is reported at its own range, once for every time it appears in the
      // element.
      held.push_back({Checker::RangePlace(RuleId::kUnknownExitKey, i, field.begin, field.end),
                      "Location " + number + " has an exit key '" + std::string(field.key) +
                          "' that is no direction; the game ignores it",
                      number});
    }
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeUnknownExitKeyCheck(const Checker& file) {
  return std::make_unique<UnknownExitKeyCheck>(file);
}

}  // namespace zelvor
