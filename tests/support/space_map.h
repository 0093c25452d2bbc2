// The space map most test worlds need beside their maps: titled as the rules
// want it, with location 42 that the maps' orbit references name
// ("Sol.Sol Space.42").
#pragma once

#include <string>
#include <vector>

namespace zelvor::test_support {

inline const std::vector<std::string> kSpaceMap = {"<?xml ?>",
                                                   "<kestrane-map title='Sol Space'>",
                                                   "<location num='42'>",
                                                   "<name>High Orbit</name>",
                                                   "</location>",
                                                   "</kestrane-map>"};

}  // namespace zelvor::test_support
