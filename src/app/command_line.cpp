#include "app/command_line.h"

#include <array>

#include "core/version.h"

namespace zelvor {
namespace {

// The options Qt takes out of the command line itself (QGuiApplication,
// QApplication and the X11 platform), with one dash or two.
constexpr std::array<std::string_view, 13> kToolkitOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name"};
constexpr std::array<std::string_view, 6> kToolkitFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "qmljsdebugger"};

// The option's name without its dashes and "=value"; empty for no option.
std::string_view OptionName(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  return arg.substr(0, arg.find('='));
}

CommandLineAnswer UsageError(std::string_view what, std::string_view arg) {
  return {"",
          "zelvor: " + std::string(what) + " '" + std::string(arg) +
              "'\nTry 'zelvor --help' for more information.\n",
          2};
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(const std::vector<std::string_view>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      return CommandLineAnswer{
          "Usage: zelvor [QT-OPTION]...\n"
          "Open the Zelvor window: choose a folder of Kestrane map files (*.loc)\n"
          "with File > Load (Ctrl+L) and check them with Action > Test (Ctrl+T).\n"
          "\n"
          "Options:\n"
          "  -h, --help     show this help and exit\n"
          "  -V, --version  show the version and exit\n"
          "The toolkit's own options (-platform, -style, ...) are passed to it.\n"
          "\n"
          "zelvor-check(1) checks map folders from the command line.\n",
          "", 0};
    }
    if (arg == "--version" || arg == "-V") {
      return CommandLineAnswer{"zelvor " + std::string(kVersion) + "\n", "", 0};
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") break;
    const std::string_view name = OptionName(arg);
    if (name.empty()) {
      // The window takes no folder or file: a word is most likely meant for
      // zelvor-check.
      return UsageError("unexpected argument", arg);
    }
    bool known = false;
    for (const std::string_view option : kToolkitOptionsWithValue) {
      if (name != option) continue;
      known = true;
      // Its value is the next word unless given with "=".
      if (arg.find('=') == std::string_view::npos) ++i;
    }
    for (const std::string_view option : kToolkitFlags) known = known || name == option;
    if (!known) return UsageError("unknown option", arg);
  }
  return std::nullopt;
}

}  // namespace zelvor
