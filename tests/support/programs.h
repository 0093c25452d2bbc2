// Where the tests find the programs they run: the paths of this build's
// binaries, fixed when the test support is built.
#pragma once

#include <string>

namespace zelvor::test_support {

// The zelvor-check of this build.
std::string ZelvorCheckPath();

}  // namespace zelvor::test_support
