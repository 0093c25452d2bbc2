// Findings as diagnostics, with the other end of a link as related
// information.
#include <algorithm>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "lsp/features.h"
#include "mapfile/line_ends.h"
#include "mapfile/line_helpers.h"

namespace zelvor::lsp {
namespace {

// These four rules share one related place: a line of the orbit map that the header's to= value
// names by title.
bool IsOrbitRule(RuleId rule) {
  switch (rule) {
    case RuleId::kOrbitNameCharacters:
    case RuleId::kOrbitNameCase:
    case RuleId::kOrbitTitleForm:
    case RuleId::kOrbitLocationNotFound:
      return true;
    default:
      return false;
  }
}

Json LocationJson(World& world, std::size_t file, Span span, const FeatureContext& context) {
  return {{"uri", context.uriOf(world.FilePath(file))},
          {"range", RangeJson(world.Lines(file), span.begin, span.end, context.encoding)}};
}

// The checker's line (cut at carriage returns, less the line feed of a CRLF)
// that starts at or after begin.
Span LineFrom(std::string_view text, std::size_t begin) {
  // A CRLF's line feed at begin is skipped. For "A\r\nB\rC" and begin 2, the span is {3, 4}, which
  // is "B". With no carriage return after begin, the span runs to the end of the text.
  if (begin < text.size() && text[begin] == '\n') ++begin;
  const std::size_t end = std::min(text.find('\r', begin), text.size());
  return {begin, end};
}

// The other end of a finding: a span of one of the world's files.
struct Related {
  std::size_t file = 0;
  Span span;
  std::string message;
};

// The other end of a finding, when it has one.
std::optional<Related> RelatedPlace(World& world, std::size_t file, const WorldFinding& finding) {
  const std::string_view text = world.Text(file);
  if (finding.rule == RuleId::kOneWayExit) {
    // The finding's range is the exit's key='value'.
    const std::string_view exit = text.substr(finding.begin, finding.end - finding.begin);
    // The target is the text between the exit's first two quotes. With no closing quote, find
    // gives npos and substr takes the rest of the exit.
    const std::size_t open = exit.find('\'');
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view target = exit.substr(open + 1, exit.find('\'', open + 1) - open - 1);
    // Where the way back belongs: the target's exits line, else its start
    // line; found in the outline, not by a search of the text per finding.
    const MapLocation* location = world.Outline(file).Find(target);
    // The place is looked up in this file's outline only, so a target that is not there gives no
    // related information.
    if (location == nullptr) return std::nullopt;
    return Related{file, location->exitsLine ? *location->exitsLine : location->startLine,
                   "location " + std::string(target) + ", where the way back belongs"};
  }
  if (IsOrbitRule(finding.rule)) {
    const std::string_view header = text.substr(finding.begin, finding.end - finding.begin);
    const std::string_view orbit = Checker::GetTextFromElement(header, "to=");
    // The title is one of the to= value's fields when it is cut at dots.
    const std::string_view title = NthField(orbit, '.', 2);
    // The first file with that title that has a carriage return wins; the span is its line just
    // after the first one. For "Head\r\nRow\r", firstEnd is 4 and LineFrom gives {6, 9}, which is
    // "Row". Files without a carriage return are skipped.
    for (const std::size_t orbitFile : world.FilesTitled(title)) {
      const std::string_view orbitText = world.Text(orbitFile);
      const std::size_t firstEnd = orbitText.find('\r');
      if (firstEnd == std::string_view::npos) continue;
      return Related{orbitFile, LineFrom(orbitText, firstEnd + 1),
                     "the orbit map " + world.FileName(orbitFile)};
    }
  }
  return std::nullopt;
}

// This is the Json counterpart of the relatedInformation entry that DiagnosticsText writes by
// hand. Both take their place from RelatedPlace.
std::optional<Json> RelatedInformation(World& world, std::size_t file, const WorldFinding& finding,
                                       const FeatureContext& context) {
  const std::optional<Related> related = RelatedPlace(world, file, finding);
  if (!related) return std::nullopt;
  return Json{{"location", LocationJson(world, related->file, related->span, context)},
              {"message", related->message}};
}

void AppendPosition(std::string& out, Position position) {
  out += "{\"line\":";
  out += std::to_string(position.line);
  out += ",\"character\":";
  out += std::to_string(position.character);
  out += '}';
}

void AppendString(std::string& out, std::string_view text) {
  // Printable ASCII with no quote or backslash is copied between quotes as it is. Anything else
  // goes through the Json library, whose replace handler writes invalid UTF-8 as replacement
  // characters instead of throwing.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= ' ' && c != '"' && c != '\\' && static_cast<unsigned char>(c) < 0x80;
  });
  if (!plain) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

std::string Quoted(std::string_view text) {
  std::string out;
  AppendString(out, text);
  return out;
}

// The end is raised to at least begin, so a span with end before begin becomes an empty range at
// begin.
void AppendRange(std::string& out, const LineIndex& lines, Span span, PositionEncoding encoding) {
  out += "{\"start\":";
  AppendPosition(out, lines.ToPosition(span.begin, encoding));
  out += ",\"end\":";
  AppendPosition(out, lines.ToPosition(std::max(span.begin, span.end), encoding));
  out += '}';
}

// Only spaces are dropped, not tabs. A message of spaces alone becomes empty.
std::string WithoutLeadingBlanks(std::string_view message) {
  const std::size_t first = message.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : message.substr(first));
}

}  // namespace

// Each finding becomes one LSP diagnostic: errors get severity 1 and everything else gets 2. The
// rule's id is the code.
Json Diagnostics(World& world, std::size_t file, const FeatureContext& context) {
  Json diagnostics = Json::array();
  for (const WorldFinding& finding : world.Findings(file)) {
    Json diagnostic = {
        {"range", RangeJson(world.Lines(file), finding.begin, finding.end, context.encoding)},
        {"severity", finding.severity == Severity::kError ? 1 : 2},
        {"code", std::string(Rule(finding.rule).id)},
        {"source", "zelvor"},
        {"message", WithoutLeadingBlanks(finding.message)}};
    // The related place goes in as an array of one.
    if (std::optional<Json> related = RelatedInformation(world, file, finding, context)) {
      diagnostic["relatedInformation"] = Json::array({std::move(*related)});
    }
    diagnostics.push_back(std::move(diagnostic));
  }
  // The findings of a map with LF-only line ends do not say why: this does,
  // on its first line.
  if (const std::string_view text = world.Text(file); EndsLinesWithLineFeedsAlone(text)) {
    // The line-feed diagnostic spans from the text's start to its first line feed. It has no code,
    // unlike the rule findings.
    diagnostics.push_back(
        {{"range", RangeJson(world.Lines(file), 0, text.find('\n'), context.encoding)},
         {"severity", 2},
         {"source", "zelvor"},
         {"message", "This map's " + std::string(kLineFeedAdvice.substr(4))}});
  }
  return diagnostics;
}

// This writes the same diagnostics as Diagnostics straight into a string, without building Json.
// The file's own URI is quoted once and reused for related places in the same file.
std::string DiagnosticsText(World& world, std::size_t file, const FeatureContext& context) {
  const LineIndex& lines = world.Lines(file);
  const std::string ownUri = Quoted(context.uriOf(world.FilePath(file)));
  std::string out = "[";
  for (const WorldFinding& finding : world.Findings(file)) {
    // out holds only "[" until the first element, so every element but the first is preceded by a
    // comma.
    if (out.size() > 1) out += ',';
    out += "{\"range\":";
    AppendRange(out, lines, {finding.begin, finding.end}, context.encoding);
    out += ",\"severity\":";
    out += finding.severity == Severity::kError ? '1' : '2';
    out += ",\"code\":";
    AppendString(out, Rule(finding.rule).id);
    out += ",\"source\":\"zelvor\",\"message\":";
    AppendString(out, WithoutLeadingBlanks(finding.message));
    if (const std::optional<Related> related = RelatedPlace(world, file, finding)) {
      out += ",\"relatedInformation\":[{\"location\":{\"uri\":";
      out += related->file == file ? ownUri : Quoted(context.uriOf(world.FilePath(related->file)));
      out += ",\"range\":";
      AppendRange(out, world.Lines(related->file), related->span, context.encoding);
      out += "},\"message\":";
      AppendString(out, related->message);
      out += "}]";
    }
    out += '}';
  }
  // The findings of a map with LF-only line ends do not say why: this does,
  // on its first line.
  if (const std::string_view text = world.Text(file); EndsLinesWithLineFeedsAlone(text)) {
    // The same comma rule applies here: a comma is written only if a finding came before.
    if (out.size() > 1) out += ',';
    out += "{\"range\":";
    AppendRange(out, lines, {0, text.find('\n')}, context.encoding);
    out += ",\"severity\":2,\"source\":\"zelvor\",\"message\":";
    AppendString(out, "This map's " + std::string(kLineFeedAdvice.substr(4)));
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace zelvor::lsp
