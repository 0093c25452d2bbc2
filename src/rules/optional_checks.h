// The maker of each optional rule's check, one per ZELVOR_OPTIONAL_RULE of
// core/rules.def: MakeNameCheck, defined in src/rules/checks/ by the file
// of that rule.
#pragma once

#include <memory>

#include "core/checker.h"
#include "core/file_check.h"

namespace zelvor {

// The base of a check that reads the file under test.
class CheckOfFile : public FileCheck {
 public:
  explicit CheckOfFile(const Checker& file) : file_(file) {}

 protected:
  const Checker& file_;
};

#define ZELVOR_STANDARD_RULE(...)
#define ZELVOR_OPTIONAL_RULE(Name, ...) \
  std::unique_ptr<FileCheck> Make##Name##Check(const Checker& file);
#include "core/rules.def"

}  // namespace zelvor
