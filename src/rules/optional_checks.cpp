// MakeOptionalChecks: the check of each enabled optional rule, made by the
// maker core/rules.def names for it.
#include "rules/optional_checks.h"

#include <array>

namespace zelvor {
namespace {

struct CheckMaker {
  RuleId rule;
  std::unique_ptr<FileCheck> (*make)(const Checker& file);
};

constexpr std::array kMakers = {
#define ZELVOR_STANDARD_RULE(...)
#define ZELVOR_OPTIONAL_RULE(Name, ...) CheckMaker{RuleId::k##Name, &Make##Name##Check},
#include "core/rules.def"
};

}  // namespace

std::vector<std::unique_ptr<FileCheck>> MakeOptionalChecks(const Checker& file,
                                                           const CheckSelection& checks) {
  std::vector<std::unique_ptr<FileCheck>> made;
  for (const CheckMaker& maker : kMakers) {
    if (checks.IsEnabled(maker.rule)) made.push_back(maker.make(file));
  }
  return made;
}

}  // namespace zelvor
