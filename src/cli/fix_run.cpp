#include "cli/fix_run.h"

#include <vector>

#include "core/text_decode.h"
#include "findings/output_text.h"
#include "findings/visible_text.h"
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

}  // namespace

FixRunOutcome FixFolder(const std::string& folder, const std::string& absolute,
                        const CheckSelection& checks, FixSafety most, bool diffOnly,
                        FileReplacer& replacer, std::string& diff, std::FILE* messages) {
  FixRunOutcome outcome;
  if (!AnyFix(checks, most)) return outcome;
  // The files a folder load takes; those it cannot read it reports.
  for (const std::string& name : ListFolder(absolute).value_or(std::vector<std::string>{})) {
    if (!IsLocationFileName(name)) continue;
    const FileRead read = ReadRegularFile(absolute + name);
    if (!read.bytes) continue;
    const std::string& bytes = *read.bytes;
    const std::string text = DecodeFileBytes(bytes);
    const FixedMap fixed = FixAll({name, text, checks}, most);
    if (fixed.changes.empty()) continue;
    const std::string path = FilePathIn(folder, name);
    const std::optional<std::vector<TextEdit>> changes = ChangesInBytes(bytes, fixed.changes);
    std::optional<std::string> mended;
    if (changes) mended = ApplyEdits(bytes, *changes);
    // Written back, the bytes must read as the mended text.
    if (!mended || DecodeFileBytes(*mended) != fixed.text) {
      Tell(messages, path, "the fixes cannot be written in the file's encoding; left as it is");
      continue;
    }
    outcome.changes = true;
    if (diffOnly) {
      diff.append(UnifiedDiff(bytes, *changes, "a/" + path, "b/" + path));
      continue;
    }
    const ReplaceOutcome replaced = replacer.Replace(absolute + name, bytes, *mended);
    const std::size_t made = fixed.made.size();
    switch (replaced.status) {
      case ReplaceOutcome::kReplaced:
        Tell(messages, path, std::to_string(made) + (made == 1 ? " fix made" : " fixes made"));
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
  return outcome;
}

}  // namespace zelvor
