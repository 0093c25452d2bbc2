// A CheckerView that shows nothing and cancels the folder chooser: the base
// the tests' views extend, overriding only what they look at.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/checker_view.h"

namespace zelvor::test_support {

class NullView : public CheckerView {
 public:
  std::size_t ReportLength() const override { return 0; }
  void AppendReport(std::string_view /*text*/, Rgb /*colour*/) override {}
  void ClearReport() override {}
  void ClearFileList() override {}
  void AddFileRow(std::string_view /*text*/) override {}
  std::optional<std::string> ChooseFolder(const std::string& /*startFolder*/) override {
    return std::nullopt;
  }
};

}  // namespace zelvor::test_support
