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
enum class OutputFormat { kReport, kGcc, kJson, kGithub, kSarif, kHtml };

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
  std::vector<std::string> folders;
};

struct ParsedOptions {
  CheckOptions options;
  std::string error;  // empty when the command line is sound
};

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
