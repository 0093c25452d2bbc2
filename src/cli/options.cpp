/*
 * Turns the zelvor-check command line into CheckOptions or an error message, and decides whether
 * output is coloured. kOptions is the one table of long options: ParseOptions copies it for
 * getopt_long, and the error helpers search it by code or by name to describe a missing value, an
 * ambiguous prefix, or a mistyped name with a suggestion. getopt_long hands each option it reads
 * to TakeOption, which checks the value with the Parse helpers and stores it, and each word that
 * is no option becomes a folder. An option error stops parsing at once, while an empty folder name
 * is recorded and reading goes on. Combinations of options are checked only after every word is
 * read.
 */
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zelvor {
namespace {

// Shared by the option table's choices and the --format error, so both show the same list.
constexpr const char* kFormats = "report, gcc, json, github, gitlab, junit, sarif or html";

// Exact, case-sensitive match; any other word, including an empty one, gives no mode.
std::optional<ColourMode> ParseColourMode(const std::string& word) {
  if (word == "auto") return ColourMode::kAuto;
  if (word == "always") return ColourMode::kAlways;
  if (word == "never") return ColourMode::kNever;
  return std::nullopt;
}

// A --jobs count: a whole number from 1 to kMostJobs.
constexpr unsigned kMostJobs = 1024;
std::optional<unsigned> ParseJobs(const std::string& word) {
  // At most four digits, so jobs stays below 10000 and cannot overflow before the range check;
  // "0042" is taken as 42, while "+4" or " 4" fail at the digit test.
  if (word.empty() || word.size() > 4) return std::nullopt;
  unsigned jobs = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    jobs = jobs * 10 + static_cast<unsigned>(c - '0');
  }
  // Zero and 1025 to 9999 are out of range, e.g. "2000" is read as 2000 and refused here.
  if (jobs == 0 || jobs > kMostJobs) return std::nullopt;
  return jobs;
}

// Exact match on the names listed in kFormats.
std::optional<OutputFormat> ParseOutputFormat(const std::string& word) {
  if (word == "report") return OutputFormat::kReport;
  if (word == "gcc") return OutputFormat::kGcc;
  if (word == "json") return OutputFormat::kJson;
  if (word == "github") return OutputFormat::kGithub;
  if (word == "gitlab") return OutputFormat::kGitlab;
  if (word == "junit") return OutputFormat::kJunit;
  if (word == "sarif") return OutputFormat::kSarif;
  if (word == "html") return OutputFormat::kHtml;
  return std::nullopt;
}

// What getopt_long returns for the options without a short form.
enum LongOnly : int {
  // Starting at 256 keeps these codes apart from every one-byte short option letter and from
  // getopt_long's own returns 1, '?' and ':'.
  kStrict = 256,
  kExplain,
  kColor,
  kNoColor,
  kEnable,
  kDisable,
  kFix,
  kUnsafeFixes,
  kDiff,
};

// One row per long option: what getopt_long needs, plus the text added when its value is missing.
struct OptionInfo {
  option longOption;
  const char* choices;  // what its value may be; null for an option without one
};

// Order matters: Suggestion keeps the first of equally near names, and an ambiguous prefix lists
// its candidates in this order.
constexpr OptionInfo kOptions[] = {
    {{"help", no_argument, nullptr, 'h'}, nullptr},
    {{"version", no_argument, nullptr, 'V'}, nullptr},
    {{"format", required_argument, nullptr, 'f'}, kFormats},
    {{"output-file", required_argument, nullptr, 'o'}, "a file name"},
    {{"recursive", no_argument, nullptr, 'r'}, nullptr},
    {{"color", optional_argument, nullptr, kColor}, "auto, always or never"},
    {{"no-color", no_argument, nullptr, kNoColor}, nullptr},
    {{"enable", required_argument, nullptr, kEnable},
     "all or check ids and names, comma-separated"},
    {{"disable", required_argument, nullptr, kDisable},
     "all or check ids and names, comma-separated"},
    {{"strict", no_argument, nullptr, kStrict}, nullptr},
    {{"jobs", required_argument, nullptr, 'j'}, "a number from 1 to 1024"},
    {{"watch", no_argument, nullptr, 'w'}, nullptr},
    {{"explain", required_argument, nullptr, kExplain}, "a rule id or name"},
    {{"fix", no_argument, nullptr, kFix}, nullptr},
    {{"unsafe-fixes", no_argument, nullptr, kUnsafeFixes}, nullptr},
    {{"diff", no_argument, nullptr, kDiff}, nullptr},
};
// Leading "-": words that are no option come back in order (code 1), so that
// folders keep their order whatever POSIXLY_CORRECT says; then ":": a missing
// value is told apart from an unknown option.
constexpr const char* kShortOptions = "-:hVf:o:rj:w";

// Linear search by getopt_long code; null for a code no option has, such as 0.
const OptionInfo* OptionByCode(int code) {
  for (const OptionInfo& info : kOptions) {
    if (info.longOption.val == code) return &info;
  }
  return nullptr;
}

// Edits (insert, delete, replace, swap two neighbours) from a to b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the fewest edits turning the first i characters of a into the first j of b; the
  // first row and column count pure insertions or deletions.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
      // A swap of two neighbouring characters counts as one edit, e.g. "fomrat" to "format" is 1
      // rather than 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The long option a mistyped name (without its dashes and value) was
// probably meant to be: the nearest within a third of its length (at least
// two edits), or one whose name starts with it or is started by it.
std::string Suggestion(std::string_view typed) {
  // Names over 40 characters are not compared, which bounds the size of the distance table.
  if (typed.empty() || typed.size() > 40) return {};
  // E.g. "formt" (5) and "explian" (7) both allow 2 edits; only names of 9 or more characters
  // allow 3.
  const std::size_t allowed = std::max<std::size_t>(2, typed.size() / 3);
  std::string best;
  // Starting one past the allowance means only names within it can become best.
  std::size_t bestDistance = allowed + 1;
  for (const OptionInfo& info : kOptions) {
    const std::string_view name = info.longOption.name;
    std::size_t distance = EditDistance(typed, name);
    // A prefix in either direction counts as one edit, so "--watching" (distance 3, allowance 2)
    // still suggests "--watch"; names under three characters never get this.
    if (typed.size() >= 3 && (name.starts_with(typed) || typed.starts_with(name))) distance = 1;
    // Strict comparison: on a tie the earlier option in kOptions is kept.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = name;
    }
  }
  // An empty result means no suggestion; callers append the result to their message as it is.
  return best.empty() ? std::string() : "; did you mean '--" + best + "'?";
}

// The long options that start with prefix.
std::vector<std::string> LongOptionsStarting(std::string_view prefix) {
  std::vector<std::string> names;
  for (const OptionInfo& info : kOptions) {
    // Table order, so the ambiguity error lists candidates as kOptions does.
    if (std::string_view(info.longOption.name).starts_with(prefix))
      names.emplace_back(info.longOption.name);
  }
  return names;
}

// The error for a word getopt_long did not take: word is the argument it
// was reading, code the option's code when it knew the option.
std::string UnknownOptionError(const std::string& word, int code) {
  if (word.starts_with("--")) {
    // The text between the dashes and any '='; with no '=', find gives npos and substr takes the
    // rest, e.g. "--colr=on" gives "colr" and "--wach" gives "wach".
    const std::string name = word.substr(2, word.find('=') - 2);
    // A non-zero code means getopt_long recognised the option, e.g. "--strict=yes" arrives here
    // with kStrict.
    if (code != 0) {
      if (const OptionInfo* info = OptionByCode(code)) {
        return "option '--" + std::string(info->longOption.name) + "' takes no value";
      }
    }
    const std::vector<std::string> candidates = LongOptionsStarting(name);
    // More than one match means an ambiguous prefix, e.g. "--f" matches format and fix and reads
    // "it may be '--format' or '--fix'".
    if (candidates.size() > 1) {
      std::string error = "ambiguous option '--" + name + "': it may be";
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        // The first candidate gets no separator, the last gets "or", and any between get a comma.
        error.append(i == 0 ? " '--" : (i + 1 == candidates.size() ? " or '--" : ", '--"));
        error.append(candidates[i]).append("'");
      }
      return error;
    }
    // Otherwise the option is unknown, with a suggestion when a name is near enough.
    return "unknown option '" + word + "'" + Suggestion(name);
  }
  // A short option: a long name written with one dash (-color) is named whole.
  const char letter = static_cast<char>(code);
  // getopt_long fails on a letter of the group, so "-color" fails on 'c', which is no short
  // option; the whole word is then matched as "color", suggesting "--color".
  if (word.size() > 2 && word[0] == '-' && word[1] == letter) {
    const std::string name = word.substr(1, word.find('=') - 1);
    const std::string hint = Suggestion(name);
    if (!hint.empty()) return "unknown option '" + word + "'" + hint;
  }
  // Otherwise only the letter is named, e.g. "-rx" fails on 'x' and gives "unknown option '-x'".
  return std::string("unknown option '-") + letter + "'";
}

// Takes one option's value into the options; the error when it is bad.
std::string TakeOption(int code, const char* value, CheckOptions& o) {
  // Null when the option has no value; value itself, not word, tells "--color" alone from
  // "--color=", whose empty word is then refused as a colour mode.
  const std::string word = value != nullptr ? value : "";
  switch (code) {
    case 'h':
      o.help = true;
      break;
    case 'V':
      o.version = true;
      break;
    case kStrict:
      o.strict = true;
      break;
    case 'w':
      o.watch = true;
      break;
    case 'r':
      o.recursive = true;
      break;
    case kFix:
      o.fix = true;
      break;
    case kUnsafeFixes:
      o.unsafeFixes = true;
      break;
    case kDiff:
      o.diff = true;
      break;
    case kExplain:
      // Stored unchecked here; as with every option, a later --explain replaces an earlier one.
      o.explain = word;
      break;
    case 'o':
      // An empty name, as from -o "" or --output-file=, is refused.
      if (word.empty()) return "empty output file name";
      o.outputFile = word;
      break;
    case kNoColor:
      // Each of --color and --no-color overwrites colour, so the last one given wins.
      o.colour = ColourMode::kNever;
      break;
    case kColor: {
      // --color alone asks for colour; it never takes the next word.
      if (value == nullptr) {
        o.colour = ColourMode::kAlways;
        break;
      }
      const auto mode = ParseColourMode(word);
      if (!mode) return "invalid value '" + word + "' for '--color': use auto, always or never";
      o.colour = *mode;
      break;
    }
    case 'j': {
      const auto jobs = ParseJobs(word);
      if (!jobs) return "invalid value '" + word + "' for '--jobs': use a number from 1 to 1024";
      o.jobs = *jobs;
      break;
    }
    case 'f': {
      const auto format = ParseOutputFormat(word);
      if (!format) {
        return "invalid value '" + word + "' for '--format': use " + std::string(kFormats);
      }
      o.format = *format;
      break;
    }
    case kEnable:
    case kDisable: {
      // Each switch keeps its direction and is appended, not merged, so the order of --enable and
      // --disable survives into checkSwitches.
      const bool enable = code == kEnable;
      std::string error;
      std::vector<RuleId> rules = OptionalChecksListed(word, error);
      // An empty list is taken as failure; the reason is whatever OptionalChecksListed put into
      // error.
      if (rules.empty()) {
        return std::string("invalid value for '")
            .append(enable ? "--enable" : "--disable")
            .append("': ")
            .append(error);
      }
      o.checkSwitches.push_back({enable, std::move(rules)});
      break;
    }
    default:
      break;
  }
  return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  CheckOptions& o = parsed.options;
  // getopt_long wants C strings it may not change, and its own state: a
  // copy of the words, and optind 0 to start afresh each time.
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  // A program name in slot 0, as getopt_long expects argv to begin with one.
  words.emplace_back("zelvor-check");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  // getopt_long expects argv[argc] to be null.
  argv.push_back(nullptr);
  std::vector<option> longOptions;
  for (const OptionInfo& info : kOptions) longOptions.push_back(info.longOption);
  // The all-zero entry ends the table for getopt_long.
  longOptions.push_back({nullptr, 0, nullptr, 0});

  const int argc = static_cast<int>(words.size());
  optind = 0;
  // Keeps getopt_long from printing its own messages; errors are built here from optopt and the
  // word.
  opterr = 0;
  const auto folder = [&o, &parsed](const char* word) {
    // Most often an unset variable in a script; never the current folder.
    if (word[0] == '\0' && parsed.error.empty()) parsed.error = "empty folder name";
    o.folders.emplace_back(word);
  };
  while (true) {
    // The index this call starts reading at; optind is 0 before the first call, hence at least 1.
    const int before = std::max(optind, 1);
    const int code = getopt_long(argc, argv.data(), kShortOptions, longOptions.data(), nullptr);
    if (code == -1) break;
    // Code 1, from the leading "-" in kShortOptions, is a word that is no option, given in optarg.
    if (code == 1) {
      folder(optarg);
      continue;
    }
    if (code == '?' || code == ':') {
      // The word read: the one just finished, or the one still being read.
      const int at = optind > before ? optind - 1 : std::min(optind, argc - 1);
      const std::string word = words[static_cast<std::size_t>(std::max(at, 1))];
      if (code == ':') {
        // For ':', optopt is the code of the option lacking a value, so both -f and --format
        // report "option '--format' needs a value" with the allowed formats.
        const OptionInfo* info = OptionByCode(optopt);
        const std::string name = info != nullptr ? info->longOption.name : "";
        parsed.error = "option '--" + name + "' needs a value";
        if (info != nullptr) parsed.error.append(": ").append(info->choices);
      } else {
        parsed.error = UnknownOptionError(word, optopt);
      }
      // Stops at the first option error; later words are not read.
      return parsed;
    }
    if (std::string error = TakeOption(code, optarg, o); !error.empty()) {
      parsed.error = std::move(error);
      return parsed;
    }
  }
  // Only words after "--" are left for this loop, since every other word that is no option already
  // came back as code 1.
  for (int i = optind; i < argc; ++i) folder(argv[static_cast<std::size_t>(i)]);
  // An empty folder name is reported before the checks below.
  if (!parsed.error.empty()) return parsed;
  // --help, --version and --explain need no folder.
  if (!o.help && !o.version && !o.explain && o.folders.empty()) parsed.error = "no folder given";
  // A page is whole only once every folder is in it.
  if (o.watch && o.format == OutputFormat::kHtml) parsed.error = "--watch cannot write html";
  // A fix written while watching would be checked and fixed again.
  if (o.watch && (o.fix || o.unsafeFixes || o.diff)) {
    parsed.error = "--watch cannot be used with --fix, --unsafe-fixes or --diff";
  }
  // Each failing check overwrites error, so with several the last message wins, e.g. --watch
  // --diff --format=json reports the --diff one.
  if (o.diff && o.format != OutputFormat::kReport)
    parsed.error = "--diff prints a diff and cannot be used with --format";
  return parsed;
}

bool UseColour(ColourMode mode, bool isTerminal, const char* noColour, const char* forceColour,
               const char* term) {
  // An explicit mode decides before any environment variable is looked at.
  switch (mode) {
    case ColourMode::kAlways:
      return true;
    case ColourMode::kNever:
      return false;
    case ColourMode::kAuto:
      break;
  }
  // An empty value counts as unset, e.g. NO_COLOR= leaves colour on for a terminal.
  const auto isSet = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  // E.g. FORCE_COLOR=1 with NO_COLOR=1 and output piped still gives colour, and FORCE_COLOR=0
  // gives none even on a terminal.
  if (isSet(forceColour)) {
    const std::string_view force = forceColour;
    return force != "0" && force != "false";
  }
  if (isSet(noColour)) return false;
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return isTerminal;
}

std::string UsageText() {
  // One fixed literal; it repeats the format names of kFormats and the 1 to 1024 of ParseJobs,
  // which are written separately.
  return "Usage: zelvor-check [OPTION]... FOLDER|MAP...\n"
         "Check the Kestrane map files (*.loc) of each FOLDER and print its report.\n"
         "\n"
         "Each folder is loaded and tested as the Load and Test commands of the\n"
         "window do; map files are only read, never changed, unless --fix or\n"
         "--unsafe-fixes is given. A MAP (a .loc file) is checked with the other\n"
         "maps of its folder, and only its own findings are shown and count for\n"
         "the exit status.\n"
         "\n"
         "Options:\n"
         "  -f, --format=FORMAT  how findings are printed:\n"
         "                     report  the report as the window shows it (the default)\n"
         "                     gcc     PATH:LINE:COL: error: MESSAGE [ID], one line per\n"
         "                             finding, then a count of errors and warnings\n"
         "                             per folder\n"
         "                     json    one JSON document per folder, on one line\n"
         "                     github  GitHub Actions annotations (::error file=...)\n"
         "                     gitlab  a GitLab Code Quality report (JSON)\n"
         "                     junit   JUnit XML: a test case per map, a failure per\n"
         "                             error (per warning too with --strict)\n"
         "                     sarif   one SARIF 2.1.0 log for all folders, for code\n"
         "                             scanning\n"
         "                     html    one HTML page with the findings and every map\n"
         "                             drawn, to open in a browser\n"
         "  -o, --output-file=FILE  write the output to FILE instead of standard output\n"
         "  -r, --recursive  check every folder below each FOLDER that holds map files,\n"
         "                   each as a world of its own (hidden folders are passed over)\n"
         "  --color[=WHEN]   colour the report and gcc formats: auto (the default:\n"
         "                   only on a terminal that is not TERM=dumb; FORCE_COLOR\n"
         "                   forces it, FORCE_COLOR=0 or false and NO_COLOR turn it\n"
         "                   off), always (--color alone) or never\n"
         "  --no-color       the same as --color=never\n"
         "  --enable=CHECKS  also make these optional checks: all, or ids and names\n"
         "                   separated by commas (--enable=ZV601,unreachable-location)\n"
         "  --disable=CHECKS do not make these optional checks, even when the world's\n"
         "                   zelvor.toml or an earlier --enable turns them on\n"
         "  --strict         warnings count as errors for the exit status\n"
         "  -j, --jobs=N     check up to N map files at once (the default: one per\n"
         "                   processor); the output is the same for every N\n"
         "  -w, --watch      after the first check, check a folder again whenever a\n"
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
         "Short options may be grouped (-rw) and long ones shortened to a unique\n"
         "prefix (--form=gcc).\n"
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
         "     exist, cannot be read or holds no map file, a location file that\n"
         "     cannot be read, a zelvor.toml that cannot be read, output that\n"
         "     cannot be written, or fixes that cannot be written (the map is left\n"
         "     as it was)\n"
         "     (--watch: when no folder is left to watch)\n";
}

}  // namespace zelvor
