// The writer of each machine format, as the command line chooses it.
#pragma once

#include <memory>
#include <string>

#include "cli/options.h"
#include "findings/finding_writer.h"
#include "findings/text_sink.h"

namespace zelvor {

// The writer for format (not kReport), writing to out. colour: whether the
// gcc lines carry terminal colours; currentFolder: absolute, what SARIF URIs
// are relative to; optionalChecks: those any folder of the run enables (the
// SARIF driver describes them); warningsFail: --strict, under which JUnit
// counts warnings as failures.
std::unique_ptr<FindingWriter> MakeFindingWriter(OutputFormat format, TextSink& out, bool colour,
                                                 const std::string& currentFolder,
                                                 CheckSelection optionalChecks = {},
                                                 bool warningsFail = false);

}  // namespace zelvor
