// --fix, --unsafe-fixes and --diff: each map of a folder mended by the fix
// engine, then either written back or shown as a unified diff.
#pragma once

#include <cstdio>
#include <string>

#include "findings/check_selection.h"
#include "fixes/fix.h"
#include "workdir/replace_file.h"

namespace zelvor {

struct FixRunOutcome {
  bool changes = false;  // some map had something to fix
  bool failed = false;   // some map could not be written
};

// The maps of one folder (given as typed, and absolute): with diffOnly the
// diff of what would change is appended to diff (paths "a/" and "b/" before
// the folder as typed and the name: `patch -p1` where the run started);
// otherwise each changed map is written through replacer. Messages (a map
// written, left alone or not written) go to messages.
FixRunOutcome FixFolder(const std::string& folder, const std::string& absolute,
                        const CheckSelection& checks, FixSafety most, bool diffOnly,
                        FileReplacer& replacer, std::string& diff, std::FILE* messages);

}  // namespace zelvor
