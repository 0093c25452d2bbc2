// A CheckerView that shows nothing: the base the tests' views extend,
// overriding only what they look at.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/checker_view.h"

namespace zelvor::test_support {

class NullView : public CheckerView {};

}  // namespace zelvor::test_support
