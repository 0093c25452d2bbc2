// Findings as diagnostics, with the other end of a link as related
// information.
#include <optional>

#include "lsp/features.h"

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

// The other end of a finding, when it has one.
std::optional<Json> RelatedInformation(World& world, std::size_t file,
                                       const WorldFinding& finding,
                                       const FeatureContext& context) {
  const MapOutline& outline = world.Outline(file);
  if (finding.rule == RuleId::kOneWayExit) {
    const MapOutline::ExitHit hit = outline.ExitAt(finding.begin);
    if (hit.exit == nullptr) return std::nullopt;
    const MapLocation* target = outline.Find(hit.exit->target);
    if (target == nullptr) return std::nullopt;
    const Span line = target->exitsLine.value_or(target->startLine);
    return Json{{"location", LocationJson(world, file, line, context)},
                {"message", "location " + target->number + (target->exitsLine ? ": its exits" : ": it has no exits")}};
  }
  if (IsOrbitRule(finding.rule) && outline.orbit()) {
    const OrbitParts parts = SplitOrbit(*outline.orbit());
    for (const std::size_t orbitFile : world.FilesTitled(parts.title)) {
      const std::optional<Span> header = world.Outline(orbitFile).headerLine();
      if (!header) continue;
      return Json{{"location", LocationJson(world, orbitFile, *header, context)},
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
