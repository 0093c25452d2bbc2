// The command line of zelvor-check.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/check_selection.h"

namespace zelvor {

enum class ColourMode { kAuto, kAlways, kNever };

// How findings are printed: the report as the window shows it, or one of the
// positioned formats for editors and CI, or the HTML page with the maps drawn.
enum class OutputFormat { kReport, kGcc, kJson, kGithub, kSarif, kHtml, kGitlab, kJunit };

struct CheckOptions {
  ColourMode colour = ColourMode::kAuto;
  OutputFormat format = OutputFormat::kReport;
  bool strict = false;  // warnings count as errors for the exit status
  bool watch = false;   // check again whenever a location file changes
  // --fix: make the safe fixes, then report; --unsafe-fixes: the unsafe ones
  // too (and implies --fix); --diff: show them as a diff, write nothing.
  bool fix = false;
  bool unsafeFixes = false;
  bool diff = false;
  // How many map files are checked at once: --jobs, or 0 for one per
  // processor this process may run on.
  unsigned jobs = 0;
  bool help = false;
  bool version = false;
  std::optional<std::string> explain;  // --explain: a rule id or name
  // In command-line order; applied after the world's zelvor.toml.
  std::vector<CheckSwitch> checkSwitches;
  // What to check, in command-line order: folders, each a world, and map
  // files, each checked in its folder's world.
  std::vector<std::string> folders;
  bool recursive = false;  // also every folder below each folder that holds maps
  // --output-file: where the output goes instead of standard output.
  std::optional<std::string> outputFile;
};

struct ParsedOptions {
  CheckOptions options;
  std::string error;  // empty when the command line is sound
};

// The command line (without the program's name), parsed as getopt_long does:
// short options may be grouped (-rw), long ones abbreviated to a unique
// prefix, and "--" ends the options. A mistyped option's error names the
// option it was probably meant to be.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// Whether to colour: --color=always and --color=never decide alone; auto
// follows FORCE_COLOR when it is set (non-empty: "0" and "false" mean no
// colour, anything else colour), else not when NO_COLOR is set (non-empty) or
// TERM is "dumb", else when standard output is a terminal. The variables are
// passed as getenv gives them (null when unset).
bool UseColour(ColourMode mode, bool isTerminal, const char* noColour, const char* forceColour,
               const char* term);

// The text --help prints.
std::string UsageText();

}  // namespace zelvor
