// Findings as diagnostics, with the other end of a link as related
// information.
#include <algorithm>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "lsp/features.h"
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
    // Where the way back belongs: the target's exits line, else its start
    // line; found in the outline, not by a search of the text per finding.
    const MapLocation* location = world.Outline(file).Find(target);
    if (location == nullptr) return std::nullopt;
    const Span line = location->exitsLine ? *location->exitsLine : location->startLine;
    return Json{{"location", LocationJson(world, file, line, context)},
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
  return diagnostics;
}

}  // namespace zelvor::lsp
