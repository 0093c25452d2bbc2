// zelvor-check: checks map folders from the command line with the same words
// and colours as the window, or lists the findings with their positions for
// editors and CI.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/check_targets.h"
#include "cli/fix_run.h"
#include "cli/folder_watch.h"
#include "cli/format_writers.h"
#include "cli/options.h"
#include "cli/terminal_report.h"
#include "core/processors.h"
#include "core/version.h"
#include "core/visible_text.h"
#include "drawing/html_page.h"
#include "drawing/page_view.h"
#include "findings/output_text.h"
#include "findings/rule_docs.h"
#include "findings/unreadable_map.h"
#include "findings/writer_view.h"
#include "mapfile/line_ends.h"
#include "run/world_run.h"
#include "workdir/file_access.h"

namespace {

using zelvor::CheckOptions;
using zelvor::CheckTarget;
using zelvor::OutputFormat;

// The folder we are in, as the shell names it ($PWD) when that is this
// folder, so that reported paths keep the links the user went through.
std::string WorkingFolder() {
  struct stat here {};
  struct stat named {};
  const char* pwd = std::getenv("PWD");
  if (pwd != nullptr && pwd[0] == '/' && ::stat(".", &here) == 0 && ::stat(pwd, &named) == 0 &&
      here.st_dev == named.st_dev && here.st_ino == named.st_ino) {
    return pwd;
  }
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Why a folder cannot be checked; empty when it can.
std::string FolderProblem(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return "Not a directory";
  if (::access(folder.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  if (!zelvor::ListFolder(folder)) return std::strerror(errno);
  return {};
}

// Names are shown with their control characters visible, so that a name
// can neither drive the terminal nor forge a line nor reorder it.
std::string ShownName(const std::string& name) {
  return zelvor::VisibleControls(name, zelvor::Tabs::kKept, zelvor::Separators::kKept,
                                 zelvor::Bidi::kEscaped);
}

void Complain(const std::string& name, const std::string& problem) {
  std::fflush(stdout);
  std::fprintf(stderr, "zelvor-check: %s: %s\n", ShownName(name).c_str(), problem.c_str());
}

// The location files the load passed over, one message each; true when
// there were any.
bool ComplainUnreadable(const std::string& folder,
                        const std::vector<zelvor::UnreadableMap>& unreadable) {
  for (const zelvor::UnreadableMap& map : unreadable) {
    Complain(zelvor::FilePathIn(folder, map.name), "cannot read: " + map.reason);
  }
  return !unreadable.empty();
}

// The files read and checked at once: --jobs, else one per processor this
// process may run on.
unsigned TestThreads(const CheckOptions& options) {
  return options.jobs != 0 ? options.jobs : zelvor::AvailableProcessors();
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

struct FolderOutcome {
  bool checked = false;  // false: the folder could not be read
  zelvor::FindingCounts counted;
  bool unreadableMaps = false;  // location files were passed over
};

// How the report is written: colour escapes, and control characters from
// maps and names made visible (to a terminal, or with colour).
struct Output {
  bool colour = false;
  bool visible = false;
};

// What a run of a target asks for: its folder as given (so that a complaint
// about its zelvor.toml names it so), absolute what the report names, and
// the maps named, if any.
zelvor::RunRequest RequestFor(const CheckTarget& target, const CheckOptions& options) {
  zelvor::RunRequest request;
  request.folder = target.absolute;
  request.folderAsNamed = target.folder;
  request.switches = options.checkSwitches;
  request.threads = TestThreads(options);
  request.maps = target.maps;
  return request;
}

// After a target's run: names the maps named that were not checked (unless
// the load named them) and the maps tested whose lines end in LF alone.
// False, with a message, when a map named was not checked or the folder
// holds no map file at all (a wrong path in CI must not pass as clean).
bool NoteMapsOf(const CheckTarget& target, const zelvor::RunOutcome& run,
                const std::vector<zelvor::UnreadableMap>& unreadable) {
  for (const std::string& map : run.mapsNotFound) {
    const auto named = [&map](const zelvor::UnreadableMap& u) { return u.name == map; };
    if (std::any_of(unreadable.begin(), unreadable.end(), named)) continue;
    Complain(zelvor::FilePathIn(target.folder, map),
             zelvor::IsLocationFileName(map)
                 ? "not a regular file"
                 : "not a map file (the second '.'-part of its name must be 'loc')");
  }
  for (const std::string& map : run.lineFeedsAlone) {
    Complain(zelvor::FilePathIn(target.folder, map), std::string(zelvor::kLineFeedAdvice));
  }
  if (!run.mapsNotFound.empty()) return false;
  if (!run.ran || run.loadedMaps != 0 || !unreadable.empty() || !target.maps.empty()) return true;
  Complain(zelvor::TargetName(target), "no map file (*.loc) in this folder");
  return false;
}

void ComplainSettings(const std::string& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "zelvor-check: %s\n", error.c_str());
}

// One folder: what the Load command does when the user chooses it (without
// the preferences file), then Test, shown as the report or told to the
// writer of a machine format. The outcome counts only the findings no
// directive suppressed.
FolderOutcome CheckFolder(const CheckTarget& target, const CheckOptions& options,
                          zelvor::FindingWriter* writer, Output output) {
  const std::string& folder = target.folder;
  if (const std::string problem = FolderProblem(target.absolute); !problem.empty()) {
    Complain(zelvor::TargetName(target), problem);
    return {};
  }
  const zelvor::RunRequest request = RequestFor(target, options);
  const zelvor::RunChecks checks = zelvor::ChecksOfRun(request);
  if (!checks.error.empty()) {
    ComplainSettings(checks.error);
    return {};
  }
  if (writer == nullptr) {
    zelvor::TerminalReport report(stdout, output.colour, output.visible);
    const zelvor::RunOutcome run = zelvor::RunWorld(request, checks, report);
    const bool noted = NoteMapsOf(target, run, report.Unreadable());
    return {run.ran && noted, run.counted, ComplainUnreadable(folder, report.Unreadable())};
  }
  zelvor::WriterView view(*writer, folder, target.absolute);
  const zelvor::RunOutcome run = zelvor::RunWorld(request, checks, view);
  view.EndFolder(run.counted);
  const bool noted = NoteMapsOf(target, run, view.Unreadable());
  return {run.ran && noted, run.counted, ComplainUnreadable(folder, view.Unreadable())};
}

// The folders picked by indices, checked as one run: a machine format's
// writer begins and ends its run around them (one SARIF log for them all).
FolderOutcome CheckFolders(const std::vector<std::size_t>& picked, const CheckOptions& options,
                           const std::vector<CheckTarget>& targets, zelvor::FindingWriter* writer,
                           Output output) {
  FolderOutcome all{true, {}, false};
  if (writer != nullptr) writer->BeginRun();
  for (const std::size_t i : picked) {
    const FolderOutcome one = CheckFolder(targets[i], options, writer, output);
    all.checked = all.checked && one.checked;
    all.unreadableMaps = all.unreadableMaps || one.unreadableMaps;
    all.counted.errors += one.counted.errors;
    all.counted.warnings += one.counted.warnings;
  }
  if (writer != nullptr) writer->EndRun();
  return all;
}

// Printed before each check of watch mode after the first.
void PrintSeparator(const std::string& folder, const CheckOptions& options, Output output) {
  // JSON documents and SARIF logs stand one to a line and need none.
  if (options.format == OutputFormat::kJson || options.format == OutputFormat::kSarif) return;
  const std::string text =
      "===== " + (output.visible ? ShownName(folder) : folder) + " changed, checked again =====";
  if (output.colour) {
    Print(zelvor::ColourEscape(zelvor::kReportPurple) + text + "\x1b[0m\n");
  } else {
    Print(text + "\n");
  }
}

std::vector<std::size_t> AllFolders(const std::vector<CheckTarget>& targets) {
  std::vector<std::size_t> all(targets.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

// Whether everything printed so far reached standard output; says why not.
bool FlushReport() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
  std::fprintf(stderr, "zelvor-check: cannot write the output: %s\n", std::strerror(errno));
  return false;
}

// --explain: the rule's section of the documentation.
int Explain(const std::string& rule) {
  const std::optional<zelvor::RuleId> found = zelvor::FindRule(rule);
  const zelvor::RuleSection section =
      found ? zelvor::RuleDocumentation(*found) : zelvor::RuleSection{};
  if (section.text.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "zelvor-check: unknown rule '%s': give a rule id such as ZV401 or a name "
                 "such as dangling-exit\n",
                 zelvor::EscapeControls(rule).c_str());
    return 2;
  }
  Print(std::string(section.text));
  return FlushReport() ? 0 : 2;
}

int Watch(const CheckOptions& options, const std::vector<CheckTarget>& targets,
          zelvor::FindingWriter* writer, Output output) {
  // Watching starts before the first check, so that a change made during it
  // is checked too.
  zelvor::FolderWatch watch;
  if (!watch.ok()) {
    std::fprintf(stderr, "zelvor-check: cannot watch folders: %s\n", watch.error().c_str());
    return 2;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!FolderProblem(targets[i].absolute).empty()) continue;  // the check says why
    if (!watch.Add(i, targets[i].absolute)) {
      Complain(zelvor::TargetName(targets[i]), "cannot watch: " + watch.error());
    }
  }
  // Ctrl+C during a check ends the program at once, as without --watch. The
  // report is flushed after, so that once a reader has seen the verdict a
  // stop signal is read by Wait and ends the watch cleanly.
  {
    const zelvor::StopSignalsEndProgram stoppable;
    CheckFolders(AllFolders(targets), options, targets, writer, output);
  }
  if (!FlushReport()) return 2;
  while (watch.Watched() != 0) {
    const zelvor::FolderWatch::Changes changes = watch.Wait();
    if (changes.stop) return 0;
    for (const std::size_t i : changes.lost) {
      Complain(zelvor::TargetName(targets[i]), "folder removed or renamed; no longer watched");
    }
    if (!changes.changed.empty()) {
      const zelvor::StopSignalsEndProgram stoppable;
      for (const std::size_t i : changes.changed) {
        PrintSeparator(zelvor::TargetName(targets[i]), options, output);
      }
      CheckFolders(changes.changed, options, targets, writer, output);
    }
    if (!FlushReport()) return 2;
  }
  std::fprintf(stderr, "zelvor-check: no folder left to watch\n");
  return 2;
}

// --format=html: one page for all the folders, each checked as CheckFolder
// does; the same exit status.
int WritePage(const CheckOptions& options, const std::vector<CheckTarget>& targets) {
  Print(zelvor::drawing::PageHead());
  bool unreadable = false;
  bool found = false;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (const std::string problem = FolderProblem(targets[i].absolute); !problem.empty()) {
      Complain(zelvor::TargetName(targets[i]), problem);
      unreadable = true;
      continue;
    }
    zelvor::drawing::PageView page(stdout, targets[i].absolute, i);
    // The files are read and tested on every processor; each map is drawn on
    // the thread that tested it.
    const zelvor::RunOutcome run = zelvor::RunWorld(RequestFor(targets[i], options), page);
    if (!run.ran) {
      ComplainSettings(run.settingsError);
      unreadable = true;
      continue;
    }
    page.Finish();
    unreadable = !NoteMapsOf(targets[i], run, page.Unreadable()) || unreadable;
    unreadable = ComplainUnreadable(targets[i].folder, page.Unreadable()) || unreadable;
    found = found || zelvor::FindingsExitStatus(run.counted, options.strict) != 0;
  }
  Print(zelvor::drawing::PageTail());
  if (!FlushReport()) return 2;
  if (unreadable) return 2;
  return found ? 1 : 0;
}

// --fix, --unsafe-fixes and --diff, before any report: each folder's maps
// mended. With --diff, the diff printed (its control characters visible on
// a terminal) and the exit status; otherwise nothing, or 2 when a map
// could not be written (the report follows either way).
std::optional<int> MakeFixes(const CheckOptions& options, const std::vector<CheckTarget>& targets,
                             Output output, bool& writeFailed) {
  const zelvor::FixSafety most =
      options.unsafeFixes ? zelvor::FixSafety::kUnsafe : zelvor::FixSafety::kSafe;
  zelvor::DiskReplacer disk;
  bool changes = false;
  bool unreadable = false;
  for (const CheckTarget& target : targets) {
    if (const std::string problem = FolderProblem(target.absolute); !problem.empty()) {
      unreadable = true;
      if (options.diff) Complain(zelvor::TargetName(target), problem);
      continue;  // the report says why
    }
    const zelvor::RunChecks checks = zelvor::ChecksOfRun(RequestFor(target, options));
    if (!checks.error.empty()) {
      ComplainSettings(checks.error);
      return 2;
    }
    // The diff as it comes, its control characters visible on a terminal.
    const zelvor::DiffSink print = [&](std::string_view diff) {
      if (!output.visible) {
        Print(std::string(diff));
        return;
      }
      std::string shown;
      for (std::size_t at = 0; at < diff.size();) {
        const std::size_t end = std::min(diff.find('\n', at), diff.size());
        shown.append(zelvor::VisibleControls(diff.substr(at, end - at))).push_back('\n');
        at = end + 1;
      }
      Print(shown);
    };
    const zelvor::FixRunOutcome outcome =
        zelvor::FixFolder(target.folder, target.absolute, checks.checks, most, options.diff,
                          TestThreads(options), disk, print, stderr, target.maps);
    changes = changes || outcome.changes;
    writeFailed = writeFailed || outcome.failed;
  }
  if (!options.diff) return std::nullopt;
  if (!FlushReport() || unreadable) return 2;
  return changes ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zelvor::ParsedOptions parsed = zelvor::ParseOptions(args);
  if (!parsed.error.empty()) {
    // The error quotes what was typed: control characters are shown, not sent.
    std::fprintf(stderr, "zelvor-check: %s\nTry 'zelvor-check --help' for more information.\n",
                 zelvor::EscapeControls(parsed.error).c_str());
    return 2;
  }
  const CheckOptions& options = parsed.options;
  if (options.outputFile && std::freopen(options.outputFile->c_str(), "w", stdout) == nullptr) {
    std::fprintf(stderr, "zelvor-check: cannot write '%s': %s\n",
                 zelvor::EscapeControls(*options.outputFile).c_str(), std::strerror(errno));
    return 2;
  }
  if (options.help) {
    Print(zelvor::UsageText());
    return FlushReport() ? 0 : 2;
  }
  if (options.explain) return Explain(*options.explain);
  if (options.version) {
    Print("zelvor-check " + std::string(zelvor::kVersion) + "\n");
    return FlushReport() ? 0 : 2;
  }

  const bool terminal = ::isatty(STDOUT_FILENO) != 0;
  Output output;
  output.colour = zelvor::UseColour(options.colour, terminal, std::getenv("NO_COLOR"),
                                    std::getenv("FORCE_COLOR"), std::getenv("TERM"));
  output.visible = output.colour || terminal;
  const std::string cwd = WorkingFolder();
  const std::vector<CheckTarget> targets =
      zelvor::CheckTargets(options.folders, options.recursive, cwd);
  // A zelvor.toml that cannot be read stops the run before any map is read.
  zelvor::CheckSelection anyFolderChecks;
  for (const CheckTarget& target : targets) {
    if (!FolderProblem(target.absolute).empty()) continue;  // its check says why
    const zelvor::RunChecks checks = zelvor::ChecksOfRun(RequestFor(target, options));
    if (!checks.error.empty()) {
      ComplainSettings(checks.error);
      return 2;
    }
    anyFolderChecks.Include(checks.checks);
  }
  bool fixesUnwritten = false;
  if (options.fix || options.unsafeFixes || options.diff) {
    if (const std::optional<int> status = MakeFixes(options, targets, output, fixesUnwritten)) {
      return *status;
    }
  }
  if (options.format == OutputFormat::kHtml) {
    const int status = WritePage(options, targets);
    return fixesUnwritten ? 2 : status;
  }
  zelvor::FileSink out(stdout);
  const std::unique_ptr<zelvor::FindingWriter> writer =
      options.format == OutputFormat::kReport
          ? nullptr
          : zelvor::MakeFindingWriter(options.format, out, output.colour, cwd, anyFolderChecks,
                                      options.strict);
  if (options.watch) return Watch(options, targets, writer.get(), output);

  const FolderOutcome outcome =
      CheckFolders(AllFolders(targets), options, targets, writer.get(), output);
  if (!FlushReport()) return 2;
  if (!outcome.checked || outcome.unreadableMaps || fixesUnwritten) return 2;
  return zelvor::FindingsExitStatus(outcome.counted, options.strict);
}
