#include "app/command_line.h"

#include "core/version.h"

namespace zelvor {

std::optional<std::string> CommandLineAnswer(const std::vector<std::string_view>& args) {
  for (const std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      return "Usage: zelvor [QT-OPTION]...\n"
             "Open the Zelvor window: choose a folder of Kestrane map files (*.loc)\n"
             "with File > Load (Ctrl+L) and check them with Action > Test (Ctrl+T).\n"
             "\n"
             "Options:\n"
             "  -h, --help     show this help and exit\n"
             "  -V, --version  show the version and exit\n"
             "The toolkit's own options (-platform, -style, ...) are passed to it.\n"
             "\n"
             "zelvor-check(1) checks map folders from the command line.\n";
    }
    if (arg == "--version" || arg == "-V") return "zelvor " + std::string(kVersion) + "\n";
  }
  return std::nullopt;
}

}  // namespace zelvor
