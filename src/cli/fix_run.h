// --fix, --unsafe-fixes and --diff: each map of a folder mended by the fix
// engine, then either written back or shown as a unified diff.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_selection.h"
#include "fixes/fix.h"
#include "workdir/replace_file.h"

namespace zelvor {

struct FixRunOutcome {
  bool changes = false;  // some map had something to fix
  bool failed = false;   // some map could not be written
};

// Where --diff's text goes, one map's diff at a time.
using DiffSink = std::function<void(std::string_view diff)>;

// The maps of one folder (given as typed, and absolute), mended on up to
// `threads` threads and taken in load order: with diffOnly the diff of what
// would change goes to diff (paths "a/" and "b/" before the folder as typed
// and the name: `patch -p1` where the run started); otherwise each changed
// map is written through replacer. Messages (a map written, left alone or
// not written) go to messages. only: the maps (names) to mend, when not all.
FixRunOutcome FixFolder(const std::string& folder, const std::string& absolute,
                        const CheckSelection& checks, FixSafety most, bool diffOnly,
                        unsigned threads, FileReplacer& replacer, const DiffSink& diff,
                        std::FILE* messages, const std::vector<std::string>& only = {});

}  // namespace zelvor
