// Small random worlds for tests that compare two ways of checking them.
#pragma once

#include <random>
#include <vector>

#include "core/checker.h"

namespace zelvor::test_support {

// Maps of random rooms whose exits often lead nowhere or one way, with
// stray lines, duplicate and odd numbers, directives, CR and CRLF line ends,
// and usually a space map. The same generator state gives the same world.
std::vector<MapFileText> RandomWorld(std::mt19937& random);

}  // namespace zelvor::test_support
