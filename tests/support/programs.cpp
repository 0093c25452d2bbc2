/*
 * Returns the path compiled in as ZELVOR_CHECK_BINARY.
 */
#include "support/programs.h"

namespace zelvor::test_support {

std::string ZelvorCheckPath() { return ZELVOR_CHECK_BINARY; }

}  // namespace zelvor::test_support
