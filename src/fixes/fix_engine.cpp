#include "fixes/fix_engine.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "fixes/edited_text.h"
#include "fixes/map_check.h"
#include "fixes/map_layout.h"
#include "fixes/rule_fixes.h"

namespace zelvor {
namespace {

// Bounds for maps made to defeat the engine: rounds, checks of a mended
// map in one FixAll, and quick fixes checked for one range.
constexpr std::size_t kMostRounds = 64;
constexpr std::size_t kMostChecks = 256;
constexpr std::size_t kMostQuickFixes = 32;

using FindingCounts = std::map<std::pair<RuleId, std::string>, std::size_t>;

FindingCounts CountFindings(const CheckedMap& checked) {
  FindingCounts counts;
  for (const MapFinding& f : checked.findings) ++counts[{f.rule, f.message}];
  return counts;
}

using Slot = std::pair<std::string, std::size_t>;  // a location and a direction

// The exits adds declares, by slot.
std::map<Slot, std::string> Declared(const std::vector<AddedExit>& adds) {
  std::map<Slot, std::string> declared;
  for (const AddedExit& add : adds) declared[{add.room, add.direction}] = add.target;
  return declared;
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
  const std::map<Slot, std::string> declared = Declared(adds);
  for (const auto& [room, read] : after.exits) {
    const auto was_ = before.exits.find(room);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
      if (read.targets[d].empty()) continue;
      if (was_ != before.exits.end() && was_->second.targets[d] == read.targets[d]) continue;
      const auto add = declared.find({room, d});
      if (add == declared.end() || add->second != read.targets[d]) return false;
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
  std::multimap<std::size_t, std::size_t> edits;  // chosen edits: begin to end
  std::set<Slot> slots;
  const auto overlaps = [&](const TextEdit& e) {
    // The chosen edits that begin before e ends; those that can reach into
    // it are the last ones (chosen edits never overlap each other).
    auto after = edits.lower_bound(e.end);
    for (auto it = after; it != edits.begin();) {
      --it;
      if (it->second <= e.begin) return false;  // it, and all before it, end before e
      if (Overlap(e, {it->first, it->second, {}})) return true;
    }
    return false;
  };
  for (const Fix& fix : fixes) {
    const bool clash = std::any_of(fix.edits.begin(), fix.edits.end(), overlaps) ||
                       std::any_of(fix.adds.begin(), fix.adds.end(), [&](const AddedExit& add) {
                         return slots.count({add.room, add.direction}) != 0;
                       });
    if (clash) continue;
    chosen.push_back(&fix);
    for (const TextEdit& e : fix.edits) edits.emplace(e.begin, e.end);
    for (const AddedExit& add : fix.adds) slots.insert({add.room, add.direction});
  }
  return chosen;
}

// edits (on the round's text, sorted) moved to where they stand once made
// (on the round's text, sorted, none overlapping them) have been made.
std::vector<TextEdit> Shifted(std::vector<TextEdit> edits, const std::vector<TextEdit>& made) {
  long delta = 0;
  std::size_t m = 0;
  for (TextEdit& e : edits) {
    for (; m < made.size() && made[m].end <= e.begin; ++m) {
      delta +=
          static_cast<long>(made[m].text.size()) - static_cast<long>(made[m].end - made[m].begin);
    }
    e.begin = static_cast<std::size_t>(static_cast<long>(e.begin) + delta);
    e.end = static_cast<std::size_t>(static_cast<long>(e.end) + delta);
  }
  return edits;
}

// Identifies a fix across rounds that leave its text alone.
std::string Signature(const Fix& fix) {
  std::string signature = fix.message;
  for (const TextEdit& e : fix.edits) {
    signature.append("\n").append(std::to_string(e.begin)).append(",");
    signature.append(std::to_string(e.end)).append(",").append(e.text);
  }
  return signature;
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
    if (fixes.size() >= kMostQuickFixes) break;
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
  std::size_t checks = 0;
  // Fixes that failed their check alone on the text as it stands: tried
  // again only once the text has changed.
  std::set<std::string> failed;
  for (std::size_t round = 0; round < kMostRounds && checks < kMostChecks; ++round) {
    const std::string text = edited.Text();
    const MapLayout layout(text);
    const FixContext context{text, checked, layout, map.checks};
    std::vector<Fix> fixes;
    for (const MapFinding& finding : checked.findings) {
      std::optional<Fix> fix = MakeFix(context, finding, most);
      if (fix && failed.count(Signature(*fix)) == 0) fixes.push_back(std::move(*fix));
    }
    if (fixes.empty()) break;
    // A safe fix before an unsafe one that would fill the same slot.
    std::stable_sort(fixes.begin(), fixes.end(),
                     [](const Fix& a, const Fix& b) { return a.safety < b.safety; });
    // All together first; a group that fails is halved, so that a few bad
    // fixes among many cost a few checks each.
    std::vector<std::vector<const Fix*>> groups = {Compatible(fixes)};
    std::vector<TextEdit> made;  // this round's, on its text
    bool changed = false;
    while (!groups.empty() && checks < kMostChecks) {
      const std::vector<const Fix*> group = std::move(groups.back());
      groups.pop_back();
      const std::vector<TextEdit> edits = EditsOf(group);
      const std::vector<TextEdit> shifted = Shifted(edits, made);
      ++checks;
      CheckedMap after = CheckMap(map.name, ApplyEdits(edited.Text(), shifted), map.checks);
      if (Holds(checked, after, AddsOf(group))) {
        edited.Apply(shifted);
        checked = std::move(after);
        for (const Fix* fix : group) fixed.made.push_back(*fix);
        made.insert(made.end(), edits.begin(), edits.end());
        std::sort(made.begin(), made.end(),
                  [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
        changed = true;
      } else if (group.size() == 1) {
        failed.insert(Signature(*group.front()));
      } else {
        // The first half tried first: pushed last.
        const auto half = group.begin() + static_cast<long>(group.size() / 2);
        groups.emplace_back(half, group.end());
        groups.emplace_back(group.begin(), half);
      }
    }
    if (changed) failed.clear();
  }
  fixed.text = edited.Text();
  fixed.changes = edited.Changes();
  return fixed;
}

}  // namespace zelvor
