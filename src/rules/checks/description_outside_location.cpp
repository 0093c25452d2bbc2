// description-outside-location: a description line outside every block,
// which the parser files with the next location.
#include "rules/optional_checks.h"

namespace zelvor {
namespace {

class DescriptionOutsideLocationCheck final : public CheckOfFile {
 public:
  using CheckOfFile::CheckOfFile;

  WalkEvents Wants() const override { return LinesOf(LineKind::kDesc); }
  void Line(const BlockWalk& walk, std::size_t i, LineKind, std::string_view,
            HeldFindings& held) override {
    if (walk.inBlock) return;
    held.push_back({file_.LinePlace(RuleId::kDescriptionOutsideLocation, i),
                    "Description found outside a location; it is filed with the next location",
                    {}});
  }
};

}  // namespace

std::unique_ptr<FileCheck> MakeDescriptionOutsideLocationCheck(const Checker& file) {
  return std::make_unique<DescriptionOutsideLocationCheck>(file);
}

}  // namespace zelvor
