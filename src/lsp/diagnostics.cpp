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
  if (begin < text.size() && text[begin] == '\n') ++begin;
  const std::size_t end = std::min(text.find('\r', begin), text.size());
  return {begin, end};
}

// Where location number starts and where its exits line is, found without
// reading the whole map into an outline: every file of a world has its
// diagnostics made at once, and this runs for each of its one-way exits.
std::optional<Span> LocationLineFor(std::string_view text, std::string_view number) {
  const std::string start = "<location num='" + std::string(number) + "'";
  std::optional<Span> found;
  for (std::size_t at = text.find(start); at != std::string_view::npos;
       at = text.find(start, at + 1)) {
    const std::size_t cr = at == 0 ? std::string_view::npos : text.rfind('\r', at - 1);
    const Span line = LineFrom(text, cr == std::string_view::npos ? 0 : cr + 1);
    if (ElementWord(text.substr(line.begin, line.end - line.begin)) == "location") found = line;
  }
  if (!found) return std::nullopt;
  // Its exits line, if it has one before its end line.
  for (Span line = *found; line.end < text.size();) {
    line = LineFrom(text, line.end + 1);
    const std::string_view word = ElementWord(text.substr(line.begin, line.end - line.begin));
    if (word == "exits") return line;
    if (word == "/location" || word == "location") break;
  }
  return found;
}

// The other end of a finding, when it has one.
std::optional<Json> RelatedInformation(World& world, std::size_t file, const WorldFinding& finding,
                                       const FeatureContext& context) {
  const std::string_view text = world.Text(file);
  if (finding.rule == RuleId::kOneWayExit) {
    // The finding's range is the exit's key='value'.
    const std::string_view exit = text.substr(finding.begin, finding.end - finding.begin);
    const std::size_t open = exit.find('\'');
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view target = exit.substr(open + 1, exit.find('\'', open + 1) - open - 1);
    const std::optional<Span> line = LocationLineFor(text, target);
    if (!line) return std::nullopt;
    return Json{{"location", LocationJson(world, file, *line, context)},
                {"message", "location " + std::string(target) + ", where the way back belongs"}};
  }
  if (IsOrbitRule(finding.rule)) {
    const std::string_view header = text.substr(finding.begin, finding.end - finding.begin);
    const std::string_view orbit = Checker::GetTextFromElement(header, "to=");
    const std::string_view title = NthField(orbit, '.', 2);
    for (const std::size_t orbitFile : world.FilesTitled(title)) {
      const std::string_view orbitText = world.Text(orbitFile);
      const std::size_t firstEnd = orbitText.find('\r');
      if (firstEnd == std::string_view::npos) continue;
      return Json{
          {"location", LocationJson(world, orbitFile, LineFrom(orbitText, firstEnd + 1), context)},
          {"message", "the orbit map " + world.FileName(orbitFile)}};
    }
  }
  return std::nullopt;
}

std::string WithoutLeadingBlanks(std::string_view message) {
  const std::size_t first = message.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : message.substr(first));
}

}  // namespace

Json Diagnostics(World& world, std::size_t file, const FeatureContext& context) {
  Json diagnostics = Json::array();
  for (const WorldFinding& finding : world.Findings(file)) {
    Json diagnostic = {
        {"range", RangeJson(world.Lines(file), finding.begin, finding.end, context.encoding)},
        {"severity", finding.severity == Severity::kError ? 1 : 2},
        {"code", std::string(Rule(finding.rule).id)},
        {"source", "zelvor"},
        {"message", WithoutLeadingBlanks(finding.message)}};
    if (std::optional<Json> related = RelatedInformation(world, file, finding, context)) {
      diagnostic["relatedInformation"] = Json::array({std::move(*related)});
    }
    diagnostics.push_back(std::move(diagnostic));
  }
  // The findings of a map with LF-only line ends do not say why: this does,
  // on its first line.
  if (const std::string_view text = world.Text(file); EndsLinesWithLineFeedsAlone(text)) {
    diagnostics.push_back(
        {{"range", RangeJson(world.Lines(file), 0, text.find('\n'), context.encoding)},
         {"severity", 2},
         {"source", "zelvor"},
         {"message", "This map's " + std::string(kLineFeedAdvice.substr(4))}});
  }
  return diagnostics;
}

}  // namespace zelvor::lsp
