/*
 * Maps each machine output format to its writer, built on the given sink. Only the gcc writer
 * takes colours, and only when colour is asked for. The report and HTML formats get a null writer,
 * which callers handle themselves.
 */
#include "cli/format_writers.h"

#include "cli/terminal_report.h"
#include "core/checker.h"
#include "findings/gcc_writer.h"
#include "findings/github_writer.h"
#include "findings/gitlab_writer.h"
#include "findings/json_writer.h"
#include "findings/junit_writer.h"
#include "findings/sarif_writer.h"

namespace zelvor {

std::unique_ptr<FindingWriter> MakeFindingWriter(OutputFormat format, TextSink& out, bool colour,
                                                 const std::string& currentFolder,
                                                 CheckSelection optionalChecks, bool warningsFail) {
  switch (format) {
    case OutputFormat::kGcc: {
      GccColours colours;
      // Without colour, colours stays default-constructed.
      if (colour) {
        colours = {"\x1b[1m", ColourEscape(kErrorRed), ColourEscape(kWarningBlue),
                   ColourEscape(kReportPurple), "\x1b[0m"};
      }
      return std::make_unique<GccWriter>(out, colours);
    }
    case OutputFormat::kJson:
      return std::make_unique<JsonWriter>(out);
    case OutputFormat::kGithub:
      return std::make_unique<GithubWriter>(out);
    case OutputFormat::kGitlab:
      return std::make_unique<GitlabWriter>(out, currentFolder);
    case OutputFormat::kJunit:
      return std::make_unique<JunitWriter>(out, warningsFail);
    case OutputFormat::kSarif:
      return std::make_unique<SarifWriter>(out, currentFolder, optionalChecks);
    case OutputFormat::kReport:
    // Both fall through to the null return below.
    case OutputFormat::kHtml:  // the page has a view of its own
      break;
  }
  return nullptr;
}

}  // namespace zelvor
