#include "cli/options.h"

#include <optional>
#include <string_view>

namespace zelvor {
namespace {

constexpr const char* kFormats = "report, gcc, json, github, sarif or html";

std::optional<ColourMode> ParseColourMode(const std::string& word) {
  if (word == "auto") return ColourMode::kAuto;
  if (word == "always") return ColourMode::kAlways;
  if (word == "never") return ColourMode::kNever;
  return std::nullopt;
}

// A --jobs count: a whole number from 1 to kMostJobs.
constexpr unsigned kMostJobs = 1024;
std::optional<unsigned> ParseJobs(const std::string& word) {
  if (word.empty() || word.size() > 4) return std::nullopt;
  unsigned jobs = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    jobs = jobs * 10 + static_cast<unsigned>(c - '0');
  }
  if (jobs == 0 || jobs > kMostJobs) return std::nullopt;
  return jobs;
}

std::optional<OutputFormat> ParseOutputFormat(const std::string& word) {
  if (word == "report") return OutputFormat::kReport;
  if (word == "gcc") return OutputFormat::kGcc;
  if (word == "json") return OutputFormat::kJson;
  if (word == "github") return OutputFormat::kGithub;
  if (word == "sarif") return OutputFormat::kSarif;
  if (word == "html") return OutputFormat::kHtml;
  return std::nullopt;
}

// The value of an option written --name=VALUE or --name VALUE; false (with
// the error set) when it has none.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               const std::string& choices, std::string& value, std::string& error) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) {
      error = "option '" + name + "' needs a value: " + choices;
      return false;
    }
    value = args[++i];
  } else {
    value = arg.substr(name.size() + 1);
  }
  return true;
}

bool IsOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  CheckOptions& o = parsed.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty()) {
      // Most often an unset variable in a script; never the current folder.
      parsed.error = "empty folder name";
      return parsed;
    }
    if (optionsEnded || arg[0] != '-' || arg == "-") {
      o.folders.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version" || arg == "-V") {
      o.version = true;
    } else if (arg == "--strict") {
      o.strict = true;
    } else if (arg == "--watch") {
      o.watch = true;
    } else if (arg == "--fix") {
      o.fix = true;
    } else if (arg == "--unsafe-fixes") {
      o.unsafeFixes = true;
    } else if (arg == "--diff") {
      o.diff = true;
    } else if (IsOption(arg, "--explain")) {
      std::string word;
      if (!TakeValue(args, i, "--explain", "a rule id or name", word, parsed.error)) {
        return parsed;
      }
      o.explain = word;
    } else if (IsOption(arg, "--color")) {
      std::string word;
      if (!TakeValue(args, i, "--color", "auto, always or never", word, parsed.error)) {
        return parsed;
      }
      const auto mode = ParseColourMode(word);
      if (!mode) {
        parsed.error = "invalid value '" + word + "' for '--color': use auto, always or never";
        return parsed;
      }
      o.colour = *mode;
    } else if (IsOption(arg, "--jobs")) {
      std::string word;
      if (!TakeValue(args, i, "--jobs", "a number from 1 to 1024", word, parsed.error)) {
        return parsed;
      }
      const auto jobs = ParseJobs(word);
      if (!jobs) {
        parsed.error = "invalid value '" + word + "' for '--jobs': use a number from 1 to 1024";
        return parsed;
      }
      o.jobs = *jobs;
    } else if (IsOption(arg, "--format")) {
      std::string word;
      if (!TakeValue(args, i, "--format", kFormats, word, parsed.error)) {
        return parsed;
      }
      const auto format = ParseOutputFormat(word);
      if (!format) {
        parsed.error = "invalid value '" + word + "' for '--format': use " + std::string(kFormats);
        return parsed;
      }
      o.format = *format;
    } else if (IsOption(arg, "--enable") || IsOption(arg, "--disable")) {
      const bool enable = IsOption(arg, "--enable");
      const std::string name = enable ? "--enable" : "--disable";
      std::string list;
      if (!TakeValue(args, i, name, "all or check ids and names, comma-separated", list,
                     parsed.error)) {
        return parsed;
      }
      std::string error;
      std::vector<RuleId> rules = OptionalChecksListed(list, error);
      if (rules.empty()) {
        parsed.error.assign("invalid value for '").append(name).append("': ").append(error);
        return parsed;
      }
      o.checkSwitches.push_back({enable, std::move(rules)});
    } else {
      parsed.error = "unknown option '" + arg + "'";
      return parsed;
    }
  }
  if (!o.help && !o.version && !o.explain && o.folders.empty()) parsed.error = "no folder given";
  // A page is whole only once every folder is in it.
  if (o.watch && o.format == OutputFormat::kHtml) parsed.error = "--watch cannot write html";
  // A fix written while watching would be checked and fixed again.
  if (o.watch && (o.fix || o.unsafeFixes || o.diff)) {
    parsed.error = "--watch cannot be used with --fix, --unsafe-fixes or --diff";
  }
  if (o.diff && o.format != OutputFormat::kReport)
    parsed.error = "--diff prints a diff and cannot be used with --format";
  return parsed;
}

bool UseColour(ColourMode mode, bool isTerminal, const char* noColour, const char* forceColour,
               const char* term) {
  switch (mode) {
    case ColourMode::kAlways:
      return true;
    case ColourMode::kNever:
      return false;
    case ColourMode::kAuto:
      break;
  }
  const auto isSet = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  if (isSet(forceColour)) {
    const std::string_view force = forceColour;
    return force != "0" && force != "false";
  }
  if (isSet(noColour)) return false;
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return isTerminal;
}

std::string UsageText() {
  return "Usage: zelvor-check [OPTION]... FOLDER...\n"
         "Check the Kestrane map files (*.loc) of each FOLDER and print its report.\n"
         "\n"
         "Each folder is loaded and tested as the Load and Test commands of the\n"
         "window do; map files are only read, never changed, unless --fix or\n"
         "--unsafe-fixes is given.\n"
         "\n"
         "Options:\n"
         "  --format=FORMAT  how findings are printed:\n"
         "                     report  the report as the window shows it (the default)\n"
         "                     gcc     PATH:LINE:COL: error: MESSAGE [ID], one line per\n"
         "                             finding, then a count of errors and warnings\n"
         "                             per folder\n"
         "                     json    one JSON document per folder, on one line\n"
         "                     github  GitHub Actions annotations (::error file=...)\n"
         "                     sarif   one SARIF 2.1.0 log for all folders, for code\n"
         "                             scanning\n"
         "                     html    one HTML page with the findings and every map\n"
         "                             drawn, to open in a browser\n"
         "  --color=WHEN     colour the report and gcc formats: auto (the default:\n"
         "                   only on a terminal that is not TERM=dumb; FORCE_COLOR\n"
         "                   forces it, FORCE_COLOR=0 or false and NO_COLOR turn it\n"
         "                   off), always or never\n"
         "  --enable=CHECKS  also make these optional checks: all, or ids and names\n"
         "                   separated by commas (--enable=ZV601,unreachable-location)\n"
         "  --disable=CHECKS do not make these optional checks, even when the world's\n"
         "                   zelvor.toml or an earlier --enable turns them on\n"
         "  --strict         warnings count as errors for the exit status\n"
         "  --jobs=N         check up to N map files at once (the default: one per\n"
         "                   processor); the output is the same for every N\n"
         "  --watch          after the first check, check a folder again whenever a\n"
         "                   location file in it is written, created, removed or\n"
         "                   renamed; Ctrl+C ends it\n"
         "  --fix            make the safe fixes of the findings reported (the game\n"
         "                   reads the map as evidently meant, nothing else changes),\n"
         "                   then report what remains; see --explain of each rule\n"
         "  --unsafe-fixes   make the unsafe fixes too (they change how the game plays:\n"
         "                   adding a way back); implies --fix\n"
         "  --diff           print what --fix (or --unsafe-fixes) would change as a\n"
         "                   unified diff for `patch -p1` run in this directory, and\n"
         "                   write nothing; exit status 1 when there is something\n"
         "                   to fix\n"
         "  --explain=RULE   show the documentation of a rule, given by its id (ZV401)\n"
         "                   or its name (dangling-exit), and exit\n"
         "  -h, --help       show this help and exit\n"
         "  -V, --version    show the version and exit\n"
         "\n"
         "A zelvor.toml in a FOLDER may turn optional checks on for that world:\n"
         "  [checks]\n"
         "  enable = [\"all\"]\n"
         "  disable = [\"unreachable-location\"]\n"
         "The options, applied after it in the order given, win.\n"
         "\n"
         "Exit status:\n"
         "  0  every folder checked without errors (warnings allowed unless --strict);\n"
         "     --watch: ended by Ctrl+C (SIGINT) or SIGTERM\n"
         "  1  errors (or, with --strict, warnings) were found in at least one folder;\n"
         "     findings that a zelvor-disable directive suppresses do not count;\n"
         "     --diff: there is something to fix\n"
         "  2  a usage error, an unknown rule for --explain, a folder that does not\n"
         "     exist or cannot be read, a location file that cannot be read, a\n"
         "     zelvor.toml that cannot be read, output that cannot be written, or\n"
         "     fixes that cannot be written (the map is left as it was)\n"
         "     (--watch: when no folder is left to watch)\n";
}

}  // namespace zelvor
