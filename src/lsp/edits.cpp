// Completion in exits lines and the code actions: the fix engine's fixes of
// the findings in range, a one-way exit marked as deliberate, and every safe
// fix of the map at once. Every change is an edit for the editor to apply:
// nothing here writes a file.
#include <algorithm>

#include "fixes/fix_engine.h"
#include "lsp/features.h"
#include "workdir/world_settings.h"

namespace zelvor::lsp {
namespace {

constexpr int kCompletionValue = 12;     // CompletionItemKind.Value
constexpr int kCompletionProperty = 10;  // CompletionItemKind.Property
constexpr int kSnippetFormat = 2;        // InsertTextFormat.Snippet
constexpr std::string_view kDeliberateDirective = "<!-- zelvor-disable one-way-exit -->";

Json TextEdit(const LineIndex& lines, std::size_t begin, std::size_t end, std::string text,
              PositionEncoding encoding) {
  return {{"range", RangeJson(lines, begin, end, encoding)}, {"newText", std::move(text)}};
}

// The checker's line (cut at carriage returns) that holds offset.
Span CheckerLineAt(std::string_view text, std::size_t offset) {
  const std::size_t before = offset == 0 ? std::string_view::npos : text.rfind('\r', offset - 1);
  std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
  if (begin < text.size() && text[begin] == '\n') ++begin;
  const std::size_t end = std::min(text.find('\r', offset), text.size());
  return {begin, std::max(begin, end)};
}

// The optional checks of the world's zelvor.toml, as the world was loaded
// with; none when it cannot be read.
CheckSelection WorldChecks(const std::string& folder) {
  const WorldSettingsResult read = ReadWorldSettings(folder);
  return read.error.empty() ? SelectedChecks(read.settings) : CheckSelection{};
}

}  // namespace

Json Completion(const FilePlace& place, const FeatureContext& context) {
  World& world = place.world;
  const MapOutline& outline = world.Outline(place.file);
  const std::string_view text = world.Text(place.file);
  const MapLocation* exitsOf = nullptr;
  for (const MapLocation& location : outline.locations()) {
    if (location.exitsLine && location.exitsLine->Holds(place.offset)) exitsOf = &location;
  }
  if (exitsOf == nullptr) return Json::array();
  const Span line = CheckerLineAt(text, place.offset);
  const std::size_t offset = std::min(place.offset, line.end);
  const std::string_view before = text.substr(line.begin, offset - line.begin);
  Json items = Json::array();
  if (std::count(before.begin(), before.end(), '\'') % 2 == 1) {
    // Inside a value: the map's locations.
    for (const MapLocation& location : outline.locations()) {
      if (location.number.empty()) continue;
      items.push_back({{"label", location.number},
                       {"kind", kCompletionValue},
                       {"detail", location.name},
                       {"sortText", location.number}});
    }
    return items;
  }
  if (before.empty() || before.back() != ' ') return items;
  for (std::size_t d = 0; d < kDirectionCount; ++d) {
    const auto direction = static_cast<Direction>(d);
    const bool used =
        std::any_of(exitsOf->exits.begin(), exitsOf->exits.end(),
                    [&](const ExitLink& exit) { return exit.direction == direction; });
    if (used) continue;
    const std::string key(ExitKeyName(direction));
    Json item = {{"label", key},
                 {"kind", kCompletionProperty},
                 {"detail", std::string(DirectionWord(direction))}};
    if (context.snippets) {
      item["insertText"] = key + "='$1'";
      item["insertTextFormat"] = kSnippetFormat;
    } else {
      item["insertText"] = key + "=''";
    }
    items.push_back(std::move(item));
  }
  return items;
}

Json CodeActions(World& world, std::size_t file, std::size_t begin, std::size_t end,
                 const FeatureContext& context) {
  Json actions = Json::array();
  const auto& findings = world.Findings(file);
  const auto inRange = [&](const WorldFinding& f) { return f.end >= begin && f.begin <= end; };
  const bool anyFix = std::any_of(findings.begin(), findings.end(), [&](const WorldFinding& f) {
    return inRange(f) && HasFix(f.rule, FixSafety::kUnsafe);
  });
  const bool anyOneWay = std::any_of(findings.begin(), findings.end(), [&](const WorldFinding& f) {
    return inRange(f) && f.rule == RuleId::kOneWayExit;
  });
  // All safe fixes at once: beside a safe quick fix, or asked for the whole
  // map (as an editor does on save).
  const bool wholeMap = begin == 0 && end >= world.Text(file).size();
  const bool anySafe = std::any_of(findings.begin(), findings.end(), [&](const WorldFinding& f) {
    return (wholeMap || inRange(f)) && HasFix(f.rule, FixSafety::kSafe);
  });
  if (!anyFix && !anyOneWay && !anySafe) return actions;
  const MapOutline& outline = world.Outline(file);
  const LineIndex& lines = world.Lines(file);
  const std::string_view lineEnd = world.EditLineEnd(file);
  const std::string uri = context.uriOf(world.FilePath(file));
  const Json diagnostics = Diagnostics(world, file, context);
  const MapToFix map{world.FileName(file), world.Text(file), WorldChecks(world.folder())};
  const auto editsJson = [&](const std::vector<zelvor::TextEdit>& edits) {
    Json list = Json::array();
    for (const zelvor::TextEdit& e : edits) {
      list.push_back(TextEdit(lines, e.begin, e.end, e.text, context.encoding));
    }
    return Json{{"changes", {{uri, std::move(list)}}}};
  };
  // The engine's fixes of the findings in range, each with its diagnostic.
  const std::vector<Fix> fixes = anyFix ? FixesAt(map, begin, end) : std::vector<Fix>{};
  for (const Fix& fix : fixes) {
    Json action = {{"title", fix.title},
                   {"kind", "quickfix"},
                   {"isPreferred", fix.safety == FixSafety::kSafe},
                   {"edit", editsJson(fix.edits)}};
    for (std::size_t k = 0; k < findings.size(); ++k) {
      if (findings[k].rule == fix.rule && findings[k].begin == fix.findingBegin &&
          findings[k].end == fix.findingEnd && findings[k].message == fix.message) {
        action["diagnostics"] = Json::array({diagnostics[k]});
        break;
      }
    }
    actions.push_back(std::move(action));
  }
  // A one-way exit left so on purpose: a directive in its block says so.
  for (std::size_t k = 0; k < findings.size(); ++k) {
    const WorldFinding& finding = findings[k];
    if (finding.rule != RuleId::kOneWayExit || finding.end < begin || finding.begin > end) continue;
    const MapOutline::ExitHit hit = outline.ExitAt(finding.begin);
    if (hit.exit == nullptr) continue;
    const MapLocation& room = *hit.location;
    const Json mark =
        TextEdit(lines, room.startLine.end, room.startLine.end,
                 std::string(lineEnd) + std::string(kDeliberateDirective), context.encoding);
    actions.push_back({{"title", "Mark as deliberate"},
                       {"kind", "quickfix"},
                       {"diagnostics", Json::array({diagnostics[k]})},
                       {"edit", {{"changes", {{uri, Json::array({mark})}}}}}});
  }
  // Every safe fix of the map at once.
  if (anySafe) {
    const FixedMap fixed = FixAll(map, FixSafety::kSafe);
    if (!fixed.changes.empty()) {
      actions.push_back({{"title", "Fix all safe fixes in this map"},
                         {"kind", "source.fixAll.zelvor"},
                         {"edit", editsJson(fixed.changes)}});
    }
  }
  return actions;
}

}  // namespace zelvor::lsp
