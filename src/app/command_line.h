// What zelvor answers on the command line without opening a window: --help
// and --version, which must work where there is no display.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor {

// The text to print for these arguments (argv without the program name), or
// nothing when the window should open. Other arguments are the toolkit's.
std::optional<std::string> CommandLineAnswer(const std::vector<std::string_view>& args);

}  // namespace zelvor
