// A location file the load passed over because it could not be read; the
// command line names it on standard error and exits 2.
#pragma once

#include <string>

namespace zelvor {

struct UnreadableMap {
  std::string name;
  std::string reason;  // e.g. "Permission denied"
};

}  // namespace zelvor
