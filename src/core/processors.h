// How many processors this process may run on: the Test command's threads
// for the command line and the language server.
#pragma once

namespace zelvor {

// At least 1; the processors the scheduler lets this process use, which a
// container or taskset may hold below the machine's count.
unsigned AvailableProcessors();

}  // namespace zelvor
