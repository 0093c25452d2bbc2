#include "fixes/fix_engine.h"

#include <algorithm>
#include <map>
#include <utility>

#include "fixes/edited_text.h"
#include "fixes/map_check.h"
#include "fixes/map_layout.h"
#include "fixes/rule_fixes.h"

namespace zelvor {
namespace {

// Rounds at most, and fixes tried one by one per round when a round's
// fixes together fail: bounds for maps made to defeat the engine.
constexpr std::size_t kMostRounds = 64;
constexpr std::size_t kMostSingleTries = 32;

using FindingCounts = std::map<std::pair<RuleId, std::string>, std::size_t>;

FindingCounts CountFindings(const CheckedMap& checked) {
  FindingCounts counts;
  for (const MapFinding& f : checked.findings) ++counts[{f.rule, f.message}];
  return counts;
}

bool Declared(const std::vector<AddedExit>& adds, const std::string& room, std::size_t d,
              const std::string& target) {
  return std::any_of(adds.begin(), adds.end(), [&](const AddedExit& add) {
    return add.room == room && add.direction == d && add.target == target;
  });
}

// Whether the mended map (after) keeps what a fix must: no new finding and
// at least one fewer, every exit read before still read the same, and no
// other new exit than those declared.
bool Holds(const CheckedMap& before, const CheckedMap& after, const std::vector<AddedExit>& adds) {
  const FindingCounts was = CountFindings(before);
  const FindingCounts is = CountFindings(after);
  for (const auto& [finding, count] : is) {
    const auto it = was.find(finding);
    if (it == was.end() || it->second < count) return false;
  }
  if (after.findings.size() >= before.findings.size()) return false;
  if (after.named != before.named) return false;
  for (const auto& [room, read] : before.exits) {
    const auto now = after.exits.find(room);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      if (read.targets[d].empty()) continue;
      if (now == after.exits.end() || now->second.targets[d] != read.targets[d]) return false;
    }
  }
  for (const auto& [room, read] : after.exits) {
    const auto was_ = before.exits.find(room);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      if (read.targets[d].empty()) continue;
      if (was_ != before.exits.end() && was_->second.targets[d] == read.targets[d]) continue;
      if (!Declared(adds, room, d, read.targets[d])) return false;
    }
  }
  return true;
}

bool Overlap(const TextEdit& a, const TextEdit& b) { return a.begin < b.end && b.begin < a.end; }

// The rule's fix of one finding, when the rule has one up to most.
std::optional<Fix> MakeFix(const FixContext& context, const MapFinding& finding, FixSafety most) {
  const std::optional<RuleFix> rule = FixOfRule(finding.rule);
  if (!rule || rule->safety > most) return std::nullopt;
  std::optional<Fix> fix = rule->make(context, finding);
  if (fix)
    std::sort(fix->edits.begin(), fix->edits.end(),
              [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
  return fix;
}

// The edits of fixes in the text's order; insertions at one place in the
// fixes' order.
std::vector<TextEdit> EditsOf(const std::vector<const Fix*>& fixes) {
  std::vector<TextEdit> edits;
  for (const Fix* fix : fixes) edits.insert(edits.end(), fix->edits.begin(), fix->edits.end());
  std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
    return a.begin < b.begin || (a.begin == b.begin && a.end < b.end);
  });
  return edits;
}

std::vector<AddedExit> AddsOf(const std::vector<const Fix*>& fixes) {
  std::vector<AddedExit> adds;
  for (const Fix* fix : fixes) adds.insert(adds.end(), fix->adds.begin(), fix->adds.end());
  return adds;
}

// Fixes that can be made together: no edit overlapping another's, no two
// filling one slot; the others wait for the next round.
std::vector<const Fix*> Compatible(const std::vector<Fix>& fixes) {
  std::vector<const Fix*> chosen;
  std::vector<const TextEdit*> edits;
  std::vector<std::pair<std::string, std::size_t>> slots;
  for (const Fix& fix : fixes) {
    const bool clash =
        std::any_of(fix.edits.begin(), fix.edits.end(),
                    [&](const TextEdit& e) {
                      return std::any_of(edits.begin(), edits.end(),
                                         [&](const TextEdit* o) { return Overlap(e, *o); });
                    }) ||
        std::any_of(fix.adds.begin(), fix.adds.end(), [&](const AddedExit& add) {
          return std::find(slots.begin(), slots.end(),
                           std::pair{add.room, static_cast<std::size_t>(add.direction)}) !=
                 slots.end();
        });
    if (clash) continue;
    chosen.push_back(&fix);
    for (const TextEdit& e : fix.edits) edits.push_back(&e);
    for (const AddedExit& add : fix.adds) slots.emplace_back(add.room, add.direction);
  }
  return chosen;
}

}  // namespace

bool HasFix(RuleId rule, FixSafety most) {
  const std::optional<RuleFix> fix = FixOfRule(rule);
  return fix && fix->safety <= most;
}

std::vector<Fix> FixesAt(const MapToFix& map, std::size_t begin, std::size_t end) {
  std::vector<Fix> fixes;
  const CheckedMap checked = CheckMap(map.name, map.text, map.checks);
  const MapLayout layout(map.text);
  const FixContext context{map.text, checked, layout, map.checks};
  for (const MapFinding& finding : checked.findings) {
    if (finding.end < begin || finding.begin > end) continue;
    std::optional<Fix> fix = MakeFix(context, finding, FixSafety::kUnsafe);
    if (!fix) continue;
    const CheckedMap after = CheckMap(map.name, ApplyEdits(map.text, fix->edits), map.checks);
    if (Holds(checked, after, fix->adds)) fixes.push_back(std::move(*fix));
  }
  return fixes;
}

FixedMap FixAll(const MapToFix& map, FixSafety most) {
  FixedMap fixed;
  // Most maps have nothing to fix: their findings tell so, before the exits
  // are read.
  const CheckedMap first = CheckMap(map.name, map.text, map.checks, ReadExits::kNo);
  if (std::none_of(first.findings.begin(), first.findings.end(),
                   [&](const MapFinding& f) { return HasFix(f.rule, most); })) {
    fixed.text = map.text;
    return fixed;
  }
  EditedText edited{std::string(map.text)};
  CheckedMap checked = CheckMap(map.name, map.text, map.checks);
  // Fixes that failed their check on the text as it stands, by their
  // finding and edits: tried again only once the text has changed.
  std::vector<std::pair<std::string, std::vector<TextEdit>>> failed;
  for (std::size_t round = 0; round < kMostRounds; ++round) {
    const std::string& text = edited.Text();
    const MapLayout layout(text);
    const FixContext context{text, checked, layout, map.checks};
    std::vector<Fix> fixes;
    for (const MapFinding& finding : checked.findings) {
      std::optional<Fix> fix = MakeFix(context, finding, most);
      if (!fix) continue;
      const bool failedBefore = std::any_of(failed.begin(), failed.end(), [&](const auto& f) {
        return f.first == fix->message && f.second == fix->edits;
      });
      if (!failedBefore) fixes.push_back(std::move(*fix));
    }
    if (fixes.empty()) break;
    // A safe fix before an unsafe one that would fill the same slot.
    std::stable_sort(fixes.begin(), fixes.end(),
                     [](const Fix& a, const Fix& b) { return a.safety < b.safety; });
    // Together first; when that fails, one by one until one holds.
    std::vector<std::vector<const Fix*>> tries = {Compatible(fixes)};
    if (tries.front().size() > 1) {
      for (std::size_t k = 0; k < tries.front().size() && k < kMostSingleTries; ++k) {
        tries.push_back({tries.front()[k]});
      }
    }
    bool made = false;
    for (const std::vector<const Fix*>& together : tries) {
      const std::vector<TextEdit> edits = EditsOf(together);
      CheckedMap after = CheckMap(map.name, ApplyEdits(text, edits), map.checks);
      if (Holds(checked, after, AddsOf(together))) {
        edited.Apply(edits);
        checked = std::move(after);
        for (const Fix* fix : together) fixed.made.push_back(*fix);
        failed.clear();
        made = true;
        break;
      }
      if (together.size() == 1)
        failed.emplace_back(together.front()->message, together.front()->edits);
    }
    if (!made && tries.size() == 1) {
      // One fix alone, and it failed: recorded above.
    } else if (!made) {
      // Every one of those tried failed alone; those past the bound are left.
      if (tries.size() - 1 < tries.front().size()) break;
    }
  }
  fixed.text = edited.Text();
  fixed.changes = edited.Changes();
  return fixed;
}

}  // namespace zelvor
