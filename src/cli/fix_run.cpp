#include "cli/fix_run.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/text_decode.h"
#include "core/visible_text.h"
#include "findings/output_text.h"
#include "fixes/byte_changes.h"
#include "fixes/edited_text.h"
#include "fixes/fix_engine.h"
#include "fixes/unified_diff.h"
#include "workdir/file_access.h"

namespace zelvor {
namespace {

// Whether the run can make any fix at all: its rules' checks are on.
bool AnyFix(const CheckSelection& checks, FixSafety most) {
  for (const RuleInfo& rule : AllRules()) {
    if ((rule.standard || checks.IsEnabled(rule.rule)) && HasFix(rule.rule, most)) return true;
  }
  return false;
}

void Tell(std::FILE* messages, const std::string& path, const std::string& text) {
  std::fflush(stdout);
  std::fprintf(messages, "zelvor-check: %s: %s\n", VisibleControls(path).c_str(), text.c_str());
}

// One map read and mended: its bytes, and the mended bytes when the fixes
// can be written in its encoding.
struct MendedMap {
  std::string bytes;
  std::vector<TextEdit> changes;  // of bytes; empty when nothing to fix
  std::string mended;
  std::size_t made = 0;
  bool unwritable = false;  // fixes that cannot be written in its encoding
};

MendedMap Mend(const std::string& absolute, const std::string& name, const CheckSelection& checks,
               FixSafety most) {
  MendedMap map;
  FileRead read = ReadRegularFile(absolute + name);
  if (!read.bytes) return map;
  map.bytes = std::move(*read.bytes);
  const std::string text = DecodeFileBytes(map.bytes);
  const FixedMap fixed = FixAll({name, text, checks}, most);
  if (fixed.changes.empty()) return map;
  std::optional<std::vector<TextEdit>> changes = ChangesInBytes(map.bytes, fixed.changes);
  if (changes) map.mended = ApplyEdits(map.bytes, *changes);
  // Written back, the bytes must read as the mended text.
  if (!changes || DecodeFileBytes(map.mended) != fixed.text) {
    map.unwritable = true;
    return map;
  }
  map.changes = std::move(*changes);
  map.made = fixed.made.size();
  return map;
}

// A mended map shown as a diff, or written.
void Take(const std::string& folder, const std::string& absolute, const std::string& name,
          const MendedMap& map, bool diffOnly, FileReplacer& replacer, const DiffSink& diff,
          std::FILE* messages, FixRunOutcome& outcome) {
  const std::string path = FilePathIn(folder, name);
  if (map.unwritable) {
    Tell(messages, path, "the fixes cannot be written in the file's encoding; left as it is");
    return;
  }
  if (map.changes.empty()) return;
  outcome.changes = true;
  if (diffOnly) {
    diff(UnifiedDiff(map.bytes, map.changes, "a/" + path, "b/" + path));
    return;
  }
  const ReplaceOutcome replaced = replacer.Replace(absolute + name, map.bytes, map.mended);
  switch (replaced.status) {
    case ReplaceOutcome::kReplaced:
      Tell(messages, path,
           std::to_string(map.made) + (map.made == 1 ? " fix made" : " fixes made"));
      break;
    case ReplaceOutcome::kChangedOnDisk:
      Tell(messages, path, "changed on disk while it was being fixed; left as it is");
      break;
    case ReplaceOutcome::kFailed:
      Tell(messages, path, "cannot write the fixes: " + replaced.problem + "; left as it is");
      outcome.failed = true;
      break;
  }
}

}  // namespace

FixRunOutcome FixFolder(const std::string& folder, const std::string& absolute,
                        const CheckSelection& checks, FixSafety most, bool diffOnly,
                        unsigned threads, FileReplacer& replacer, const DiffSink& diff,
                        std::FILE* messages, const std::vector<std::string>& only) {
  FixRunOutcome outcome;
  if (!AnyFix(checks, most)) return outcome;
  // The files a folder load takes; those it cannot read it reports.
  std::vector<std::string> names;
  for (std::string& name : ListFolder(absolute).value_or(std::vector<std::string>{})) {
    const bool named = only.empty() || std::find(only.begin(), only.end(), name) != only.end();
    if (IsLocationFileName(name) && named) names.push_back(std::move(name));
  }
  // A few maps per thread at a time: each mended on its own, then taken in
  // order, so that what is held stays small.
  const std::size_t batch = std::max<std::size_t>(1, threads) * 4;
  for (std::size_t first = 0; first < names.size(); first += batch) {
    const std::size_t count = std::min(batch, names.size() - first);
    std::vector<MendedMap> mended(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t k = next++; k < count; k = next++) {
        mended[k] = Mend(absolute, names[first + k], checks, most);
      }
    };
    {
      std::vector<std::jthread> workers;
      for (unsigned t = 1; t < threads && t < count; ++t) workers.emplace_back(work);
      work();
    }
    for (std::size_t k = 0; k < count; ++k) {
      Take(folder, absolute, names[first + k], mended[k], diffOnly, replacer, diff, messages,
           outcome);
    }
  }
  return outcome;
}

}  // namespace zelvor
