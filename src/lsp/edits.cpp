// Completion in exits lines and the fixes of one-way exits. Every change is
// an edit for the editor to apply: nothing here writes a file.
#include <algorithm>

#include "lsp/features.h"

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
  const MapOutline& outline = world.Outline(file);
  const LineIndex& lines = world.Lines(file);
  const std::string_view lineEnd = world.EditLineEnd(file);
  const std::string uri = context.uriOf(world.FilePath(file));
  const Json diagnostics = Diagnostics(world, file, context);
  const auto& findings = world.Findings(file);
  for (std::size_t k = 0; k < findings.size(); ++k) {
    const WorldFinding& finding = findings[k];
    if (finding.rule != RuleId::kOneWayExit || finding.end < begin || finding.begin > end) continue;
    const MapOutline::ExitHit hit = outline.ExitAt(finding.begin);
    if (hit.exit == nullptr) continue;
    const MapLocation& room = *hit.location;
    const MapLocation* target = outline.Find(hit.exit->target);
    const std::optional<Direction> back = BackDirection(hit.exit->direction);
    const Json& diagnostic = diagnostics[k];
    if (target != nullptr && back) {
      const std::string key(ExitKeyName(*back));
      Json edit;
      const auto existing =
          std::find_if(target->exits.begin(), target->exits.end(),
                       [&](const ExitLink& exit) { return exit.direction == *back; });
      if (existing != target->exits.end()) {
        edit = TextEdit(lines, existing->value.begin, existing->value.end, room.number,
                        context.encoding);
      } else if (target->exitsLine) {
        edit = TextEdit(lines, target->exitsInsert, target->exitsInsert,
                        " " + key + "='" + room.number + "'", context.encoding);
      } else {
        edit = TextEdit(lines, target->lastLineEnd, target->lastLineEnd,
                        std::string(lineEnd) + "<exits " + key + "='" + room.number + "'/>",
                        context.encoding);
      }
      actions.push_back({{"title", "Add the way back"},
                         {"kind", "quickfix"},
                         {"diagnostics", Json::array({diagnostic})},
                         {"isPreferred", true},
                         {"edit", {{"changes", {{uri, Json::array({edit})}}}}}});
    }
    const Json mark =
        TextEdit(lines, room.startLine.end, room.startLine.end,
                 std::string(lineEnd) + std::string(kDeliberateDirective), context.encoding);
    actions.push_back({{"title", "Mark as deliberate"},
                       {"kind", "quickfix"},
                       {"diagnostics", Json::array({diagnostic})},
                       {"edit", {{"changes", {{uri, Json::array({mark})}}}}}});
  }
  return actions;
}

}  // namespace zelvor::lsp
