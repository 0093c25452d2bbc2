// What zelvor answers on the command line without opening a window: --help
// and --version, which must work where there is no display, and a usage
// error for any option that neither it nor the toolkit knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor {

struct CommandLineAnswer {
  std::string out;  // for standard output
  std::string err;  // for standard error
  int status = 0;   // the exit status
};

// The answer for these arguments (argv without the program name), or
// nothing when the window should open. The toolkit's own options
// (-platform xcb, -style=fusion, ...) are left to it.
std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string_view>& args);

}  // namespace zelvor
